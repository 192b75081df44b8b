#pragma once

#include <cstdio>
#include <string>

namespace Device {

// A file written beside the one it replaces, which takes its place only once it is complete, so
// that a reader never sees half of it and a failed write leaves the old one as it was. A path that
// is there and is no regular file (a device, a FIFO, a folder, a link to one) is refused; a link to
// a file replaces the file, keeping its permissions.
class ReplacingFile
{
public:
    // Raises the invalid-operation error, naming the path and why, when it cannot be written.
    explicit ReplacingFile(const std::string& path);
    // Removes what was written unless commit() took its place.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Where the content goes, until commit().
    std::FILE* stream() const { return file_; }
    // Puts the written file in the path's place; raises the invalid-operation error, naming the
    // path and `error` (a writer's own failure) or the system's reason, when it cannot.
    void commit(std::string error = {});

private:
    std::string path_;
    // Before target_, which is found with it.
    int mode_ = -1;
    std::string target_;
    std::string temporary_;
    std::FILE* file_ = nullptr;
};

} // namespace Device
