#pragma once

#include "device/Display.h"
#include "device/LaunchArguments.h"
#include "device/Scene.h"

#include <functional>
#include <memory>
#include <optional>

namespace Device {

// The simulated device: its screen, the display it is shown on, and the automation script.
class Simulator
{
public:
    // Upright; turned, the screen is as tall as this is wide.
    static constexpr Size screenSize{375, 667};
    static constexpr double screenScale = 2;

    static Simulator& shared();

    // Reads the script, if any, then chooses the display the arguments ask for (or the default and
    // its fallbacks). Raises LaunchArgumentError (exit status 2) when the script cannot be read or
    // parsed, or the display cannot be had. A script that is no regular file (a pipe, a FIFO) is
    // read while the main run loop runs, once `beforeWaiting` has run (a test's cue that the read
    // has begun), and false means the loop was stopped first (a termination signal):
    // the app is to end, unlaunched.
    bool configure(const LaunchArguments& arguments, const std::function<void()>& beforeWaiting = {});
    // The display in use; headless until configure() chose another.
    Display& display();
    // Shows the scene, publishes it to assistive technology where an accessibility bus is there
    // (or -SimulatorAccessibility says so) and from whenever one appears on the session bus, and
    // starts the script, if any, once the run loop is idle. When
    // the script ends it asks the scene to terminate; a failed command sets exitStatus() first.
    void start(Scene& scene);
    // Stops the script and gives the display back.
    void stop();
    // The time of day the status bar shows, in minutes after midnight, when the arguments fixed it.
    std::optional<int> fixedClock() const;
    // 0, or the status that the script's end asks for (1 for a failed command), else the one the
    // display asks for (it went away).
    int exitStatus() const;
    void setExitStatus(int status) { exitStatus_ = status; }

    // Back to the state before configure(), for tests.
    void reset();

private:
    Simulator();
    // The script's report, where one is asked for; a report that cannot be written fails the run.
    void writeReport();
    // Publishes the scene to assistive technology where that is asked for and can be had, now
    // or when the accessibility bus appears; join and leave follow the bus.
    void publish(Scene& scene);
    void join(Scene& scene);
    void leave();
    void unwatch();
    ~Simulator();

    struct State;
    std::unique_ptr<State> state_;
    int exitStatus_ = 0;
};

} // namespace Device
