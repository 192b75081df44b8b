#pragma once

#include <optional>
#include <string>
#include <sys/types.h>

namespace Device {

// Xlib parses the locale's Compose file (half a megabyte) every time SDL opens its input method,
// a third of a bare SDL program's start, unless it finds a cache of the parse: the folder
// XCOMPOSECACHE names, else ~/.compose-cache, used only when it is there and the user's. It never
// makes one, and never uses one for root or a set-id program. A user who has neither gets a
// folder of the app's own under the cache directory, made with mode 700.
class ComposeCache
{
public:
    // Before SDL's video starts: points XCOMPOSECACHE at the app's folder where Xlib would cache
    // nothing otherwise. Nothing is said when the folder cannot be made: Xlib parses, as before.
    static void provide();

    // The app's folder for `uid` (made if missing), or nullopt when Xlib has a cache already
    // (~/.compose-cache) or the folder cannot be used: not made, a link, not a folder of `uid`'s,
    // writable by others, or in a cache directory that others may write to without its sticky bit.
    // Its two folders are opened one by one, each without following a link. `cacheHome` is XDG_CACHE_HOME
    // (nullptr when unset); one that is not an absolute path is ignored, as the base directory specification
    // says.
    static std::optional<std::string> folder(const char* home, const char* cacheHome, uid_t uid);
};

} // namespace Device
