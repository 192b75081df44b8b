/*
 * Points Xlib at a Compose cache folder through the environment. provide() decides whether one is
 * wanted, folder() picks the path, has makeFolders() create it and checks the result, and only
 * then does provide() export it. A refusal at any step leaves XCOMPOSECACHE as it was.
 */
#include "device/window/ComposeCache.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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
    // lstat looks at the name itself, so a link to a folder does not count as one.
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Each missing folder of the absolute `path` made with mode 700; false when one cannot be.
bool makeFolders(const std::string& path)
{
    // For "/a/b" this tries "/a", then the whole path; the search starts at 1 to pass over the
    // root's slash.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        // EEXIST is no failure: another process may have made the folder since the check.
        if (!isFolder(part) && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            return true;
        }
    }
}

} // namespace

void ComposeCache::provide()
{
    const char* chosen = std::getenv("XCOMPOSECACHE");
    // An empty value counts as unset, which is why setenv below has to overwrite.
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
    // Spelt as the app's data folder is, whose name the saved properties rely on.
    const std::string path = base + "/TavreliOS/compose";
    if (!makeFolders(path)) {
        return std::nullopt;
    }
    struct stat status
    {
    };
    // A folder that was there before keeps its owner and mode, so both are checked: 0755 passes,
    // 0775 leaves 020 and is refused.
    if (lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != uid ||
        (status.st_mode & 022) != 0) {
        return std::nullopt;
    }
    return path;
}

} // namespace Device
