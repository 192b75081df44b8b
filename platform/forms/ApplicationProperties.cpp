/*
 * Keeps string properties in a sorted map that is filled from a text file on first use and written
 * back as a whole. Get, Set, Remove and Count load first, and a real change sets the flag that
 * SaveIfChanged looks at. Save takes a lock on the folder, writes and flushes a temporary, then
 * renames it over the file, so a reader finds either the old contents or the new. Failures inside
 * Save travel as exceptions up to SaveIfChanged, which logs them and leaves the flag set.
 */
#include "forms/ApplicationProperties.h"

#include "core/Log.h"
#include "core/QuotedText.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <pwd.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace Forms {

namespace {

// One property a line, "key<TAB>value", with backslash escapes so any text survives.
std::string escaped(std::string_view text)
{
    // Tabs and line ends inside the text become two visible characters, so the first raw tab of a
    // line is the separator and a raw newline ends the property.
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Reverses escaped(): a backslash followed by t gives a tab. A backslash at the end, or before any
// other character than the four known ones, makes the whole text invalid (nullopt) instead of
// being guessed at.
std::optional<std::string> unescaped(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) {
            return std::nullopt;
        }
        switch (text[i]) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

// Reads errno, so it must be called before anything else that may change it.
std::runtime_error systemError(const std::string& what, const std::filesystem::path& path)
{
    return std::runtime_error(what + " " + Platform::QuotedText::quoted(path.string()) + ": " +
                              std::strerror(errno));
}

// Missing folders are made private to the user, as the base-directory convention asks.
void makeFolders(const std::filesystem::path& folder)
{
    // Grows the path part by part: for /home/u/.local it tries /, /home, /home/u and
    // /home/u/.local. Folders that exist answer EEXIST and are passed over.
    std::filesystem::path partial;
    for (const auto& part : folder) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) != 0) {
            struct stat existing
            {
            };
            // stat follows symbolic links, so a link to a folder counts as a folder. Anything else
            // in the way is reported as ENOTDIR, since "File exists" would not tell what is wrong.
            if (errno != EEXIST || (::stat(partial.c_str(), &existing) == 0 && !S_ISDIR(existing.st_mode))) {
                errno = errno == EEXIST ? ENOTDIR : errno;
                throw systemError("cannot create the folder", partial);
            }
        }
    }
}

void writeAll(int fd, std::string_view data, const std::filesystem::path& path)
{
    // One write may take only part of the data; what it took is dropped from the front and the
    // rest is tried again. An interrupted call is repeated.
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            throw systemError("cannot write", path);
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
}

// How long a save waits for another process's save into the same folder.
constexpr std::chrono::milliseconds lockPause{20};
constexpr int lockTries = 100;

} // namespace

ApplicationProperties::ApplicationProperties(std::filesystem::path file) : file_(std::move(file)) {}

std::optional<std::string> ApplicationProperties::Get(std::string_view key)
{
    LoadOnce();
    auto found = values_.find(key);
    return found == values_.end() ? std::nullopt : std::optional<std::string>(found->second);
}

void ApplicationProperties::Set(const std::string& key, std::string value)
{
    LoadOnce();
    // The value is copied here, not moved, because it is still needed for the comparison below.
    // Setting an equal value leaves the file unwritten.
    auto [at, inserted] = values_.try_emplace(key, value);
    if (inserted || at->second != value) {
        at->second = std::move(value);
        changed_ = true;
    }
}

bool ApplicationProperties::Remove(std::string_view key)
{
    LoadOnce();
    auto found = values_.find(key);
    if (found == values_.end()) {
        return false;
    }
    values_.erase(found);
    changed_ = true;
    return true;
}

std::size_t ApplicationProperties::Count()
{
    LoadOnce();
    return values_.size();
}

void ApplicationProperties::LoadOnce()
{
    if (loaded_) {
        return;
    }
    // Set before the file is opened, so a missing or unreadable file is tried once and not again
    // at each access.
    loaded_ = true;
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        // No file yet is the normal first run, and leaves the map empty without a message.
        if (errno != ENOENT) {
            Platform::Log::error("Forms: cannot read the application properties " +
                                 Platform::QuotedText::quoted(file_.string()) + ": " + std::strerror(errno));
        }
        return;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Splits at the first tab. A line without one, an empty line included, is skipped with a
        // warning, and the lines after it are still read.
        auto tab = line.find('\t');
        auto key = tab == std::string::npos ? std::nullopt : unescaped(std::string_view(line).substr(0, tab));
        auto value =
            tab == std::string::npos ? std::nullopt : unescaped(std::string_view(line).substr(tab + 1));
        if (!key || !value) {
            Platform::Log::warning("Forms: " + Platform::QuotedText::quoted(file_.string()) + ":" +
                                   std::to_string(number) + ": not a property line; skipped");
            continue;
        }
        // When a key occurs twice, the later line wins.
        values_.insert_or_assign(std::move(*key), std::move(*value));
    }
}

bool ApplicationProperties::SaveIfChanged()
{
    if (!changed_) {
        return true;
    }
    try {
        Save();
        // Reached only when Save did not throw; otherwise the changes stay marked for the next
        // call.
        changed_ = false;
        return true;
    } catch (const std::exception& error) {
        Platform::Log::error(std::string("Forms: the application properties were not saved: ") +
                             error.what());
        return false;
    }
}

void ApplicationProperties::Save()
{
    std::string contents;
    for (const auto& [key, value] : values_) {
        contents += escaped(key) + '\t' + escaped(value) + '\n';
    }
    std::filesystem::path folder = file_.parent_path();
    makeFolders(folder);
    // Held until the folder is closed: two processes saving into one folder take turns, so the
    // one temporary below is never written by both.
    int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        throw systemError("cannot open the folder", folder);
    }
    // A saver stopped while it holds the lock must not hold every other one up for ever: after a
    // while this save gives up, and its changes wait for the next one.
    int tries = 0;
    // Asks without blocking, so that the wait can be bounded: 100 tries with 20 ms between them
    // come to about 2 s.
    while (::flock(folderFd, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || ++tries == lockTries) {
            ::close(folderFd);
            throw std::runtime_error("another process has been saving into " +
                                     Platform::QuotedText::quoted(folder.string()) + " for " +
                                     std::to_string(lockTries * lockPause.count() / 1000) + " s");
        }
        std::this_thread::sleep_for(lockPause);
    }
    // A fixed name, so that a save killed before its rename leaves a temporary the next save
    // reuses; temporaries never pile up. Created 0600: only the user reads the saved properties.
    std::filesystem::path temporary = folder / ".";
    // += appends without a path separator, so a file named "properties" gets the temporary
    // ".properties.saving" in the same folder. A rename is atomic only within one file system.
    temporary += file_.filename();
    temporary += ".saving";
    // O_TRUNC empties a leftover temporary, and O_NOFOLLOW makes the open fail if a symbolic link
    // has that name.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    try {
        if (fd < 0) {
            throw systemError("cannot create a temporary file", temporary);
        }
        writeAll(fd, contents, temporary);
        // The data must be on the disk before the rename; otherwise a crash could leave the new
        // name on an incomplete file.
        if (::fsync(fd) != 0) {
            throw systemError("cannot flush", temporary);
        }
        int closed = ::close(fd);
        // Cleared before the result is checked: the descriptor is not to be closed again by the
        // handler below, even when close reported an error.
        fd = -1;
        if (closed != 0) {
            throw systemError("cannot close", temporary);
        }
        if (::rename(temporary.c_str(), file_.c_str()) != 0) {
            throw systemError("cannot replace", file_);
        }
    } catch (...) {
        if (fd >= 0) {
            ::close(fd);
        }
        ::unlink(temporary.c_str());
        ::close(folderFd);
        throw;
    }
    // The rename itself reaches the disk only with the folder.
    ::fsync(folderFd);
    ::close(folderFd);
}

std::filesystem::path ApplicationProperties::DefaultFolder(std::string_view applicationName)
{
    std::filesystem::path base;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative path is ignored, as is an empty one. With HOME=/home/u and no XDG_DATA_HOME, the
    // application "notes" gets /home/u/.local/share/notes.
    if (dataHome != nullptr && dataHome[0] == '/') {
        base = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] == '\0') {
            // Without a usable HOME the user database is asked, and the root folder is the last
            // resort.
            const passwd* user = ::getpwuid(::getuid());
            home = user != nullptr ? user->pw_dir : "/";
        }
        base = std::filesystem::path(home) / ".local" / "share";
    }
    return base / std::string(applicationName);
}

} // namespace Forms
