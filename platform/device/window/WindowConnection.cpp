#include "device/window/WindowConnection.h"

#include "core/QuotedText.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <dlfcn.h>
#include <optional>

namespace Device {

namespace {

std::optional<SDL_SysWMinfo> systemInfo(SDL_Window& window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(&window, &info)) {
        return std::nullopt;
    }
    return info;
}

// SDL loads the Wayland client library itself when it uses it; the window asks only that copy.
// `fallback` where the library or the function is not there.
int askWayland(const char* function, wl_display* display, int fallback)
{
    void* library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr) {
        return fallback;
    }
    auto ask = reinterpret_cast<int (*)(wl_display*)>(dlsym(library, function));
    const int answer = ask != nullptr ? ask(display) : fallback;
    dlclose(library);
    return answer;
}

} // namespace

int WindowConnection::descriptor(SDL_Window& window)
{
    const std::optional<SDL_SysWMinfo> info = systemInfo(window);
    if (!info) {
        return -1;
    }
    switch (info->subsystem) {
    case SDL_SYSWM_X11:
        return ConnectionNumber(info->info.x11.display);
    case SDL_SYSWM_WAYLAND:
        return askWayland("wl_display_get_fd", info->info.wl.display, -1);
    default:
        return -1;
    }
}

bool WindowConnection::waylandBroken(SDL_Window& window)
{
    const std::optional<SDL_SysWMinfo> info = systemInfo(window);
    return info && info->subsystem == SDL_SYSWM_WAYLAND &&
           askWayland("wl_display_get_error", info->info.wl.display, 0) != 0;
}

std::string WindowConnection::waylandName()
{
    // As the Wayland client library finds its socket.
    const char* name = std::getenv("WAYLAND_DISPLAY");
    return "the Wayland compositor " +
           Platform::QuotedText::excerpt(name != nullptr && *name ? name : "wayland-0");
}

} // namespace Device
