#pragma once

#include "core/HandlerList.h"
#include "core/Object.h"
#include "core/Ptr.h"

#include <cstddef>

namespace Forms {

// A list of handlers called with (sender, arguments) in the order they subscribed.
template <class Args> class Event
{
public:
    using Handlers = Platform::HandlerList<Platform::Ptr<Platform::Object>, const Args&>;
    using Handler = typename Handlers::Handler;
    using Subscription = typename Handlers::Id;

    Subscription Subscribe(Handler handler) { return handlers_.add(std::move(handler)); }
    void Unsubscribe(Subscription subscription) { handlers_.remove(subscription); }
    std::size_t SubscriberCount() const { return handlers_.size(); }

    // A handler may subscribe or unsubscribe while the event is raised: the call goes to the
    // handlers that were there when it started.
    void Raise(Platform::Ptr<Platform::Object> sender, const Args& args) const
    {
        handlers_.call(sender, args);
    }

private:
    Handlers handlers_;
};

} // namespace Forms
