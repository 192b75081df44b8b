#pragma once

#include "device/Canvas.h"
#include "device/ExposedView.h"
#include "device/KeyPress.h"
#include "uikit/UIAccessibility.h"
#include "uikit/UIEditAction.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace UIKit {

class UIWindow;

// A rectangle of the screen that draws itself, lays out the views it owns and handles touches.
// Coordinates: frame in the superview's, bounds (origin 0,0) in the view's own.
class UIView : public Device::ExposedView
{
public:
    using LayoutHandler = std::function<void(UIView&)>;

    explicit UIView(Device::Rect frame = {});
    ~UIView() override;
    UIView(const UIView&) = delete;
    UIView& operator=(const UIView&) = delete;

    Device::Rect frame() const { return frame_; }
    // A new size also asks for layout.
    void setFrame(Device::Rect frame);
    Device::Rect bounds() const { return {{0, 0}, frame_.size}; }

    UIView* superview() const { return superview_; }
    const std::vector<std::unique_ptr<UIView>>& subviews() const { return subviews_; }
    // This view and those below it in depth-first order, each before its subviews, which are
    // looked into when visit returns true. Iterative, so a deep tree cannot exhaust the stack.
    void walk(const std::function<bool(UIView&)>& visit);
    // Takes ownership and returns the view added, typed as it was given. Null raises the
    // missing-argument error.
    template <class T> T& addSubview(std::unique_ptr<T> view)
    {
        T* added = view.get();
        adoptSubview(std::unique_ptr<UIView>(std::move(view)));
        return *added;
    }
    // Gives the view back to the caller (it keeps its own subviews); nullptr at the top.
    std::unique_ptr<UIView> removeFromSuperview();
    // The window at the top of this view's chain, if any.
    UIWindow* window() const;

    bool isHidden() const override { return hidden_; }
    void setHidden(bool hidden);
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    // Transparent (alpha 0) by default.
    Device::Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(Device::Color color);

    // Layout: setNeedsLayout marks the view; layoutIfNeeded lays out this view and its subtree
    // where marked. layoutSubviews runs the layout handler, if any; subclasses may override it.
    void setNeedsLayout() { needsLayout_ = true; }
    bool needsLayout() const { return needsLayout_; }
    void layoutIfNeeded();
    virtual void layoutSubviews();
    void setLayoutHandler(LayoutHandler handler);
    // The size the view would like within the given one; its current size by default.
    virtual Device::Size sizeThatFits(Device::Size size) const;

    // Asks the display to redraw the view's area on screen, when it is in the key window.
    void setNeedsDisplay() const;
    // The view's own content in bounds coordinates (the background is already filled).
    virtual void draw(Device::Canvas& canvas) const;
    // Background, draw(), then the visible subviews, each translated to and clipped by its frame.
    void drawHierarchy(Device::Canvas& canvas) const;

    // The deepest visible, interaction-enabled view containing the point (in this view's bounds).
    UIView* hitTest(Device::Point point);
    virtual bool pointInside(Device::Point point) const;
    // Between window coordinates and this view's bounds.
    Device::Point convertFromWindow(Device::Point point) const;
    Device::Point convertToWindow(Device::Point point) const;

    // Touches in window coordinates; the view the touch began in receives all of them.
    virtual void touchesBegan(Device::Point windowPoint);
    virtual void touchesMoved(Device::Point windowPoint);
    virtual void touchesEnded(Device::Point windowPoint);
    virtual void touchesCancelled();
    // The mouse wheel turned over the view by notches (up or right positive); true when the view
    // took it, false to leave it to the view around it.
    virtual bool wheelTurned(int) { return false; }

    // The first responder has the keyboard focus and gets the keys; only a view in a window can
    // become it. A view that takes text gets typed text as well.
    virtual bool canBecomeFirstResponder() const { return false; }
    // Whether a touch gives the view the focus, and when: the window makes it first responder as
    // the touch begins, or as it ends inside the view, before the view hears of that phase.
    enum class TouchFocus
    {
        Never,
        AtBegin,
        AtEndInside,
    };
    virtual TouchFocus touchFocus() const { return TouchFocus::Never; }
    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const;
    virtual bool takesText() const { return false; }
    virtual void insertText(std::string_view utf8);
    // An input method's text being composed, shown at the caret; empty ends it.
    virtual void setMarkedText(std::string_view) {}
    // Where on screen the caret is, for a view that edits text.
    virtual std::optional<Device::Rect> caretRectOnScreen() const { return std::nullopt; }
    virtual void keyPressed(Device::KeyPress press);
    // What the focus ring surrounds, in the view's bounds.
    virtual Device::Rect focusRingRect() const { return bounds(); }
    // The first responder hears when the app becomes or stops being active.
    virtual void applicationDidChangeActivity(bool) {}
    // A view that offers the edit menu (a secondary click, the Menu key) says which of its
    // commands can be done now, and does them; a view that offers none answers false to all.
    virtual bool offersEditMenu() const { return false; }
    virtual bool canPerformEditAction(UIEditAction) const { return false; }
    virtual void performEditAction(UIEditAction) {}

    // What assistive technology reads. An element is read as one (its subviews are not looked
    // into); a view that is none is looked through. Label, value and traits are what was set; the
    // frame is the view's on screen.
    bool isAccessibilityElement() const override { return accessibilityElement_; }
    void setIsAccessibilityElement(bool element) { accessibilityElement_ = element; }
    std::string accessibilityLabel() const override { return accessibilityLabel_; }
    void setAccessibilityLabel(std::string label) { accessibilityLabel_ = std::move(label); }
    std::string accessibilityValue() const override { return accessibilityValue_; }
    void setAccessibilityValue(std::string value) { accessibilityValue_ = std::move(value); }
    UIAccessibilityTraits accessibilityTraits() const override { return accessibilityTraits_; }
    void setAccessibilityTraits(UIAccessibilityTraits traits) { accessibilityTraits_ = traits; }
    // What assistive technology asks the view to do. Activate answers false where the view does
    // nothing of its own, and a tap at its centre then activates it, as a person's would; an
    // adjustable view steps its value up or down as a person's gesture does.
    virtual bool accessibilityActivate() { return false; }
    virtual void accessibilityIncrement() {}
    virtual void accessibilityDecrement() {}

    // What the device sees.
    Device::ViewKind kind() const override { return Device::ViewKind::Other; }
    std::string text() const override { return {}; }
    // The keys go to it: the window's focused view.
    bool isFocused() const override;
    Device::Rect frameOnScreen() const override;
    bool isHittable() const override;
    std::size_t subviewCount() const override { return subviews_.size(); }
    const Device::ExposedView& subview(std::size_t index) const override;

protected:
    // Called after the view gained or lost its place in a window's chain.
    virtual void didMoveToWindow() {}
    // Called when the first responder status changes.
    virtual void didBecomeFirstResponder() {}
    virtual void didResignFirstResponder() {}
    // Called after Tab or Shift+Tab made it the first responder.
    virtual void didFocusByTab() {}

private:
    // It tells a view that it became or resigned first responder.
    friend class UIWindow;

    void adoptSubview(std::unique_ptr<UIView> view);
    void notifyMovedToWindow();

    Device::Rect frame_;
    UIView* superview_ = nullptr;
    std::vector<std::unique_ptr<UIView>> subviews_;
    bool hidden_ = false;
    bool userInteractionEnabled_ = true;
    bool needsLayout_ = true;
    Device::Color backgroundColor_{0, 0, 0, 0};
    LayoutHandler layoutHandler_;
    bool accessibilityElement_ = false;
    std::string accessibilityLabel_;
    std::string accessibilityValue_;
    UIAccessibilityTraits accessibilityTraits_ = UIAccessibilityTraitNone;
};

} // namespace UIKit
