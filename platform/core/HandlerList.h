#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Platform {

// Handlers called in the order they were added. A handler may add or remove handlers while the
// list calls them: the call goes to the handlers that were there when it started. Calling copies
// nothing and allocates nothing: each handler lives apart, so that it neither moves nor dies while
// it runs, and one removed during a call is dropped once the outermost call has ended.
template <class... Args> class HandlerList
{
public:
    using Handler = std::function<void(Args...)>;
    using Id = std::size_t;

    HandlerList() = default;
    HandlerList(const HandlerList&) = delete;
    HandlerList& operator=(const HandlerList&) = delete;

    Id add(Handler handler)
    {
        entries_.push_back({++lastId_, std::make_unique<Handler>(std::move(handler))});
        return lastId_;
    }

    void remove(Id id)
    {
        auto found =
            std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
        if (found == entries_.end()) {
            return;
        }
        if (calls_ > 0) {
            found->id = removed;
            removedDuringCall_ = true;
        } else {
            entries_.erase(found);
        }
    }

    std::size_t size() const
    {
        return static_cast<std::size_t>(
            std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.id != removed; }));
    }

    // The list itself must outlive the call.
    void call(Args... args) const
    {
        CallScope scope(*this);
        // By index: a handler that adds one may move the entries (not the handlers).
        for (std::size_t i = 0, count = entries_.size(); i < count; ++i) {
            (*entries_[i].handler)(args...);
        }
    }

private:
    struct Entry
    {
        Id id;
        std::unique_ptr<Handler> handler;
    };

    static constexpr Id removed = 0;

    class CallScope
    {
    public:
        explicit CallScope(const HandlerList& list) : list_(list) { ++list_.calls_; }
        ~CallScope()
        {
            if (--list_.calls_ == 0 && list_.removedDuringCall_) {
                list_.removedDuringCall_ = false;
                std::erase_if(list_.entries_, [](const Entry& e) { return e.id == removed; });
            }
        }
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;

    private:
        const HandlerList& list_;
    };

    mutable std::vector<Entry> entries_;
    Id lastId_ = removed;
    mutable int calls_ = 0;
    mutable bool removedDuringCall_ = false;
};

} // namespace Platform
