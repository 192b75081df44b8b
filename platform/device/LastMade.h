#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Device {

// What was last made from a text (its caret placement, its visual line), kept so that the many
// questions one key press or one frame asks of a long text make it once. Key: the text and
// whatever else went into it (a font's size, as text).
template <class Made> class LastMade
{
public:
    template <class Make> const Made& get(std::string_view utf8, std::string_view also, Make make) const
    {
        if (!made_ || text_ != utf8 || also_ != also) {
            made_.reset();
            made_.emplace(make());
            text_.assign(utf8);
            also_.assign(also);
        }
        return *made_;
    }

private:
    mutable std::string text_;
    mutable std::string also_;
    mutable std::optional<Made> made_;
};

} // namespace Device
