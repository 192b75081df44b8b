#include "core/HandlerList.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;
using List = Platform::HandlerList<Calls&>;

// Handlers that change the list while it calls them: the call goes to those that were there when
// it started, the list changes from the next call on, and no handler moves or dies while it runs
// (the sanitizer builds would see one that did).
TEST(HandlerList, ACallGoesToTheHandlersThatWereThereWhenItStarted)
{
    List list;
    List::Id second = 0;
    List::Id self = 0;
    list.add([](Calls& calls) { calls.push_back("first"); });
    self = list.add([&](Calls& calls) {
        calls.push_back("remover");
        list.remove(self);   // itself, while it runs: its captures must stay intact below
        list.remove(second); // one still to come in this call
        for (int i = 0; i < 64; ++i) {
            list.add([](Calls& calls) { calls.push_back("added"); }); // moves the entries
        }
        calls.push_back("remover, its captures whole: " + std::to_string(list.size()));
    });
    second = list.add([](Calls& calls) { calls.push_back("second"); });

    Calls calls;
    list.call(calls);
    EXPECT_EQ(calls, (Calls{"first", "remover", "remover, its captures whole: 65", "second"}));
    EXPECT_EQ(list.size(), 65U);

    calls.clear();
    list.call(calls);
    ASSERT_EQ(calls.size(), 65U);
    EXPECT_EQ(calls.front(), "first");
    EXPECT_EQ(calls.back(), "added");
}

TEST(HandlerList, ANestedCallDropsTheRemovedOnlyOnceTheOutermostHasEnded)
{
    List list;
    int depth = 0;
    List::Id nester = 0;
    nester = list.add([&](Calls& calls) {
        calls.push_back("nester " + std::to_string(depth));
        if (depth++ == 0) {
            list.remove(nester);
            list.call(calls); // still there for the inner call, which started before it is dropped
        }
    });
    list.add([](Calls& calls) { calls.push_back("last"); });

    Calls calls;
    list.call(calls);
    EXPECT_EQ(calls, (Calls{"nester 0", "nester 1", "last", "last"}));
    EXPECT_EQ(list.size(), 1U);
}

TEST(HandlerList, AHandlerThatThrowsLeavesTheListAsItSaid)
{
    List list;
    List::Id thrower = 0;
    thrower = list.add([&](Calls&) {
        list.remove(thrower);
        throw std::runtime_error("handler failed");
    });
    list.add([](Calls& calls) { calls.push_back("after"); });

    Calls calls;
    EXPECT_THROW(list.call(calls), std::runtime_error);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(list.size(), 1U);
    list.call(calls);
    EXPECT_EQ(calls, (Calls{"after"}));
    list.remove(12345); // not there: nothing
    EXPECT_EQ(list.size(), 1U);
}

} // namespace
