/*
 * Builds the native view tree of a page. loadView walks the elements from the page's content down,
 * makes one renderer for each through rendererFor, and moves each native view into the view of its
 * parent. Layout is driven by events: LayoutRequested marks the root view as needing layout, and
 * the root's layout handler then lays the page out over the root's bounds.
 */
#include "forms/renderers/PageRenderer.h"

#include "core/InvalidOperationError.h"
#include "core/TypeName.h"
#include "forms/ContentPage.h"
#include "forms/renderers/ButtonRenderer.h"
#include "forms/renderers/EntryRenderer.h"
#include "forms/renderers/LabelRenderer.h"
#include "forms/renderers/LayoutRenderer.h"
#include "forms/renderers/SliderRenderer.h"
#include "uikit/Palette.h"

#include <utility>

namespace Forms {

namespace {

// The casts also match subclasses and the first match wins. An element of no listed kind throws,
// which ends loadView before it reaches setView.
std::unique_ptr<ViewRenderer> rendererFor(VisualElement& element)
{
    if (auto* label = dynamic_cast<Label*>(&element)) {
        return std::make_unique<LabelRenderer>(*label);
    }
    if (auto* entry = dynamic_cast<Entry*>(&element)) {
        return std::make_unique<EntryRenderer>(*entry);
    }
    if (auto* slider = dynamic_cast<Slider*>(&element)) {
        return std::make_unique<SliderRenderer>(*slider);
    }
    if (auto* button = dynamic_cast<Button*>(&element)) {
        return std::make_unique<ButtonRenderer>(*button);
    }
    if (auto* layout = dynamic_cast<StackLayout*>(&element)) {
        return std::make_unique<LayoutRenderer>(*layout);
    }
    throw Platform::InvalidOperationError("no renderer for a " + Platform::typeName(typeid(element)));
}

} // namespace

PageRenderer::PageRenderer(Page& page) : page_(page)
{
    page_.SetNativeController(this);
}

PageRenderer::~PageRenderer()
{
    page_.SetNativeController(nullptr);
    page_.LayoutRequested.Unsubscribe(layoutRequested_);
}

Platform::Ptr<ViewRenderer> PageRenderer::RendererOf(const VisualElement& element) const
{
    for (const auto& renderer : renderers_) {
        if (&renderer->Element() == &element) {
            return renderer.get();
        }
    }
    return nullptr;
}

void PageRenderer::loadView()
{
    auto root = std::make_unique<UIKit::UIView>();
    root->setBackgroundColor(UIKit::Palette::white);
    root->setLayoutHandler([this](UIKit::UIView& view) { page_.Layout(view.bounds()); });
    // Taken before root is moved into setView; the view keeps its address, so the subscription and
    // the walk below can go on using the pointer.
    UIKit::UIView* rootView = root.get();
    layoutRequested_ = page_.LayoutRequested.Subscribe(
        [rootView](Platform::Ptr<Platform::Object>, const EventArgs&) { rootView->setNeedsLayout(); });

    // Iterative, so a deep tree built in code cannot exhaust the stack.
    std::vector<std::pair<VisualElement*, UIKit::UIView*>> pending;
    if (auto* contentPage = dynamic_cast<ContentPage*>(&page_); contentPage && contentPage->Content()) {
        pending.emplace_back(contentPage->Content().get(), rootView);
    }
    while (!pending.empty()) {
        auto [element, parentView] = pending.back();
        pending.pop_back();
        auto renderer = rendererFor(*element);
        UIKit::UIView& view = parentView->addSubview(renderer->TakeNativeView());
        auto children = renderer->Children();
        // Pushed in reverse because the last one pushed is popped first: children A, B, C go on as
        // C, B, A, so A's view is added first and siblings keep their order.
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            pending.emplace_back(*child, &view);
        }
        renderers_.push_back(std::move(renderer));
    }
    setView(std::move(root));
}

} // namespace Forms
