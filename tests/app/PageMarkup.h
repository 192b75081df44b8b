#pragma once

#include "forms/Element.h"
#include "forms/MarkupDocument.h"

#include <string>
#include <string_view>
#include <vector>

// Swaps the markup that belongs to PageOne for a fixture (keeping the page's handlers), and puts
// the real one back afterwards.
class PageMarkup
{
public:
    explicit PageMarkup(std::string_view text);
    // No markup at all for the page.
    PageMarkup();
    // The page's own markup, noting each page that loads it.
    explicit PageMarkup(std::vector<const Forms::Element*>& loaded);
    ~PageMarkup();
    PageMarkup(const PageMarkup&) = delete;
    PageMarkup& operator=(const PageMarkup&) = delete;

    // PageOne's markup with body inside its layout.
    static std::string page(std::string_view body);

private:
    Forms::MarkupDocument original_;
};
