#pragma once

#include <cstddef>

namespace Bench {

// The number of heap allocations this thread has made so far, C's and C++'s alike (operator new
// takes its memory from malloc): a program that links AllocationCount.cpp counts them in its own
// malloc, which stands in for the C library's everywhere in the process.
std::size_t allocationCount();

} // namespace Bench
