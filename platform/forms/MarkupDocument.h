#pragma once

#include "forms/Element.h"
#include "forms/MarkupHandler.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Forms {

// The markup that belongs to a page class, with the page's methods that it may name as handlers.
struct MarkupDocument
{
    // The file name that errors give ("PageOne.xaml").
    std::string file;
    std::string_view text;
    std::vector<MarkupHandler> handlers;
    // The page class's name, and whether an element is one (the handlers are its methods).
    std::string pageClass;
    std::function<bool(const Element&)> isPage;
    // Keeps text alive for a document that was not compiled in.
    std::shared_ptr<const std::string> ownedText;

    // The same page class and handlers with another text, which the document keeps.
    MarkupDocument WithText(std::string otherFile, std::string_view otherText) const
    {
        MarkupDocument document = *this;
        document.file = std::move(otherFile);
        document.ownedText = std::make_shared<const std::string>(otherText);
        document.text = *document.ownedText;
        return document;
    }

    template <class T>
    static MarkupDocument For(std::string file, std::string_view text, std::vector<MarkupHandler> handlers)
    {
        return {std::move(file),
                text,
                std::move(handlers),
                Platform::typeName<T>(),
                [](const Element& element) { return dynamic_cast<const T*>(&element) != nullptr; },
                nullptr};
    }
};

} // namespace Forms
