#pragma once

#include <string>

// What the saving app writes as version N: a payload whose length and letters follow N, so that
// a file cut short or mixed from two versions does not read back as any version.
inline std::string payloadFor(long version)
{
    return std::string(1000 + static_cast<std::size_t>(version % 7) * 700,
                       static_cast<char>('a' + version % 26));
}
