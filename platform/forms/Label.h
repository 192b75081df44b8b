#pragma once

#include "forms/VisualElement.h"

#include <optional>
#include <string>

namespace Forms {

// Read-only text.
class Label : public VisualElement
{
public:
    static const Property<Label, std::optional<std::string>> TextProperty;
    static const PropertyList& PropertyDescriptors();

    const std::optional<std::string>& Text() const { return text_; }
    // A new text may need another size, so it asks for layout again.
    void SetText(std::optional<std::string> text);

private:
    std::optional<std::string> text_ = TextProperty.Default();
};

} // namespace Forms
