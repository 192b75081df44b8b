#pragma once

#include "device/ScriptCommand.h"

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace Device {

// An automation script, parsed completely before its first command runs. Parsing never depends on
// the process locale: numbers are always read in the C locale.
class Script
{
public:
    // Longer lines are refused rather than read into memory without bound.
    static constexpr std::size_t maxLineLength = 64 * 1024;

    // Reads and parses FILE, or standard input for "-". Raises LaunchArgumentError naming the file
    // when it cannot be read, or FILE:LINE and what is wrong when a line cannot be parsed.
    static Script read(const std::string& path);
    // fileName is how errors name the source ("-" for standard input).
    static Script parse(std::istream& input, const std::string& fileName);
    static Script parse(std::string_view text, const std::string& fileName);

    const std::string& fileName() const { return fileName_; }
    const std::vector<ScriptCommand>& commands() const { return commands_; }

private:
    std::string fileName_;
    std::vector<ScriptCommand> commands_;
};

} // namespace Device
