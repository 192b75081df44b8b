#include "device/RecordingFile.h"

#include "core/Log.h"
#include "core/QuotedText.h"
#include "device/LaunchArgumentError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Device {

RecordingFile::RecordingFile(const std::string& path) : path_(path)
{
    // A FIFO or a device would not keep the lines, and a FIFO would hold the launch until someone
    // opened it.
    struct stat status
    {
    };
    if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        throw LaunchArgumentError("-SimulatorRecord " + Platform::QuotedText::quoted(path) +
                                  ": not a regular file");
    }
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        throw LaunchArgumentError("-SimulatorRecord " + Platform::QuotedText::quoted(path) +
                                  ": cannot write: " + std::strerror(errno));
    }
}

RecordingFile::~RecordingFile()
{
    ::close(fd_);
}

void RecordingFile::append(const std::string& line)
{
    lastAt_ = end_;
    writeAt(end_, line);
}

void RecordingFile::replaceLast(const std::string& line)
{
    writeAt(lastAt_, line);
}

void RecordingFile::writeAt(off_t offset, const std::string& line)
{
    if (failed_) {
        return;
    }
    const std::string text = line + "\n";
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n =
            ::pwrite(fd_, text.data() + written, text.size() - written, offset + static_cast<off_t>(written));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            failed_ = true;
            Platform::Log::error("-SimulatorRecord " + Platform::QuotedText::quoted(path_) +
                                 ": cannot write: " + (n < 0 ? std::strerror(errno) : "no space") +
                                 "; the recording ends there");
            return;
        }
        written += static_cast<std::size_t>(n);
    }
    // A line written again in place is longer than the one before, so it covers all of it.
    end_ = offset + static_cast<off_t>(text.size());
}

} // namespace Device
