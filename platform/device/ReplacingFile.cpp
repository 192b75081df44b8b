/*
 * Writes new content under a temporary name in the target's own directory, then renames it over
 * the target once it is flushed, synced and closed. The constructor settles the target and opens
 * the temporary file, the caller writes through stream(), and commit() comes last, once. file_
 * doubles as the state: non-null means a temporary file that still has to be closed and removed.
 */
#include "device/ReplacingFile.h"

#include "core/InvalidOperationError.h"
#include "core/QuotedText.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace Device {

namespace {

Platform::InvalidOperationError failure(const std::string& path, const std::string& what)
{
    return Platform::InvalidOperationError(Platform::QuotedText::quoted(path) + ": " + what);
}

// The regular file the path names (through links), or the path itself when nothing is there yet;
// the permissions of what is there.
std::string writableTarget(const std::string& path, int& mode)
{
    struct stat status
    {
    };
    if (::stat(path.c_str(), &status) != 0) {
        if (errno != ENOENT) {
            throw failure(path, std::strerror(errno));
        }
        // stat follows links, so ENOENT can also mean a link that leads nowhere; lstat sees the
        // link itself.
        if (::lstat(path.c_str(), &status) == 0) {
            throw failure(path, "is a link to nothing; nothing was written");
        }
        return path;
    }
    if (!S_ISREG(status.st_mode)) {
        throw failure(path, "is not a regular file; nothing was written");
    }
    mode = static_cast<int>(status.st_mode & 07777);
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), std::free);
    return resolved ? std::string(resolved.get()) : path;
}

} // namespace

// mode_ is declared before target_, so its -1 is in place before writableTarget() sets it; it
// stays -1 when nothing is there yet.
ReplacingFile::ReplacingFile(const std::string& path) : path_(path), target_(writableTarget(path, mode_))
{
    // A name of its own beside the target, created new (never a file that is already there).
    const std::filesystem::path target = target_;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        // For out/a.png in process 42 the first name tried is out/.a.png.42.0.saving; only a name
        // already taken leads to another attempt.
        std::filesystem::path temporary = target;
        temporary.replace_filename("." + target.filename().string() + "." + std::to_string(::getpid()) + "." +
                                   std::to_string(attempt) + ".saving");
        temporary_ = temporary.string();
        fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            throw failure(path, "cannot create a file beside it: " + std::string(std::strerror(errno)));
        }
    }
    if (fd < 0) {
        throw failure(path, "cannot create a file beside it: " + std::string(std::strerror(EEXIST)));
    }
    file_ = ::fdopen(fd, "wb");
    if (file_ == nullptr) {
        // Taken first, since close and unlink may change errno. A constructor that throws gets no
        // destructor call, hence the cleanup here.
        const std::string reason = std::strerror(errno);
        ::close(fd);
        ::unlink(temporary_.c_str());
        throw failure(path, "cannot write: " + reason);
    }
}

ReplacingFile::~ReplacingFile()
{
    if (file_ != nullptr) {
        std::fclose(file_);
        ::unlink(temporary_.c_str());
    }
}

void ReplacingFile::commit(std::string error)
{
    const int fd = ::fileno(file_);
    // The content is synced before the rename makes it visible. The umask narrowed the mode given
    // to open, so fchmod sets the old file's permissions exactly.
    if (error.empty() && (std::fflush(file_) != 0 || ::fsync(fd) != 0 ||
                          (mode_ >= 0 && ::fchmod(fd, static_cast<mode_t>(mode_)) != 0))) {
        error = std::strerror(errno);
    }
    const bool closed = std::fclose(file_) == 0;
    // fclose gives up the stream even when it fails, so the destructor must not close it again.
    file_ = nullptr;
    if (!closed && error.empty()) {
        error = std::strerror(errno);
    }
    if (error.empty() && ::rename(temporary_.c_str(), target_.c_str()) != 0) {
        error = std::strerror(errno);
    }
    if (!error.empty()) {
        ::unlink(temporary_.c_str());
        throw failure(path_, "cannot write: " + error);
    }
}

} // namespace Device
