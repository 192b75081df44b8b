#include "device/window/WindowConnection.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <dlfcn.h>

namespace Device {

namespace {

// SDL loads the Wayland client library itself when it uses it; the window asks only that copy.
int waylandDescriptor(wl_display* display)
{
    void* library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr) {
        return -1;
    }
    auto descriptorOf = reinterpret_cast<int (*)(wl_display*)>(dlsym(library, "wl_display_get_fd"));
    const int fd = descriptorOf != nullptr ? descriptorOf(display) : -1;
    dlclose(library);
    return fd;
}

} // namespace

int WindowConnection::descriptor(SDL_Window& window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(&window, &info)) {
        return -1;
    }
    switch (info.subsystem) {
    case SDL_SYSWM_X11:
        return ConnectionNumber(info.info.x11.display);
    case SDL_SYSWM_WAYLAND:
        return waylandDescriptor(info.info.wl.display);
    default:
        return -1;
    }
}

} // namespace Device
