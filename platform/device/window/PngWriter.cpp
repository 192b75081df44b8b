#include "device/window/PngWriter.h"

#include "core/InvalidOperationError.h"
#include "device/ScriptFormat.h"

#include <SDL.h>
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace Device {

namespace {

Platform::InvalidOperationError failure(const std::string& path, const std::string& what)
{
    return Platform::InvalidOperationError(ScriptFormat::quoted(path) + ": " + what);
}

// The regular file the path names (through links), or the path itself when nothing is there yet;
// the permissions of what is there.
std::string writableTarget(const std::string& path, std::optional<mode_t>& mode)
{
    struct stat status
    {
    };
    if (::stat(path.c_str(), &status) != 0) {
        if (errno != ENOENT) {
            throw failure(path, std::strerror(errno));
        }
        if (::lstat(path.c_str(), &status) == 0) {
            throw failure(path, "is a link to nothing; nothing was written");
        }
        return path;
    }
    if (!S_ISREG(status.st_mode)) {
        throw failure(path, "is not a regular file; nothing was written");
    }
    mode = status.st_mode & 07777;
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), std::free);
    return resolved ? std::string(resolved.get()) : path;
}

} // namespace

void writePng(SDL_Surface& surface, const std::string& path)
{
    std::optional<mode_t> mode;
    const std::filesystem::path target = writableTarget(path, mode);
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgb(
        SDL_ConvertSurfaceFormat(&surface, SDL_PIXELFORMAT_RGB24, 0), SDL_FreeSurface);
    if (!rgb) {
        throw failure(path, std::string("cannot convert the pixels: ") + SDL_GetError());
    }

    // A name of its own beside the target, created new (never a file that is already there).
    std::filesystem::path temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = target;
        temporary.replace_filename("." + target.filename().string() + "." + std::to_string(::getpid()) + "." +
                                   std::to_string(attempt) + ".saving");
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            throw failure(path, "cannot create a file beside it: " + std::string(std::strerror(errno)));
        }
    }
    if (fd < 0) {
        throw failure(path, "cannot create a file beside it: " + std::string(std::strerror(EEXIST)));
    }
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        const std::string reason = std::strerror(errno);
        ::close(fd);
        ::unlink(temporary.c_str());
        throw failure(path, "cannot write: " + reason);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(rgb->w);
    image.height = static_cast<png_uint_32>(rgb->h);
    image.format = PNG_FORMAT_RGB;
    std::string error;
    if (!png_image_write_to_stdio(&image, file, 0, rgb->pixels, rgb->pitch, nullptr)) {
        error = image.message;
        png_image_free(&image);
    } else if (std::fflush(file) != 0 || ::fsync(fd) != 0 || (mode && ::fchmod(fd, *mode) != 0)) {
        error = std::strerror(errno);
    }
    if (std::fclose(file) != 0 && error.empty()) {
        error = std::strerror(errno);
    }
    if (error.empty() && ::rename(temporary.c_str(), target.c_str()) != 0) {
        error = std::strerror(errno);
    }
    if (!error.empty()) {
        ::unlink(temporary.c_str());
        throw failure(path, "cannot write: " + error);
    }
}

} // namespace Device
