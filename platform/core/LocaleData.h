#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct UResourceBundle;

namespace Platform {

// A locale's data as ICU's services read it, from ICU's common library alone: each value from the
// first locale up the fallback chain that has it (a locale's explicit parent, or else its name
// without the last part, up to root; an alias stands for the locale it names).
class LocaleData
{
public:
    // `name` is a base name such as "de_CH" ("" or "root" for the root locale).
    explicit LocaleData(const std::string& name);
    ~LocaleData();
    LocaleData(LocaleData&&) noexcept;
    LocaleData& operator=(LocaleData&&) noexcept;

    // The string at the path of keys, or at `index` of the array there, in UTF-8; CLDR's marker for
    // "inherit this" counts as missing.
    std::optional<std::string> find(const std::vector<const char*>& path,
                                    std::optional<int> index = std::nullopt) const;

private:
    struct Close
    {
        void operator()(UResourceBundle* bundle) const;
    };
    std::vector<std::unique_ptr<UResourceBundle, Close>> chain_;
};

} // namespace Platform
