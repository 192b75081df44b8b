/*
 * Swaps a descriptor for an anonymous memory file and later copies that file to the original
 * target. A saved_ of 0 or more means holding, which makes a repeated hold() or release() do
 * nothing.
 */
#include "device/terminal/HeldOutput.h"

#include <cerrno>
#include <initializer_list>
#include <sys/mman.h>
#include <unistd.h>

namespace Device {

namespace {

void writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

} // namespace

void HeldOutput::hold()
{
    if (saved_ >= 0) {
        return;
    }
    // What stdio buffered earlier still goes to the real target.
    std::fflush(stream_);
    saved_ = dup(fd_);
    buffer_ = memfd_create("terminal-display-held-output", MFD_CLOEXEC);
    if (saved_ < 0 || buffer_ < 0 || dup2(buffer_, fd_) < 0) {
        for (int* fd : {&saved_, &buffer_}) {
            if (*fd >= 0) {
                close(*fd);
                *fd = -1;
            }
        }
    }
}

void HeldOutput::release()
{
    if (saved_ < 0) {
        return;
    }
    // Flushed before the descriptor is put back, so that the buffered tail lands behind what is
    // already held.
    std::fflush(stream_);
    dup2(saved_, fd_);
    close(saved_);
    saved_ = -1;
    char chunk[4096];
    ssize_t n;
    // The offset is shared with the redirected descriptor, whose writes left it at the end.
    lseek(buffer_, 0, SEEK_SET);
    while ((n = read(buffer_, chunk, sizeof chunk)) > 0) {
        writeAll(fd_, chunk, static_cast<std::size_t>(n));
    }
    close(buffer_);
    buffer_ = -1;
}

} // namespace Device
