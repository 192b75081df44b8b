#pragma once

#include "forms/Page.h"
#include "forms/renderers/ViewRenderer.h"
#include "uikit/UIViewController.h"

#include <memory>
#include <vector>

namespace Forms {

// The view controller that shows a page: its view holds the native views of the page's
// elements, one renderer each, and its layout lays the page out over the view's bounds.
// It owns the renderers; the window (through this controller) owns the native views.
class PageRenderer : public UIKit::UIViewController
{
public:
    explicit PageRenderer(Page& page);
    ~PageRenderer() override;

    Page& Element() const { return page_; }
    // The renderer of an element of the page once the view is loaded; missing otherwise.
    Platform::Ptr<ViewRenderer> RendererOf(const VisualElement& element) const;

protected:
    void loadView() override;

private:
    Page& page_;
    std::vector<std::unique_ptr<ViewRenderer>> renderers_;
    Event<EventArgs>::Subscription layoutRequested_ = 0;
};

} // namespace Forms
