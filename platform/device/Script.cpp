#include "device/Script.h"

#include "device/LaunchArgumentError.h"
#include "device/ScriptFormat.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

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
    return token.quoted ? "the string " + ScriptFormat::quoted(token.text) : ScriptFormat::quoted(token.text);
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
                char escaped = line[i++];
                switch (escaped) {
                case '"':
                case '\\':
                    token.text += escaped;
                    break;
                case 'n':
                    token.text += '\n';
                    break;
                default:
                    throw LineError{std::string("unknown escape \\") + escaped +
                                    " in a string (known: \\\" \\\\ \\n)"};
                }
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
            command = withView(Verb::Tap, ViewKind::Button, "tap button[N]");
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
        } else if (name_ == "expect") {
            command = expectation();
        } else if (name_ == "screenshot") {
            requireCount(1, "screenshot FILE.png");
            command.verb = Verb::Screenshot;
            if (tokens_[1].text.empty()) {
                throw LineError{"screenshot: the file name is empty"};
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

    ScriptCommand expectation()
    {
        std::optional<double> within = waitingTime();
        if (tokens_.size() < 2) {
            throw LineError{"usage: expect label[N] \"TEXT\" | entry[N] \"TEXT\" | alert \"TITLE\" "
                            "\"MESSAGE\" \"CANCEL\" | no-alert [within SECONDS]"};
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
        return seconds;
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
            throw LineError{"expect: expected label[N], entry[N], alert or no-alert, got " + shown(what)};
        }
        return command;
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

// Reads one line without its end; false at the end of input. A line longer than the limit is
// refused as soon as the limit is passed, without reading the rest.
bool readLine(std::streambuf& input, std::string& line, bool& tooLong)
{
    line.clear();
    tooLong = false;
    bool any = false;
    for (int c = input.sbumpc(); c != std::char_traits<char>::eof(); c = input.sbumpc()) {
        any = true;
        if (c == '\n') {
            break;
        }
        if (line.size() == Script::maxLineLength) {
            tooLong = true;
            return true;
        }
        line.push_back(static_cast<char>(c));
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return any;
}

} // namespace

Script Script::read(const std::string& path)
{
    if (path == "-") {
        return parse(std::cin, "-");
    }
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
        throw LaunchArgumentError(path + ": cannot read the script: it is a directory");
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw LaunchArgumentError(path + ": cannot read the script: " + std::strerror(errno));
    }
    Script script = parse(file, path);
    if (file.bad()) {
        throw LaunchArgumentError(path + ": cannot read the script: " + std::strerror(errno));
    }
    return script;
}

Script Script::parse(std::string_view text, const std::string& fileName)
{
    std::istringstream input{std::string(text)};
    return parse(input, fileName);
}

Script Script::parse(std::istream& input, const std::string& fileName)
{
    Script script;
    script.fileName_ = fileName;
    std::string line;
    bool tooLong = false;
    std::streambuf* buffer = input.rdbuf();
    for (std::size_t number = 1; buffer != nullptr && readLine(*buffer, line, tooLong); ++number) {
        auto fail = [&](const std::string& what) {
            throw LaunchArgumentError(fileName + ":" + std::to_string(number) + ": " + what);
        };
        if (tooLong) {
            fail("line too long (the limit is " + std::to_string(maxLineLength) + " bytes)");
        }
        try {
            std::vector<Token> tokens = tokenize(line);
            if (tokens.empty()) {
                continue;
            }
            ScriptCommand command = CommandReader(std::move(tokens)).read();
            command.line = number;
            script.commands_.push_back(std::move(command));
        } catch (const LineError& error) {
            fail(error.what);
        }
    }
    return script;
}

} // namespace Device
