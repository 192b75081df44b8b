#pragma once

#include "uikit/UIView.h"

#include <memory>

namespace UIKit {

// Owns a view, made on first use by loadView(). Once the controller is a window's root, the
// window holds the view in its hierarchy and the controller refers to it.
class UIViewController
{
public:
    UIViewController() = default;
    virtual ~UIViewController();
    UIViewController(const UIViewController&) = delete;
    UIViewController& operator=(const UIViewController&) = delete;

    UIView& view();
    bool isViewLoaded() const { return view_ != nullptr; }
    // Before the view is loaded or while it is not in a window; otherwise the invalid-operation
    // error. Null raises the missing-argument error.
    void setView(std::unique_ptr<UIView> view);

protected:
    // Makes the view; a white, empty one by default. Overrides call setView().
    virtual void loadView();

private:
    friend class UIWindow;
    // For the window, which then owns the view.
    std::unique_ptr<UIView> takeView();
    void returnView(std::unique_ptr<UIView> view);

    std::unique_ptr<UIView> ownedView_;
    UIView* view_ = nullptr;
};

} // namespace UIKit
