#pragma once

namespace Device {

// What the device asks of the app's lifecycle; the platform sequences the steps in between.
enum class LifecycleRequest
{
    ResignActive,    // from active; otherwise nothing
    EnterBackground, // resigning first if active
    EnterForeground, // from the background: will enter foreground, then active
    BecomeActive,    // coming to the foreground first if in the background
    Terminate,       // whatever of resign and background has not happened, then terminate
};

} // namespace Device
