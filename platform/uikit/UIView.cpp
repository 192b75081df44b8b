/*
 * Keeps a tree of views in which a parent owns its children and each child points back through
 * superview_, and runs layout, drawing, hit testing, touches and focus over it. Frames are in the
 * parent's coordinates, so going down or up the tree shifts a point by one origin per level.
 * Changes are only marked at first: needsLayout_ waits for layoutIfNeeded, and setNeedsDisplay
 * reports a rectangle to the main screen. The window is found by climbing to the root, and it, not
 * the view, holds the first responder.
 */
#include "uikit/UIView.h"

#include "core/InvalidOperationError.h"
#include "core/MissingArgumentError.h"
#include "uikit/UIScreen.h"
#include "uikit/UIWindow.h"

#include <algorithm>

namespace UIKit {

UIView::UIView(Device::Rect frame) : frame_(frame) {}

UIView::~UIView() = default;

void UIView::setFrame(Device::Rect frame)
{
    if (frame == frame_) {
        return;
    }
    // A mere move needs no layout, since subviews are placed relative to this view.
    if (frame.size != frame_.size) {
        needsLayout_ = true;
    }
    // Where it was and where it goes.
    setNeedsDisplay();
    // setNeedsDisplay reads frame_, so the assignment must sit between the two calls: for a move
    // from x 10 to x 50 the first reports the area at 10, the second the one at 50.
    frame_ = frame;
    setNeedsDisplay();
}

void UIView::adoptSubview(std::unique_ptr<UIView> view)
{
    if (!view) {
        throw Platform::MissingArgumentError("UIView::addSubview: the view to add is missing");
    }
    // Set before the notification below, so that window() already finds the new root from within
    // didMoveToWindow.
    view->superview_ = this;
    subviews_.push_back(std::move(view));
    subviews_.back()->notifyMovedToWindow();
    needsLayout_ = true;
    setNeedsDisplay();
}

// Hands ownership to the caller, so dropping the result destroys the view; a view without a
// superview yields null.
std::unique_ptr<UIView> UIView::removeFromSuperview()
{
    if (superview_ == nullptr) {
        return nullptr;
    }
    // Must run while superview_ is still set, because window() climbs through it.
    if (UIWindow* owner = window()) {
        owner->forget(*this);
    }
    auto& siblings = superview_->subviews_;
    auto found =
        std::find_if(siblings.begin(), siblings.end(), [this](const auto& v) { return v.get() == this; });
    // Taken out of its slot before the erase, which would otherwise destroy this object in the
    // middle of its own method.
    std::unique_ptr<UIView> self = std::move(*found);
    siblings.erase(found);
    superview_->needsLayout_ = true;
    superview_->setNeedsDisplay();
    superview_ = nullptr;
    notifyMovedToWindow();
    return self;
}

void UIView::notifyMovedToWindow()
{
    didMoveToWindow();
    for (const auto& subview : subviews_) {
        subview->notifyMovedToWindow();
    }
}

UIWindow* UIView::window() const
{
    const UIView* top = this;
    while (top->superview_ != nullptr) {
        top = top->superview_;
    }
    return dynamic_cast<UIWindow*>(const_cast<UIView*>(top));
}

void UIView::setHidden(bool hidden)
{
    if (hidden != hidden_) {
        hidden_ = hidden;
        setNeedsDisplay();
    }
}

void UIView::setBackgroundColor(Device::Color color)
{
    backgroundColor_ = color;
    setNeedsDisplay();
}

// Visits parents before children with an explicit stack; returning false skips that view's subtree
// only. Children are pushed last to first, so for A and B the stack pops A, then all below A, then
// B. The stack holds raw pointers, so visit must not destroy a view still waiting there.
void UIView::walk(const std::function<bool(UIView&)>& visit)
{
    std::vector<UIView*> pending{this};
    while (!pending.empty()) {
        UIView* view = pending.back();
        pending.pop_back();
        if (!visit(*view)) {
            continue;
        }
        for (auto it = view->subviews_.rbegin(); it != view->subviews_.rend(); ++it) {
            pending.push_back(it->get());
        }
    }
}

void UIView::layoutIfNeeded()
{
    if (needsLayout_) {
        // Cleared first, so that a request made during layoutSubviews stays set for the next pass.
        needsLayout_ = false;
        layoutSubviews();
    }
    // By index: a layout may add or remove subviews.
    for (std::size_t i = 0; i < subviews_.size(); ++i) {
        // Reached even when this view needed no layout, as a subview's request does not mark its
        // ancestors.
        subviews_[i]->layoutIfNeeded();
    }
}

void UIView::layoutSubviews()
{
    if (layoutHandler_) {
        layoutHandler_(*this);
    }
}

void UIView::setLayoutHandler(LayoutHandler handler)
{
    layoutHandler_ = std::move(handler);
    needsLayout_ = true;
}

Device::Size UIView::sizeThatFits(Device::Size) const
{
    return frame_.size;
}

void UIView::setNeedsDisplay() const
{
    // Its frame on screen, when it is in the key window, the one on screen.
    Device::Point origin{};
    const UIView* top = this;
    // The root's own origin is added too: a window at y 20, a panel at 30 and a view at 5 give 55.
    // hidden_ is not consulted, so a view just hidden still reports the area it leaves.
    for (;; top = top->superview_) {
        origin.x += top->frame_.origin.x;
        origin.y += top->frame_.origin.y;
        if (top->superview_ == nullptr) {
            break;
        }
    }
    if (top == UIWindow::keyWindow()) {
        UIScreen::mainScreen().setNeedsDisplay({origin, frame_.size});
    }
}

void UIView::draw(Device::Canvas&) const {}

void UIView::drawHierarchy(Device::Canvas& canvas) const
{
    if (hidden_) {
        return;
    }
    canvas.save();
    canvas.translate(frame_.origin.x, frame_.origin.y);
    // Clipped after the translation, in the view's own coordinates; this confines subviews to
    // their parent until restore undoes both for the next sibling.
    canvas.clip(bounds());
    if (backgroundColor_.alpha != 0) {
        canvas.fillRect(bounds(), backgroundColor_);
    }
    draw(canvas);
    for (const auto& subview : subviews_) {
        subview->drawHierarchy(canvas);
    }
    canvas.restore();
}

// Takes the point in this view's own coordinates. A view that refuses it shuts out its whole
// subtree, so by default a subview cannot be hit where it sticks out of its parent.
UIView* UIView::hitTest(Device::Point point)
{
    if (hidden_ || !userInteractionEnabled_ || !pointInside(point)) {
        return nullptr;
    }
    // The last drawn is on top.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        Device::Rect frame = (*it)->frame_;
        // A point at (15, 12) becomes (5, 2) for a subview whose origin is (10, 10).
        if (UIView* hit = (*it)->hitTest({point.x - frame.origin.x, point.y - frame.origin.y})) {
            return hit;
        }
    }
    return this;
}

bool UIView::pointInside(Device::Point point) const
{
    return bounds().contains(point);
}

Device::Point UIView::convertFromWindow(Device::Point point) const
{
    // Top down, the same order a hit test walks, so that both agree to the last bit.
    std::vector<const UIView*> chain;
    for (const UIView* view = this; view->superview_ != nullptr; view = view->superview_) {
        chain.push_back(view);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        point.x -= (*it)->frame_.origin.x;
        point.y -= (*it)->frame_.origin.y;
    }
    return point;
}

// Stops short of the root, whose origin is not added; the result is relative to the window, not
// the screen.
Device::Point UIView::convertToWindow(Device::Point point) const
{
    for (const UIView* view = this; view->superview_ != nullptr; view = view->superview_) {
        point.x += view->frame_.origin.x;
        point.y += view->frame_.origin.y;
    }
    return point;
}

// By default touches climb the superviews until an override takes them, and end unhandled at the
// root. The point stays in window coordinates all the way, so no level converts it.
void UIView::touchesBegan(Device::Point windowPoint)
{
    if (superview_ != nullptr) {
        superview_->touchesBegan(windowPoint);
    }
}

void UIView::touchesMoved(Device::Point windowPoint)
{
    if (superview_ != nullptr) {
        superview_->touchesMoved(windowPoint);
    }
}

void UIView::touchesEnded(Device::Point windowPoint)
{
    if (superview_ != nullptr) {
        superview_->touchesEnded(windowPoint);
    }
}

void UIView::touchesCancelled()
{
    if (superview_ != nullptr) {
        superview_->touchesCancelled();
    }
}

bool UIView::becomeFirstResponder()
{
    UIWindow* owner = window();
    if (!canBecomeFirstResponder() || owner == nullptr) {
        return false;
    }
    owner->setFirstResponder(this);
    return true;
}

bool UIView::resignFirstResponder()
{
    UIWindow* owner = window();
    // Checked so that resigning never takes the focus from another view; the answer is true either
    // way.
    if (owner != nullptr && owner->firstResponder() == this) {
        owner->setFirstResponder(nullptr);
    }
    return true;
}

bool UIView::isFirstResponder() const
{
    UIWindow* owner = window();
    return owner != nullptr && owner->firstResponder() == this;
}

bool UIView::isFocused() const
{
    UIWindow* owner = window();
    return owner != nullptr && owner->focusedView() == this;
}

void UIView::insertText(std::string_view) {}

void UIView::keyPressed(Device::KeyPress) {}

Device::Rect UIView::frameOnScreen() const
{
    const UIView* top = this;
    while (top->superview_ != nullptr) {
        top = top->superview_;
    }
    Device::Point origin = convertToWindow({0, 0});
    // convertToWindow leaves out the root's origin, so it is added here.
    return {{origin.x + top->frame_.origin.x, origin.y + top->frame_.origin.y}, frame_.size};
}

// Looks at flags up the whole chain, not at geometry: a view that is covered or clipped away still
// counts as hittable.
bool UIView::isHittable() const
{
    for (const UIView* view = this; view != nullptr; view = view->superview_) {
        if (view->hidden_ || !view->userInteractionEnabled_) {
            return false;
        }
    }
    return window() != nullptr;
}

const Device::ExposedView& UIView::subview(std::size_t index) const
{
    if (index >= subviews_.size()) {
        throw Platform::InvalidOperationError("UIView::subview: index " + std::to_string(index) +
                                              " is beyond the " + std::to_string(subviews_.size()) +
                                              " subviews");
    }
    return *subviews_[index];
}

} // namespace UIKit
