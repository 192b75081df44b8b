#pragma once

#include <cstdio>

namespace Device {

// A standard stream (its descriptor and its stdio buffer) redirected into memory while the
// terminal display owns the screen, and written out in order once the screen is given back, so
// that log lines and dumps neither garble the screen nor get lost.
class HeldOutput
{
public:
    HeldOutput(int fd, std::FILE* stream) : fd_(fd), stream_(stream) {}
    ~HeldOutput() { release(); }
    HeldOutput(const HeldOutput&) = delete;
    HeldOutput& operator=(const HeldOutput&) = delete;

    // Leaves the stream as it is when it cannot be redirected; the screen may then be garbled,
    // but nothing is lost.
    void hold();
    // Puts the stream back and writes out what was held; nothing when not holding.
    void release();

private:
    int fd_;
    std::FILE* stream_;
    int saved_ = -1;
    int buffer_ = -1;
};

} // namespace Device
