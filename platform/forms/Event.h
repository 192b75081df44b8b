#pragma once

#include "core/Object.h"
#include "core/Ptr.h"

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace Forms {

// A list of handlers called with (sender, arguments) in the order they subscribed.
template <class Args> class Event
{
public:
    using Handler = std::function<void(Platform::Ptr<Platform::Object> sender, const Args& args)>;
    using Subscription = std::size_t;

    Subscription Subscribe(Handler handler)
    {
        handlers_.emplace_back(++lastSubscription_, std::move(handler));
        return lastSubscription_;
    }

    void Unsubscribe(Subscription subscription)
    {
        std::erase_if(handlers_, [&](const auto& entry) { return entry.first == subscription; });
    }

    std::size_t SubscriberCount() const { return handlers_.size(); }

    // A handler may subscribe or unsubscribe while the event is raised: the call goes to the
    // handlers that were there when it started.
    void Raise(Platform::Ptr<Platform::Object> sender, const Args& args) const
    {
        auto handlers = handlers_;
        for (const auto& [subscription, handler] : handlers) {
            handler(sender, args);
        }
    }

private:
    std::vector<std::pair<Subscription, Handler>> handlers_;
    Subscription lastSubscription_ = 0;
};

} // namespace Forms
