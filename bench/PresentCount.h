#pragma once

#include <cstdint>

namespace Bench {

// What the program has shown in its windows so far: SDL's window updates (a present each), and
// the pixels they showed.
struct Presents
{
    std::int64_t count = 0;
    std::int64_t pixels = 0;
};

Presents presents();

} // namespace Bench
