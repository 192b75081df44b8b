#pragma once

#include <cstddef>
#include <string>

namespace Device {

// A file's bytes mapped read-only, its descriptor closed again at once: the pages are read as
// they are touched and are the page cache's, shared with every process that maps the file.
class MappedFile
{
public:
    MappedFile() = default;
    // Raises InvalidOperationError naming the file and the reason when it cannot be mapped (an
    // empty file included).
    explicit MappedFile(const std::string& path);
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const unsigned char* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

private:
    const unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace Device
