#pragma once

#include "device/ScriptCommand.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Device {

// An automation script, checked completely before its first command runs. Parsing never depends
// on the process locale: numbers are always read in the C locale. What a script keeps is its text
// (shared by copies): each command is read from it again when it is reached, so a script costs
// its size in memory, however many commands it holds.
class Script
{
public:
    // Longer lines (not counting their end, LF or CR LF) are refused rather than read into memory
    // without bound.
    static constexpr std::size_t maxLineLength = 64 * 1024;

    // Reads and checks FILE, or standard input for "-". Raises LaunchArgumentError naming the file
    // and the reason when it cannot be read, or FILE:LINE and what is wrong when a line cannot be
    // parsed.
    static Script read(const std::string& path);
    // The same for a regular file, whose read ends by itself; nullopt, having read nothing, for
    // anything else (standard input, a pipe, a FIFO, a device), whose read may wait without end.
    static std::optional<Script> readIfRegularFile(const std::string& path);
    // fileName is how errors name the source ("-" for standard input).
    static Script parse(std::string_view text, const std::string& fileName);

    const std::string& fileName() const { return fileName_; }

    // Hands out the commands in order, from the first.
    class Reader
    {
    public:
        explicit Reader(const Script& script);
        // The next command; nullopt after the last.
        std::optional<ScriptCommand> next();

    private:
        std::shared_ptr<const std::string> text_;
        std::size_t offset_;
        std::size_t line_ = 0;
    };
    // All of them at once.
    std::vector<ScriptCommand> commands() const;

private:
    class Parser;
    static Script readFrom(int fd, const std::string& path);

    std::string fileName_;
    std::shared_ptr<const std::string> text_;
    // Where the first line starts: after a byte-order mark.
    std::size_t start_ = 0;
};

} // namespace Device
