/*
 * Lays the descriptors of several wait sources end to end in one poll set. prepare notes where
 * each source's part begins, and dispatch pairs sources and beginnings by index, so the list must
 * keep its order between the two.
 */
#include "core/WaitSources.h"

#include <algorithm>

namespace Platform {

void WaitSources::add(WaitSource& source)
{
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) {
        sources_.push_back(&source);
    }
}

void WaitSources::remove(WaitSource& source)
{
    sources_.erase(std::remove(sources_.begin(), sources_.end(), &source), sources_.end());
}

void WaitSources::prepare(std::vector<pollfd>& fds, std::size_t first, Clock::time_point& wakeBy)
{
    // Drops what lay past `first`, so the first source's entries begin exactly there.
    fds.resize(first);
    firsts_.clear();
    for (WaitSource* source : sources_) {
        firsts_.push_back(fds.size());
        source->prepare(fds, fds.size(), wakeBy);
    }
}

void WaitSources::dispatch(const std::vector<pollfd>& fds, std::size_t)
{
    // Each with the descriptors it prepared; one added since then waits for the next sleep.
    for (std::size_t i = 0; i < sources_.size() && i < firsts_.size(); ++i) {
        sources_[i]->dispatch(fds, firsts_[i]);
    }
}

} // namespace Platform
