#pragma once

#include "core/RunLoopWaiter.h"

#include <poll.h>
#include <vector>

namespace Platform {

// Events from outside the run loop that its waiter watches together with its own: file
// descriptors to poll and a time to wake by, as a main context of another library (GLib's) has
// them. The waiter polls them in its one sleep; there is no second loop.
class WaitSource
{
public:
    using Clock = RunLoopWaiter::Clock;

    virtual ~WaitSource() = default;

    // Before the sleep: the descriptors to watch from `first` on (the vector may grow) and the
    // latest time to wake (lowered, never raised). Every prepare is followed by one dispatch.
    virtual void prepare(std::vector<pollfd>& fds, std::size_t first, Clock::time_point& wakeBy) = 0;
    // After the sleep, however it ended: the same descriptors from `first` on, with what came on
    // them.
    virtual void dispatch(const std::vector<pollfd>& fds, std::size_t first) = 0;
};

} // namespace Platform
