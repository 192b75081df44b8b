#pragma once

#include <filesystem>
#include <string>

namespace TestSupport {

// A new, empty folder under the system's temporary folder, removed with all it holds when this
// goes: each test its own, since ctest runs the tests in parallel processes.
class TempFolder
{
public:
    // Named PREFIX-XXXXXX; a folder that cannot be made raises std::runtime_error saying why.
    explicit TempFolder(const std::string& prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace TestSupport
