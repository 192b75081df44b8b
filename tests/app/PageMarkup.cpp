/*
 * Replaces, removes or wraps the markup registered for PageOne's type, which a page reads while it
 * is being built. Each constructor first copies the current registration into original_, and the
 * destructor registers that copy again. A PageMarkup must therefore exist before the page is
 * constructed, and nested ones must end in reverse order.
 */
#include "PageMarkup.h"

#include "PageOne.h"

#include "forms/MarkupRegistry.h"

namespace {

const Forms::MarkupDocument& pageOneMarkup()
{
    return *Forms::MarkupRegistry::Find(typeid(Tavrel::PageOne));
}

} // namespace

PageMarkup::PageMarkup(std::string_view text) : original_(pageOneMarkup())
{
    Forms::MarkupRegistry::Register(typeid(Tavrel::PageOne),
                                    original_.WithText("PageOne.fixture.xaml", text));
}

PageMarkup::PageMarkup() : original_(pageOneMarkup())
{
    Forms::MarkupRegistry::Remove(typeid(Tavrel::PageOne));
}

// The registered callback keeps a reference to loaded, so the vector must outlive this object.
PageMarkup::PageMarkup(std::vector<const Forms::Element*>& loaded) : original_(pageOneMarkup())
{
    Forms::MarkupDocument noting = original_;
    // The loader asks once per load whether the page it fills is the markup's.
    noting.isPage = [&loaded, isPage = original_.isPage](const Forms::Element& page) {
        loaded.push_back(&page);
        return isPage(page);
    };
    Forms::MarkupRegistry::Register(typeid(Tavrel::PageOne), noting);
}

PageMarkup::~PageMarkup()
{
    Forms::MarkupRegistry::Register(typeid(Tavrel::PageOne), original_);
}

std::string PageMarkup::page(std::string_view body)
{
    return std::string(
               R"(<ContentPage xmlns="urn:tavrelios:forms" xmlns:x="urn:tavrelios:markup" x:Class="Tavrel.PageOne">
  <StackLayout>
)") + std::string(body) +
           R"(
  </StackLayout>
</ContentPage>
)";
}
