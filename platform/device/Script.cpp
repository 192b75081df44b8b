#include "device/Script.h"

#include "device/LaunchArgumentError.h"
#include "device/ScriptLine.h"
#include "device/ScriptVerb.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace Device {

namespace {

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

// The command on a line, or nullopt for a blank line or a comment; raises ScriptLineError.
std::optional<ScriptCommand> commandOn(std::string_view line)
{
    ScriptLine words(line);
    if (words.isBlank()) {
        return std::nullopt;
    }
    return ScriptVerb::read(words);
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
            } catch (const ScriptLineError& error) {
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
