#include "device/window/ComposeCache.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Device {

namespace {

bool isAbsolute(const char* path)
{
    return path != nullptr && path[0] == '/';
}

bool isFolder(const std::string& path)
{
    struct stat status
    {
    };
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Each missing folder of the absolute `path` made with mode 700; false when one cannot be.
bool makeFolders(const std::string& path)
{
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (!isFolder(part) && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            return true;
        }
    }
}

// A descriptor closed when it goes.
class Folder
{
public:
    explicit Folder(int fd) : fd_(fd) {}
    ~Folder()
    {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    Folder(Folder&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Folder& operator=(Folder&&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }

private:
    int fd_;
};

struct stat statusOf(const Folder& folder)
{
    struct stat status
    {
    };
    if (fstat(folder.fd(), &status) != 0) {
        status.st_mode = 0;
    }
    return status;
}

// The app's folder `name` in `parent`, made with mode 700 if missing, opened without following a
// link: whoever may write to the parent could have put a link there to any folder of the user's.
// Closed unless it is a folder of `uid`'s that no one else may write to.
Folder openOwnFolder(const Folder& parent, const char* name, uid_t uid)
{
    if (mkdirat(parent.fd(), name, 0700) != 0 && errno != EEXIST) {
        return Folder(-1);
    }
    Folder folder(openat(parent.fd(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.isOpen()) {
        return folder;
    }
    const struct stat status = statusOf(folder);
    if (!S_ISDIR(status.st_mode) || status.st_uid != uid || (status.st_mode & 022) != 0) {
        return Folder(-1);
    }
    return folder;
}

} // namespace

void ComposeCache::provide()
{
    const char* chosen = std::getenv("XCOMPOSECACHE");
    if ((chosen && *chosen) || getuid() == 0 || getuid() != geteuid() || getgid() != getegid()) {
        return;
    }
    if (auto made = folder(std::getenv("HOME"), std::getenv("XDG_CACHE_HOME"), getuid())) {
        setenv("XCOMPOSECACHE", made->c_str(), 1);
    }
}

std::optional<std::string> ComposeCache::folder(const char* home, const char* cacheHome, uid_t uid)
{
    if (!isAbsolute(home) || isFolder(std::string(home) + "/.compose-cache")) {
        return std::nullopt;
    }
    const std::string base = isAbsolute(cacheHome) ? cacheHome : std::string(home) + "/.cache";
    if (!makeFolders(base)) {
        return std::nullopt;
    }
    // The cache directory is the user's choice, links and all; one that anybody may write to
    // without the sticky bit (as /tmp has) would let others swap the app's folder in it after the
    // check.
    const Folder cache(open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const mode_t mode = cache.isOpen() ? statusOf(cache).st_mode : 0;
    if (!S_ISDIR(mode) || ((mode & 022) != 0 && (mode & S_ISVTX) == 0)) {
        return std::nullopt;
    }
    // Spelt as the app's data folder is, whose name the saved properties rely on.
    const Folder app = openOwnFolder(cache, "TavreliOS", uid);
    if (!app.isOpen() || !openOwnFolder(app, "compose", uid).isOpen()) {
        return std::nullopt;
    }
    return base + "/TavreliOS/compose";
}

} // namespace Device
