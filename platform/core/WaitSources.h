#pragma once

#include "core/WaitSource.h"

#include <vector>

namespace Platform {

// Several wait sources as the one a waiter takes: each prepares its descriptors after the ones
// before it and is dispatched with them. Sources are added and removed between sleeps, never while
// one of them is dispatched.
class WaitSources : public WaitSource
{
public:
    void add(WaitSource& source);
    void remove(WaitSource& source);
    bool empty() const { return sources_.empty(); }

    void prepare(std::vector<pollfd>& fds, std::size_t first, Clock::time_point& wakeBy) override;
    void dispatch(const std::vector<pollfd>& fds, std::size_t first) override;

private:
    std::vector<WaitSource*> sources_;
    // Where each source's descriptors began at the last prepare.
    std::vector<std::size_t> firsts_;
};

} // namespace Platform
