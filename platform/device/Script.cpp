#include "device/Script.h"

#include "device/LaunchArgumentError.h"
#include "device/ScriptFormat.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace Device {

namespace {

using Verb = ScriptCommand::Verb;

struct Token
{
    std::string text;
    bool quoted = false;
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// What a script line says wrong; the caller adds FILE:LINE.
struct LineError
{
    std::string what;
};

// A token as an error message shows it: a string as it is written, a word in quotes.
std::string shown(const Token& token)
{
    return token.quoted ? "the string " + ScriptFormat::excerpt(token.text)
                        : ScriptFormat::excerpt(token.text);
}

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
            throw LineError{"\\x takes two hexadecimal digits, as in \\x7f"};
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
            throw LineError{"\\u takes one to six hexadecimal digits in braces, as in \\u{e9}"};
        }
        if (value > 0x10FFFF || (value >= 0xD800 && value < 0xE000)) {
            throw LineError{"\\u{" + std::string(line.substr(i - digits - 1, digits)) +
                            "} is not a Unicode character"};
        }
        std::uint8_t utf8[U8_MAX_LENGTH];
        std::size_t length = 0;
        U8_APPEND_UNSAFE(utf8, length, value);
        text.append(reinterpret_cast<const char*>(utf8), length);
        return;
    }
    default:
        throw LineError{"unknown escape " +
                        (escaped > ' ' && escaped < 0x7F
                             ? std::string("\\") + escaped
                             : "\\ before " + ScriptFormat::quoted(std::string(1, escaped))) +
                        " in a string (known: \\\" \\\\ \\n \\t \\r \\e \\u{HEX} \\xHH)"};
    }
}

std::vector<Token> tokenize(std::string_view line)
{
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && isBlank(line[i])) {
            ++i;
        }
        if (i == line.size() || line[i] == '#') {
            return tokens;
        }
        Token token;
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
                if (i == line.size()) {
                    break;
                }
                escape(line, i, token.text);
            }
            if (!closed) {
                throw LineError{"unterminated string"};
            }
            if (i < line.size() && !isBlank(line[i])) {
                throw LineError{"expected a space after the closing quote"};
            }
        } else {
            std::size_t start = i;
            while (i < line.size() && !isBlank(line[i])) {
                ++i;
            }
            token.text = std::string(line.substr(start, i - start));
            if (token.text.find('"') != std::string::npos) {
                throw LineError{"unexpected quote in " + shown(token) + " (strings stand apart)"};
            }
        }
        tokens.push_back(std::move(token));
    }
}

bool isPngName(std::string_view name)
{
    if (name.size() < 4) {
        return false;
    }
    std::string suffix(name.substr(name.size() - 4));
    for (char& c : suffix) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return suffix == ".png";
}

// A day: longer is surely a mistake, and it keeps the deadline far from overflowing the clock.
constexpr double maxWaitingTime = 24 * 60 * 60;

// Builds one command from a line's tokens; each argument is checked where it is read.
class CommandReader
{
public:
    explicit CommandReader(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    ScriptCommand read()
    {
        const Token& first = tokens_.front();
        if (first.quoted) {
            throw LineError{"expected a command, got " + shown(first)};
        }
        name_ = first.text;
        ScriptCommand command;
        if (name_ == "tap") {
            command = tap();
        } else if (name_ == "slide") {
            command = withView(Verb::Slide, ViewKind::Slider, "slide slider[N] VALUE");
            command.value = number(2);
        } else if (name_ == "type") {
            command = withView(Verb::Type, ViewKind::Entry, "type entry[N] \"TEXT\"");
            command.strings.push_back(string(2));
        } else if (name_ == "key") {
            requireCount(1, "key NAME");
            command.verb = Verb::Key;
            command.key = keyPress(1);
        } else if (name_ == "rotate") {
            requireCount(1, "rotate left|right");
            command.verb = Verb::Rotate;
            command.rotation = rotation(1);
        } else if (name_ == "expect") {
            command = expectation();
        } else if (name_ == "screenshot") {
            requireCount(1, "screenshot FILE.png");
            command.verb = Verb::Screenshot;
            if (tokens_[1].text.empty()) {
                throw LineError{"screenshot: the file name is empty"};
            }
            if (!isPngName(tokens_[1].text)) {
                // A file name in whole, as the other errors about files name them.
                throw LineError{"screenshot: " + ScriptFormat::quoted(tokens_[1].text) +
                                ": screenshots are PNG files, so the name must end in .png"};
            }
            command.strings.push_back(tokens_[1].text);
        } else {
            command.verb = bareVerb();
        }
        return command;
    }

private:
    Verb bareVerb()
    {
        static const std::pair<const char*, Verb> bare[] = {
            {"dismiss", Verb::Dismiss},
            {"resign", Verb::Resign},
            {"background", Verb::Background},
            {"foreground", Verb::Foreground},
            {"activate", Verb::Activate},
            {"dump", Verb::Dump},
            {"quit", Verb::Quit},
        };
        for (const auto& [name, verb] : bare) {
            if (name_ == name) {
                requireCount(0, name_);
                return verb;
            }
        }
        throw LineError{"unknown command " + shown(tokens_.front())};
    }

    ScriptCommand tap()
    {
        static const std::string usage = "tap button[N] | entry[N] [at OFFSET]";
        if (tokens_.size() < 2) {
            throw LineError{"usage: " + usage};
        }
        if (tokens_[1].quoted || !tokens_[1].text.starts_with("entry")) {
            return withView(Verb::Tap, ViewKind::Button, "tap button[N]");
        }
        ScriptCommand command;
        command.verb = Verb::Tap;
        command.view = view(1, ViewKind::Entry);
        if (tokens_.size() == 2) {
            return command;
        }
        if (tokens_.size() != 4 || tokens_[2].quoted || tokens_[2].text != "at") {
            throw LineError{"usage: " + usage};
        }
        command.offset = wholeNumber(3);
        return command;
    }

    ScriptCommand expectation()
    {
        std::optional<double> within = waitingTime();
        if (tokens_.size() < 2) {
            throw LineError{
                "usage: expect label[N] \"TEXT\" | entry[N] \"TEXT\" | selection entry[N] \"TEXT\" | "
                "clipboard \"TEXT\" | alert \"TITLE\" \"MESSAGE\" \"CANCEL\" | no-alert | focus WHAT "
                "[within SECONDS]"};
        }
        ScriptCommand command = expectationWithoutTime();
        command.within = within;
        return command;
    }

    // Takes a trailing `within SECONDS` off the line.
    std::optional<double> waitingTime()
    {
        if (tokens_.size() < 3 || tokens_[tokens_.size() - 2].quoted ||
            tokens_[tokens_.size() - 2].text != "within") {
            return std::nullopt;
        }
        double seconds = number(tokens_.size() - 1);
        if (seconds < 0 || seconds > maxWaitingTime) {
            throw LineError{"expect: within " + shown(tokens_.back()) + ": the time must be from 0 to " +
                            ScriptFormat::number(maxWaitingTime) + " seconds"};
        }
        tokens_.resize(tokens_.size() - 2);
        // -0 waits no time, and says so as 0.
        return seconds == 0 ? 0.0 : seconds;
    }

    ScriptCommand expectationWithoutTime()
    {
        ScriptCommand command;
        const Token& what = tokens_[1];
        if (!what.quoted && what.text == "alert") {
            requireCount(4, "expect alert \"TITLE\" \"MESSAGE\" \"CANCEL\" [within SECONDS]");
            command.verb = Verb::ExpectAlert;
            for (std::size_t i = 2; i < 5; ++i) {
                command.strings.push_back(string(i));
            }
        } else if (!what.quoted && what.text == "focus") {
            command = focusExpectation();
        } else if (!what.quoted && what.text == "selection") {
            requireCount(3, "expect selection entry[N] \"TEXT\" [within SECONDS]");
            command.verb = Verb::ExpectSelection;
            command.view = view(2, ViewKind::Entry);
            command.strings.push_back(string(3));
        } else if (!what.quoted && what.text == "clipboard") {
            requireCount(2, "expect clipboard \"TEXT\" [within SECONDS]");
            command.verb = Verb::ExpectClipboard;
            command.strings.push_back(string(2));
        } else if (!what.quoted && what.text == "no-alert") {
            requireCount(1, "expect no-alert [within SECONDS]");
            command.verb = Verb::ExpectNoAlert;
        } else if (!what.quoted && what.text.starts_with("entry")) {
            command =
                withView(Verb::ExpectText, ViewKind::Entry, "expect entry[N] \"TEXT\" [within SECONDS]");
            command.strings.push_back(string(2));
        } else if (!what.quoted && what.text.starts_with("label")) {
            command =
                withView(Verb::ExpectText, ViewKind::Label, "expect label[N] \"TEXT\" [within SECONDS]");
            command.strings.push_back(string(2));
        } else {
            throw LineError{"expect: expected label[N], entry[N], selection, clipboard, alert, no-alert or "
                            "focus, got " +
                            shown(what)};
        }
        return command;
    }

    // What has the focus: a view that can take it, the alert, or nothing.
    ScriptCommand focusExpectation()
    {
        const std::string usage = "expect focus entry[N]|slider[N]|button[N]|alert|none [within SECONDS]";
        requireCount(2, usage);
        ScriptCommand command;
        command.verb = Verb::ExpectFocus;
        const Token& what = tokens_[2];
        if (!what.quoted && (what.text == "alert" || what.text == "none")) {
            command.strings.push_back(what.text);
            return command;
        }
        for (ViewKind kind : {ViewKind::Entry, ViewKind::Slider, ViewKind::Button}) {
            if (!what.quoted && what.text.starts_with(ViewReference::kindName(kind) + "[")) {
                command.strings.push_back(view(2, kind).name());
                return command;
            }
        }
        throw LineError{"usage: " + usage};
    }

    ScriptCommand withView(Verb verb, ViewKind kind, const std::string& usage)
    {
        requireCount(verb == Verb::Tap ? 1 : 2, usage);
        ScriptCommand command;
        command.verb = verb;
        command.view = view(1, kind);
        return command;
    }

    // Arguments after the command's name (expect's counts the word after "expect" too).
    void requireCount(std::size_t count, const std::string& usage) const
    {
        if (tokens_.size() != count + 1) {
            throw LineError{"usage: " + usage};
        }
    }

    ViewReference view(std::size_t position, ViewKind kind) const
    {
        const Token& token = tokens_[position];
        std::string kindName = ViewReference::kindName(kind);
        std::string_view text = token.text;
        if (token.quoted || !text.starts_with(kindName + "[") || !text.ends_with("]")) {
            throw LineError{name_ + ": expected " + kindName + "[N], got " + shown(token)};
        }
        std::string_view digits = text.substr(kindName.size() + 1, text.size() - kindName.size() - 2);
        ViewReference reference{kind, 0};
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), reference.index);
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
            throw LineError{name_ + ": " + shown(token) + ": the index must be a whole number from 0"};
        }
        return reference;
    }

    std::size_t wholeNumber(std::size_t position) const
    {
        const Token& token = tokens_[position];
        std::size_t value = 0;
        auto [end, error] = std::from_chars(token.text.data(), token.text.data() + token.text.size(), value);
        if (token.quoted || token.text.empty() || error != std::errc() ||
            end != token.text.data() + token.text.size()) {
            throw LineError{name_ + ": " + shown(token) + " is not a whole number from 0"};
        }
        return value;
    }

    double number(std::size_t position) const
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
            throw LineError{name_ + ": " + shown(token) + " is not a number"};
        }
        if (error == std::errc::result_out_of_range) {
            throw LineError{name_ + ": " + shown(token) + " is out of range"};
        }
        if (!std::isfinite(value)) {
            throw LineError{name_ + ": " + shown(token) + " is not a finite number"};
        }
        return value;
    }

    KeyPress keyPress(std::size_t position) const
    {
        const Token& token = tokens_[position];
        std::optional<KeyPress> press = token.quoted ? std::nullopt : KeyPress::named(token.text);
        if (!press) {
            throw LineError{name_ + ": " + shown(token) +
                            " names no key (xdotool's names, modifiers first: Tab, shift+Tab, "
                            "ctrl+Left, BackSpace, Return, Page_Up, ctrl+a ...)"};
        }
        return *press;
    }

    Rotation rotation(std::size_t position) const
    {
        const Token& token = tokens_[position];
        if (!token.quoted && token.text == "left") {
            return Rotation::Left;
        }
        if (!token.quoted && token.text == "right") {
            return Rotation::Right;
        }
        throw LineError{"rotate: expected left or right, got " + shown(token)};
    }

    std::string string(std::size_t position) const
    {
        const Token& token = tokens_[position];
        if (!token.quoted) {
            throw LineError{name_ + ": expected a string in double quotes, got " + shown(token)};
        }
        return token.text;
    }

    std::vector<Token> tokens_;
    std::string name_;
};

// The line that starts at offset, without its end (LF, or CR LF); next is where the line after
// it starts (past the end of the text after the last line).
std::string_view lineAt(std::string_view text, std::size_t offset, std::size_t& next)
{
    std::size_t end = text.find('\n', offset);
    if (end == std::string_view::npos) {
        end = text.size();
    }
    next = end + 1;
    std::string_view line = text.substr(offset, end - offset);
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

// The command on a line, or nullopt for a blank line or a comment; raises LineError.
std::optional<ScriptCommand> commandOn(std::string_view line)
{
    std::vector<Token> tokens = tokenize(line);
    if (tokens.empty()) {
        return std::nullopt;
    }
    return CommandReader(std::move(tokens)).read();
}

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

struct Closer
{
    int fd;
    ~Closer()
    {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

LaunchArgumentError cannotRead(const std::string& path, const std::string& reason)
{
    return LaunchArgumentError(path + ": cannot read the script: " + reason);
}

} // namespace

// Takes the text as it comes, in pieces, and checks each line as soon as it is whole, so that a
// mistake is reported without reading what follows it.
class Script::Parser
{
public:
    Parser(const std::string& fileName, std::size_t expectedSize) : fileName_(fileName)
    {
        text_.reserve(expectedSize);
    }

    void feed(std::string_view piece)
    {
        text_.append(piece);
        check(false);
    }

    Script finish()
    {
        check(true);
        Script script;
        script.fileName_ = fileName_;
        script.start_ = start_;
        script.text_ = std::make_shared<const std::string>(std::move(text_));
        return script;
    }

private:
    void check(bool atEnd)
    {
        if (!started_) {
            if (!atEnd && text_.size() < byteOrderMark.size()) {
                return;
            }
            started_ = true;
            start_ = checked_ = std::string_view(text_).starts_with(byteOrderMark) ? byteOrderMark.size() : 0;
        }
        std::string_view text = text_;
        while (checked_ < text.size()) {
            const bool whole = text.find('\n', checked_) != std::string_view::npos;
            if (!whole && !atEnd) {
                // A CR may still come before the line's end.
                if (text.size() - checked_ > maxLineLength + 1) {
                    fail(line_ + 1,
                         "line too long (the limit is " + std::to_string(maxLineLength) + " bytes)");
                }
                return;
            }
            std::size_t next = 0;
            std::string_view line = lineAt(text, checked_, next);
            ++line_;
            if (line.size() > maxLineLength) {
                fail(line_, "line too long (the limit is " + std::to_string(maxLineLength) + " bytes)");
            }
            try {
                commandOn(line);
            } catch (const LineError& error) {
                fail(line_, error.what);
            }
            checked_ = next;
        }
    }

    [[noreturn]] void fail(std::size_t line, const std::string& what) const
    {
        throw LaunchArgumentError(fileName_ + ":" + std::to_string(line) + ": " + what);
    }

    const std::string& fileName_;
    std::string text_;
    bool started_ = false;
    std::size_t start_ = 0;
    std::size_t checked_ = 0;
    std::size_t line_ = 0;
};

Script Script::read(const std::string& path)
{
    const bool standardInput = path == "-";
    const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw cannotRead(path, std::strerror(errno));
    }
    Closer closer{standardInput ? -1 : fd};
    return readFrom(fd, path);
}

std::optional<Script> Script::readIfRegularFile(const std::string& path)
{
    if (path == "-") {
        return std::nullopt;
    }
    // Not waiting in the open: a FIFO would wait there for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        throw cannotRead(path, std::strerror(errno));
    }
    Closer closer{fd};
    struct stat status
    {
    };
    if (::fstat(fd, &status) == 0 && !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return readFrom(fd, path);
}

Script Script::readFrom(int fd, const std::string& path)
{
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0) {
        throw cannotRead(path, std::strerror(errno));
    }
    if (S_ISDIR(status.st_mode)) {
        throw cannotRead(path, "it is a directory");
    }
    std::size_t bytes = 0;
    try {
        // A file says its size, so its text takes no more than that; a pipe's grows as it comes.
        constexpr std::size_t largestReserve = std::size_t{1} << 30;
        Parser parser(path,
                      S_ISREG(status.st_mode) ? std::min<std::size_t>(status.st_size, largestReserve) : 0);
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                throw cannotRead(path, std::strerror(errno));
            }
            if (n == 0) {
                return parser.finish();
            }
            bytes += static_cast<std::size_t>(n);
            parser.feed({buffer, static_cast<std::size_t>(n)});
        }
    } catch (const std::bad_alloc&) {
        throw cannotRead(path, "out of memory after " + std::to_string(bytes) + " bytes");
    }
}

Script Script::parse(std::string_view text, const std::string& fileName)
{
    Parser parser(fileName, text.size());
    parser.feed(text);
    return parser.finish();
}

Script::Reader::Reader(const Script& script) : text_(script.text_), offset_(script.start_) {}

std::optional<ScriptCommand> Script::Reader::next()
{
    if (!text_) {
        return std::nullopt;
    }
    while (offset_ < text_->size()) {
        std::string_view line = lineAt(*text_, offset_, offset_);
        ++line_;
        // Each line was checked when the script was read, so this reads it the same way again.
        if (std::optional<ScriptCommand> command = commandOn(line)) {
            command->line = line_;
            return command;
        }
    }
    return std::nullopt;
}

std::vector<ScriptCommand> Script::commands() const
{
    std::vector<ScriptCommand> all;
    Reader reader(*this);
    while (std::optional<ScriptCommand> command = reader.next()) {
        all.push_back(std::move(*command));
    }
    return all;
}

} // namespace Device
