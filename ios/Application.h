#pragma once

#include <string>
#include <vector>

namespace Tavrel::iOS {

// Holds the entry method; never instantiated.
class Application
{
public:
    static void Main(const std::vector<std::string>& args);
};

} // namespace Tavrel::iOS
