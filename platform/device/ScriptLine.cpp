/*
 * Splits one script line into words and quoted strings, then turns them into the values a command
 * needs. The constructor cuts the whole line into tokens_ at once, with escapes already decoded;
 * position 0 is the command's name and its arguments start at 1. A trailing `within SECONDS` has
 * to be taken off before require() counts the arguments, and the typed readers come after that
 * count. Mistakes are thrown as ScriptLineError without a place, which Script's parser adds as
 * file and line.
 */
#include "device/ScriptLine.h"

#include "core/QuotedText.h"
#include "device/ScriptFormat.h"
#include "device/ScriptVerb.h"

#include <unicode/utf8.h>

#include <charconv>
#include <cmath>
#include <cstdint>

namespace Device {

namespace {

// A fixed list, so the process locale has no say in where words end. '\n' is absent because Script
// cuts its text there first.
bool isBlankCharacter(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Says whether the token was quoted, so that an error can tell the string "5" from the number 5.
std::string shownToken(const ScriptLine::Token& token)
{
    return token.quoted ? "the string " + Platform::QuotedText::excerpt(token.text)
                        : Platform::QuotedText::excerpt(token.text);
}

// A day: longer is surely a mistake, and it keeps the deadline far from overflowing the clock.
constexpr double maxWaitingTime = 24 * 60 * 60;

// The digit's value from 0 to 15, or -1 for any other character, which callers test for as a
// negative result.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Reads the escape after a backslash at line[i] into text; i ends after it. Every escape that
// ScriptFormat writes reads back here.
void escape(std::string_view line, std::size_t& i, std::string& text)
{
    const char escaped = line[i++];
    switch (escaped) {
    case '"':
    case '\\':
        text += escaped;
        return;
    case 'n':
        text += '\n';
        return;
    case 't':
        text += '\t';
        return;
    case 'r':
        text += '\r';
        return;
    case 'e':
        text += '\x1b';
        return;
    case 'x': {
        // A byte as it is, which need not be part of a UTF-8 character.
        const int high = i < line.size() ? hexDigit(line[i]) : -1;
        const int low = i + 1 < line.size() ? hexDigit(line[i + 1]) : -1;
        if (high < 0 || low < 0) {
            throw ScriptLineError{"\\x takes two hexadecimal digits, as in \\x7f"};
        }
        text += static_cast<char>(high * 16 + low);
        i += 2;
        return;
    }
    case 'u': {
        std::uint32_t value = 0;
        std::size_t digits = 0;
        bool closed = false;
        if (i < line.size() && line[i] == '{') {
            // The bound is <= 6 so that the brace after a sixth digit is still seen. A seventh
            // digit ends the loop with digits at 7, which is refused below, and seven digits still
            // fit in 32 bits.
            for (++i; i < line.size() && digits <= 6; ++i, ++digits) {
                if (line[i] == '}') {
                    closed = true;
                    ++i;
                    break;
                }
                const int digit = hexDigit(line[i]);
                if (digit < 0) {
                    break;
                }
                value = value * 16 + static_cast<std::uint32_t>(digit);
            }
        }
        if (!closed || digits == 0 || digits > 6) {
            throw ScriptLineError{"\\u takes one to six hexadecimal digits in braces, as in \\u{e9}"};
        }
        if (value > 0x10FFFF || (value >= 0xD800 && value < 0xE000)) {
            // i is just past the closing brace here, so the digits start digits + 1 characters
            // back.
            throw ScriptLineError{"\\u{" + std::string(line.substr(i - digits - 1, digits)) +
                                  "} is not a Unicode character"};
        }
        std::uint8_t utf8[U8_MAX_LENGTH];
        std::size_t length = 0;
        U8_APPEND_UNSAFE(utf8, length, value);
        text.append(reinterpret_cast<const char*>(utf8), length);
        return;
    }
    default:
        throw ScriptLineError{"unknown escape " +
                              (escaped > ' ' && escaped < 0x7F
                                   ? std::string("\\") + escaped
                                   : "\\ before " + Platform::QuotedText::quoted(std::string(1, escaped))) +
                              " in a string (known: \\\" \\\\ \\n \\t \\r \\e \\u{HEX} \\xHH)"};
    }
}

void tokenize(std::string_view line, std::vector<ScriptLine::Token>& tokens)
{
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && isBlankCharacter(line[i])) {
            ++i;
        }
        // '#' starts a comment only where a token could begin: a#b is one word, and a '#' inside
        // quotes is text.
        if (i == line.size() || line[i] == '#') {
            return;
        }
        ScriptLine::Token token;
        if (line[i] == '"') {
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c != '\\') {
                    token.text += c;
                    continue;
                }
                // A backslash that ends the line has nothing to escape; leaving the loop here
                // reports the string as unterminated.
                if (i == line.size()) {
                    break;
                }
                escape(line, i, token.text);
            }
            if (!closed) {
                throw ScriptLineError{"unterminated string"};
            }
            // Without this, "a"b would pass as two tokens with nothing between them.
            if (i < line.size() && !isBlankCharacter(line[i])) {
                throw ScriptLineError{"expected a space after the closing quote"};
            }
        } else {
            std::size_t start = i;
            while (i < line.size() && !isBlankCharacter(line[i])) {
                ++i;
            }
            token.text = std::string(line.substr(start, i - start));
            // Refuses a quote that opens in the middle of a word, as in text="a b", which would
            // otherwise be split at the space.
            if (token.text.find('"') != std::string::npos) {
                throw ScriptLineError{"unexpected quote in " + shownToken(token) + " (strings stand apart)"};
            }
        }
        tokens.push_back(std::move(token));
    }
}

} // namespace

ScriptLine::ScriptLine(std::string_view line)
{
    tokenize(line, tokens_);
}

// Needs at least one token, so a blank line has to be sorted out with isBlank() before this is
// called.
const std::string& ScriptLine::name() const
{
    if (tokens_.front().quoted) {
        throw ScriptLineError{"expected a command, got " + shown(0)};
    }
    return tokens_.front().text;
}

// A quoted token never matches, and a position past the end is simply false.
bool ScriptLine::isWord(std::size_t position, std::string_view word) const
{
    return position < tokens_.size() && !tokens_[position].quoted && tokens_[position].text == word;
}

// Unlike isWord(), this does not check the position, and neither do the typed readers below: the
// token has to exist.
std::string ScriptLine::shown(std::size_t position) const
{
    return shownToken(tokens_[position]);
}

// count leaves out the command's name: `slide slider[0] 0.5` has three tokens and meets
// require(2).
void ScriptLine::require(std::size_t count) const
{
    if (tokens_.size() != count + 1) {
        failUsage();
    }
}

// Reads the form through verb_, which must be set by then.
void ScriptLine::failUsage() const
{
    throw ScriptLineError{"usage: " + verb_->usage()};
}

std::optional<double> ScriptLine::takeWaitingTime()
{
    // Three tokens are the least that can hold a name, `within` and a time. The word must be
    // unquoted, so an expected text "within" is not taken for it.
    if (tokens_.size() < 3 || !isWord(tokens_.size() - 2, "within")) {
        return std::nullopt;
    }
    const double seconds = number(tokens_.size() - 1);
    if (seconds < 0 || seconds > maxWaitingTime) {
        throw ScriptLineError{name() + ": within " + shown(tokens_.size() - 1) +
                              ": the time must be from 0 to " + ScriptFormat::number(maxWaitingTime) +
                              " seconds"};
    }
    // Drops both words, so that `expect-text label[0] "Hi" within 2` goes on as three tokens and
    // the argument count fits.
    tokens_.resize(tokens_.size() - 2);
    // -0 waits no time, and says so as 0.
    return seconds == 0 ? 0.0 : seconds;
}

ViewReference ScriptLine::view(std::size_t position, ViewKind kind) const
{
    const Token& token = tokens_[position];
    const std::string kindName = ViewReference::kindName(kind);
    const std::string_view text = token.text;
    if (token.quoted || !text.starts_with(kindName + "[") || !text.ends_with("]")) {
        throw ScriptLineError{name() + ": expected " + kindName + "[N], got " + shown(position)};
    }
    // What stands between the brackets: for label[12], 9 characters long, this takes 9 - 5 - 2 = 2
    // characters from position 6.
    const std::string_view digits = text.substr(kindName.size() + 1, text.size() - kindName.size() - 2);
    ViewReference reference{kind, 0};
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), reference.index);
    // from_chars stops at the first character it cannot use, so the end is compared too; otherwise
    // label[1x] would read as label[1].
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        throw ScriptLineError{name() + ": " + shown(position) + ": the index must be a whole number from 0"};
    }
    return reference;
}

std::size_t ScriptLine::wholeNumber(std::size_t position) const
{
    const Token& token = tokens_[position];
    std::size_t value = 0;
    auto [end, error] = std::from_chars(token.text.data(), token.text.data() + token.text.size(), value);
    // An unsigned from_chars takes no sign, so -1 fails; 3.5 fails because reading stops at the
    // point, and a number too large for size_t fails through error.
    if (token.quoted || token.text.empty() || error != std::errc() ||
        end != token.text.data() + token.text.size()) {
        throw ScriptLineError{name() + ": " + shown(position) + " is not a whole number from 0"};
    }
    return value;
}

double ScriptLine::number(std::size_t position) const
{
    const Token& token = tokens_[position];
    std::string_view text = token.text;
    // from_chars reads the C locale's form, whatever the process locale, but not a leading '+'.
    if (text.starts_with('+') && text.size() > 1 && text[1] != '-') {
        text.remove_prefix(1);
    }
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (token.quoted || text.empty() || end != text.data() + text.size() ||
        error == std::errc::invalid_argument) {
        throw ScriptLineError{name() + ": " + shown(position) + " is not a number"};
    }
    // 1e999 has the form of a number and is read to its end, so it gets past the check above and
    // is told apart here.
    if (error == std::errc::result_out_of_range) {
        throw ScriptLineError{name() + ": " + shown(position) + " is out of range"};
    }
    // from_chars also accepts inf and nan, which are no use as a value or a time.
    if (!std::isfinite(value)) {
        throw ScriptLineError{name() + ": " + shown(position) + " is not a finite number"};
    }
    return value;
}

std::string ScriptLine::string(std::size_t position) const
{
    const Token& token = tokens_[position];
    if (!token.quoted) {
        throw ScriptLineError{name() + ": expected a string in double quotes, got " + shown(position)};
    }
    return token.text;
}

KeyPress ScriptLine::keyPress(std::size_t position) const
{
    const Token& token = tokens_[position];
    // A quoted token is never looked up, so "Tab" in quotes is refused although Tab is a key.
    const std::optional<KeyPress> press = token.quoted ? std::nullopt : KeyPress::named(token.text);
    if (!press) {
        throw ScriptLineError{name() + ": " + shown(position) +
                              " names no key (xdotool's names, modifiers first: Tab, shift+Tab, "
                              "ctrl+Left, BackSpace, Return, Page_Up, ctrl+a ...)"};
    }
    return *press;
}

Rotation ScriptLine::rotation(std::size_t position) const
{
    if (isWord(position, "left")) {
        return Rotation::Left;
    }
    if (isWord(position, "right")) {
        return Rotation::Right;
    }
    throw ScriptLineError{name() + ": expected left or right, got " + shown(position)};
}

} // namespace Device
