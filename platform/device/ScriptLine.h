#pragma once

#include "device/KeyPress.h"
#include "device/Rotation.h"
#include "device/ViewReference.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Device {

struct ScriptVerb;

// What a script line says wrong; the script adds FILE:LINE.
struct ScriptLineError
{
    std::string what;
};

// One line of a script in words and strings, read by the types its command takes. Every read
// raises ScriptLineError saying what was expected and what came, escaped so that nothing of the
// line reaches a terminal raw.
class ScriptLine
{
public:
    struct Token
    {
        std::string text;
        bool quoted = false;
    };

    // The tokens of a line; a comment and the blanks around tokens are dropped, strings unescaped.
    explicit ScriptLine(std::string_view line);

    bool isBlank() const { return tokens_.empty(); }
    std::size_t size() const { return tokens_.size(); }
    const Token& token(std::size_t position) const { return tokens_[position]; }
    // The word that names the command; raises when the line starts with a string.
    const std::string& name() const;
    // Whether the token at position is the unquoted word.
    bool isWord(std::size_t position, std::string_view word) const;
    // A token as an error shows it: a string as it is written, a word in quotes.
    std::string shown(std::size_t position) const;

    // The form the line is read as, whose usage the errors quote.
    void readAs(const ScriptVerb& verb) { verb_ = &verb; }
    // Raises "usage: ..." unless the command has exactly count arguments.
    void require(std::size_t count) const;
    [[noreturn]] void failUsage() const;
    // Takes a trailing `within SECONDS` off the line: the seconds, or nullopt when there is none.
    std::optional<double> takeWaitingTime();

    ViewReference view(std::size_t position, ViewKind kind) const;
    std::size_t wholeNumber(std::size_t position) const;
    double number(std::size_t position) const;
    std::string string(std::size_t position) const;
    KeyPress keyPress(std::size_t position) const;
    Rotation rotation(std::size_t position) const;

private:
    std::vector<Token> tokens_;
    const ScriptVerb* verb_ = nullptr;
};

} // namespace Device
