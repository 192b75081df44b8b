#pragma once

#include <string>

// What the saving app's writer W saves as version N: a payload whose length and letter follow N
// and W, so that a file cut short or mixed from two versions or writers reads back as none.
inline std::string payloadFor(long version, long writer)
{
    return std::string(1000 + static_cast<std::size_t>((version + writer * 3) % 7) * 700,
                       static_cast<char>('a' + (version + writer * 13) % 26));
}
