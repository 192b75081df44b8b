#pragma once

#include <string>
#include <sys/types.h>

namespace Device {

// The file a recorded session goes into, a line at a time. Each line is in the file as soon as it
// is written, so that a crash loses nothing written; the last line can be written again, grown, in
// place (text typed in a row stays one line).
class RecordingFile
{
public:
    // Creates the file, or empties it. Raises LaunchArgumentError when it cannot be written or is
    // there and is no regular file.
    explicit RecordingFile(const std::string& path);
    ~RecordingFile();
    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;

    // A line after the last.
    void append(const std::string& line);
    // The last line written again: a longer one that begins as it did.
    void replaceLast(const std::string& line);

private:
    void writeAt(off_t offset, const std::string& line);

    std::string path_;
    int fd_ = -1;
    off_t lastAt_ = 0;
    off_t end_ = 0;
    // A write failed, which was said; nothing more is written.
    bool failed_ = false;
};

} // namespace Device
