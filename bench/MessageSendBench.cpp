// The cost of a message send next to what it replaces, and of the steps around it.
#include "objc/ClassBuilder.h"
#include "objc/Send.h"

#include <benchmark/benchmark.h>
#include <functional>

namespace {

// The receiver the benchmarks share: sends reach it as the peer of a BenchCounter object, and
// functionCallBaseline uses it as a plain C++ object. The total carries over from call to call, so
// each result depends on the one before.
class Counter : public ObjC::Peer
{
public:
    int increment(int by) { return value_ += by; }

private:
    int value_ = 0;
};

const ObjC::Class& counterClass()
{
    // The static is initialised on the first call alone, so the class is registered once however
    // many benchmarks ask for it.
    static const ObjC::Class& cls = ObjC::ClassBuilder("BenchCounter", nullptr)
                                        .method("init", ObjC::initPeer<Counter>)
                                        .method("increment:", &Counter::increment)
                                        .registerClass();
    return cls;
}

// Two levels below the class that implements increment:.
const ObjC::Class& grandchildClass()
{
    // The inner builder runs first, because the outer one needs the address of the registered
    // BenchChild as its superclass. Neither class defines increment:, so a send to a
    // BenchGrandchild finds it only in BenchCounter, two steps up.
    static const ObjC::Class& cls =
        ObjC::ClassBuilder("BenchGrandchild", &ObjC::ClassBuilder("BenchChild", &counterClass())
                                                   .method("unrelated", [](ObjC::id) {})
                                                   .registerClass())
            .registerClass();
    return cls;
}

void sendNamedSelector(benchmark::State& state)
{
    ObjC::id counter = ObjC::send<ObjC::id>(counterClass().alloc(), "init");
    for (auto _ : state) {
        // The selector is given as text on every pass, so whatever turning the name into a
        // selector costs is timed too; sendPreparedSelector does that once, before its loop.
        benchmark::DoNotOptimize(ObjC::send<int>(counter, "increment:", 1));
    }
    counter->release();
}
BENCHMARK(sendNamedSelector);

void sendPreparedSelector(benchmark::State& state)
{
    ObjC::id counter = ObjC::send<ObjC::id>(counterClass().alloc(), "init");
    ObjC::Selector increment("increment:");
    for (auto _ : state) {
        benchmark::DoNotOptimize(ObjC::send<int>(counter, increment, 1));
    }
    counter->release();
}
BENCHMARK(sendPreparedSelector);

void sendThroughTwoSuperclasses(benchmark::State& state)
{
    ObjC::id counter = ObjC::send<ObjC::id>(grandchildClass().alloc(), "init");
    ObjC::Selector increment("increment:");
    for (auto _ : state) {
        benchmark::DoNotOptimize(ObjC::send<int>(counter, increment, 1));
    }
    counter->release();
}
BENCHMARK(sendThroughTwoSuperclasses);

void functionCallBaseline(benchmark::State& state)
{
    Counter counter;
    // The lambda holds the counter by reference, so the counter has to outlive it. std::function
    // keeps the call indirect, and no message is sent.
    std::function<int(int)> call = [&counter](int by) { return counter.increment(by); };
    for (auto _ : state) {
        benchmark::DoNotOptimize(call(1));
    }
}
BENCHMARK(functionCallBaseline);

void allocInitRelease(benchmark::State& state)
{
    const ObjC::Class& cls = counterClass();
    for (auto _ : state) {
        ObjC::id counter = ObjC::send<ObjC::id>(cls.alloc(), "init");
        counter->release();
    }
}
BENCHMARK(allocInitRelease);

} // namespace
