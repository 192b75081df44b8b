#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Forms {

// An application's saved string properties. The file is read only when a property is first
// used, and written only when something changed since the last save: atomically, through one
// temporary of a fixed name in the same folder (".NAME.saving", reused by the next save if a
// killed process left it), then a rename.
class ApplicationProperties
{
public:
    explicit ApplicationProperties(std::filesystem::path file);

    std::optional<std::string> Get(std::string_view key);
    void Set(const std::string& key, std::string value);
    bool Remove(std::string_view key);
    std::size_t Count();

    const std::filesystem::path& File() const { return file_; }
    bool IsLoaded() const { return loaded_; }
    bool HasUnsavedChanges() const { return changed_; }

    // Writes the file when there are unsaved changes. A failed write is logged and returns false;
    // the file saved before stays as it was and the changes are kept for the next save.
    bool SaveIfChanged();

    // $XDG_DATA_HOME/NAME, or ~/.local/share/NAME when that is not set.
    static std::filesystem::path DefaultFolder(std::string_view applicationName);

private:
    void LoadOnce();
    void Save();

    std::filesystem::path file_;
    std::map<std::string, std::string, std::less<>> values_;
    bool loaded_ = false;
    bool changed_ = false;
};

} // namespace Forms
