#pragma once

#include "device/Canvas.h"
#include "uikit/UIEditAction.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace UIKit {

// The edit menu of a text view: Cut, Copy, Paste, Delete and Select All, each enabled as its
// target can do it when the menu opens. It opens with nothing highlighted; moving the highlight
// skips the items that are not enabled and wraps around, so that keys can only ever choose one
// that is. It lies by the point it opened at (the click, or the caret), kept inside the screen.
class UIEditMenu
{
public:
    struct Item
    {
        UIEditAction action;
        std::string title;
        bool enabled = false;
    };

    // The items in their order, enabled where canPerform answers true; anchor in the window's
    // coordinates. A missing canPerform raises the missing-argument error.
    UIEditMenu(const std::function<bool(UIEditAction)>& canPerform, Device::Point anchor);

    const std::vector<Item>& items() const { return items_; }
    std::optional<std::size_t> highlighted() const { return highlighted_; }
    // The enabled item after (or before) the highlighted one, round and round; from none the
    // first (or the last). Nothing changes when no item is enabled.
    void highlightNext();
    void highlightPrevious();
    // The first (or the last) enabled item.
    void highlightFirst();
    void highlightLast();
    // The item at the index, when it is enabled and not highlighted already; true when it is now.
    bool highlight(std::size_t index);
    // The action of the highlighted item, which is always enabled; nullopt with none highlighted.
    std::optional<UIEditAction> highlightedAction() const;
    // The action of the item at the index when it is enabled, else nullopt.
    std::optional<UIEditAction> actionAt(std::size_t index) const;

    // Its box, below and to the right of the anchor, moved to the other side of the anchor where
    // that would leave the screen and clamped into it; each item a row of the box.
    Device::Rect frame(Device::Rect screen, const Device::TextMetrics& metrics) const;
    Device::Rect itemFrame(std::size_t index, Device::Rect screen, const Device::TextMetrics& metrics) const;
    // The item under the point, or nullopt off the items.
    std::optional<std::size_t> itemAt(Device::Point point, Device::Rect screen,
                                      const Device::TextMetrics& metrics) const;
    // The box, its items (the highlighted one in the tint, those not enabled dimmed).
    void draw(Device::Canvas& canvas, Device::Rect screen) const;

private:
    // The next enabled index from `from` (exclusive) by step, wrapping; nullopt when none is.
    std::optional<std::size_t> enabledFrom(std::size_t from, int step) const;
    double itemHeight(const Device::TextMetrics& metrics) const;

    std::vector<Item> items_;
    std::optional<std::size_t> highlighted_;
    Device::Point anchor_;
};

} // namespace UIKit
