/*
 * Makes a view the first time it is asked for and passes its ownership back and forth with a
 * window. view_ keeps pointing at the view throughout, while ownedView_ is empty as long as the
 * window holds it; setView reads that pair to refuse a replacement.
 */
#include "uikit/UIViewController.h"

#include "core/InvalidOperationError.h"
#include "core/MissingArgumentError.h"
#include "uikit/Palette.h"

namespace UIKit {

UIViewController::~UIViewController() = default;

UIView& UIViewController::view()
{
    if (view_ == nullptr) {
        loadView();
        if (view_ == nullptr) {
            throw Platform::InvalidOperationError("UIViewController::loadView made no view");
        }
    }
    return *view_;
}

void UIViewController::setView(std::unique_ptr<UIView> view)
{
    if (!view) {
        throw Platform::MissingArgumentError("UIViewController::setView: the view is missing");
    }
    if (view_ != nullptr && !ownedView_) {
        throw Platform::InvalidOperationError("UIViewController::setView: the view is in a window");
    }
    ownedView_ = std::move(view);
    view_ = ownedView_.get();
}

void UIViewController::loadView()
{
    auto view = std::make_unique<UIView>();
    view->setBackgroundColor(Palette::white);
    setView(std::move(view));
}

std::unique_ptr<UIView> UIViewController::takeView()
{
    // Loads the view if need be; the move below empties ownedView_ but leaves view_ set.
    view();
    return std::move(ownedView_);
}

void UIViewController::returnView(std::unique_ptr<UIView> view)
{
    ownedView_ = std::move(view);
}

} // namespace UIKit
