/*
 * Maps a regular file into memory for reading and unmaps it when its owner goes. Ownership moves
 * with the object, and a null data_ marks one that has nothing to unmap.
 */
#include "device/window/MappedFile.h"

#include "core/InvalidOperationError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Device {

MappedFile::MappedFile(const std::string& path)
{
    const auto fail = [&](const char* why) {
        throw Platform::InvalidOperationError("cannot map " + path + ": " + why);
    };
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        fail(std::strerror(errno));
    }
    struct stat status = {};
    // Stays so for an empty file or a directory, where mmap is not tried and error remains 0; the
    // message below then tells the two apart.
    void* mapped = MAP_FAILED;
    int error = 0;
    if (fstat(descriptor, &status) != 0) {
        error = errno;
    } else if (S_ISREG(status.st_mode) && status.st_size > 0) {
        mapped =
            mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_PRIVATE, descriptor, 0);
        // Saved before close, which may change errno.
        error = errno;
    }
    ::close(descriptor);
    if (mapped == MAP_FAILED) {
        fail(error != 0                ? std::strerror(error)
             : S_ISREG(status.st_mode) ? "it is empty"
                                       : "it is not a file");
    }
    data_ = static_cast<const unsigned char*>(mapped);
    size_ = static_cast<std::size_t>(status.st_size);
}

MappedFile::~MappedFile()
{
    if (data_) {
        munmap(const_cast<unsigned char*>(data_), size_);
    }
}

// The source is left null and empty, so one object alone unmaps the pages.
MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0))
{
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept
{
    if (this != &other) {
        // Takes the old mapping and unmaps it on leaving the block. Without the check above,
        // assigning an object to itself would lose its mapping here.
        MappedFile gone(std::move(*this));
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

} // namespace Device
