/*
 * Lists the standard editing commands as a popup menu, and handles its highlight, placement, hit
 * testing and drawing. The constructor settles which commands are enabled; the highlight methods
 * then move among those, and highlightedAction() gives the command to carry out. Nothing of the
 * layout is stored: frame() works it out from the anchor, screen and text metrics, and
 * itemFrame(), itemAt() and draw() build on it, so they agree only when given the same screen and
 * metrics.
 */
#include "uikit/UIEditMenu.h"

#include "core/MissingArgumentError.h"
#include "uikit/Palette.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

namespace UIKit {

namespace {
constexpr std::pair<UIEditAction, std::string_view> titles[] = {
    {UIEditAction::Cut, "Cut"},
    {UIEditAction::Copy, "Copy"},
    {UIEditAction::Paste, "Paste"},
    {UIEditAction::Delete, "Delete"},
    {UIEditAction::SelectAll, "Select All"},
};
constexpr Device::Font itemFont{15, Device::FontWeight::Regular};
constexpr double minimumWidth = 150;
// About this tall, in whole lines of its text, so that on a terminal each item takes whole rows.
constexpr double itemHeightGuide = 32;
constexpr double textInset = 16;
constexpr double cornerRadius = 8;
constexpr double border = 1;
// The highlight lies inside the box, clear of its rounded corners.
constexpr double highlightInset = 4;
} // namespace

UIEditMenu::UIEditMenu(const std::function<bool(UIEditAction)>& canPerform, Device::Point anchor)
    : anchor_(anchor)
{
    // An empty function would otherwise raise std::bad_function_call at the first item.
    if (!canPerform) {
        throw Platform::MissingArgumentError("UIEditMenu: the test of what can be done is missing");
    }
    // Commands that cannot be done are kept as disabled items, so the rows and their indexes are
    // the same in every menu.
    for (const auto& [action, title] : titles) {
        items_.push_back({action, std::string(title), canPerform(action)});
    }
}

// Steps from the given index, wrapping at both ends, and tries that index itself last; a sole
// enabled item therefore finds itself again. With five items, 4 stepping forward gives (4 + 1) % 5
// = 0, and 0 stepping back gives (0 + 5 - 1) % 5 = 4; adding count first keeps the unsigned index
// from going below zero.
std::optional<std::size_t> UIEditMenu::enabledFrom(std::size_t from, int step) const
{
    const std::size_t count = items_.size();
    std::size_t index = from;
    for (std::size_t tried = 0; tried < count; ++tried) {
        index = step > 0 ? (index + 1) % count : (index + count - 1) % count;
        if (items_[index].enabled) {
            return index;
        }
    }
    return std::nullopt;
}

void UIEditMenu::highlightNext()
{
    // With nothing highlighted the search starts at the last item, so its first candidate is the
    // first one.
    if (auto next = enabledFrom(highlighted_.value_or(items_.size() - 1), 1)) {
        highlighted_ = next;
    }
}

void UIEditMenu::highlightPrevious()
{
    if (auto previous = enabledFrom(highlighted_.value_or(0), -1)) {
        highlighted_ = previous;
    }
}

void UIEditMenu::highlightFirst()
{
    if (auto first = enabledFrom(items_.size() - 1, 1)) {
        highlighted_ = first;
    }
}

void UIEditMenu::highlightLast()
{
    if (auto last = enabledFrom(0, -1)) {
        highlighted_ = last;
    }
}

// Answers whether the highlight changed. A disabled item or an index out of range leaves the
// present highlight where it is.
bool UIEditMenu::highlight(std::size_t index)
{
    if (!actionAt(index) || highlighted_ == index) {
        return false;
    }
    highlighted_ = index;
    return true;
}

std::optional<UIEditAction> UIEditMenu::highlightedAction() const
{
    return highlighted_ ? actionAt(*highlighted_) : std::nullopt;
}

std::optional<UIEditAction> UIEditMenu::actionAt(std::size_t index) const
{
    if (index >= items_.size() || !items_[index].enabled) {
        return std::nullopt;
    }
    return items_[index].action;
}

double UIEditMenu::itemHeight(const Device::TextMetrics& metrics) const
{
    const double line = metrics.lineHeight(itemFont);
    // A line of 18 gives 32 / 18 = 1.78, rounded to 2 lines, so 36. A line of 80 would round to 0
    // lines; the lower bound keeps one.
    return line * std::max(1.0, std::round(itemHeightGuide / line));
}

Device::Rect UIEditMenu::frame(Device::Rect screen, const Device::TextMetrics& metrics) const
{
    double width = minimumWidth;
    for (const Item& item : items_) {
        width = std::max(width, metrics.measure(item.title, itemFont).width + 2 * textInset);
    }
    // In whole spaces of its text, so that on a terminal it takes whole cells.
    const double space = metrics.measure(" ", itemFont).width;
    // A width of 150 with spaces of 4 becomes 38 spaces, 152. The test avoids dividing by zero
    // when a space has no width.
    if (space > 0) {
        width = std::ceil(width / space) * space;
    }
    const double height = itemHeight(metrics) * static_cast<double>(items_.size());
    // On the other side of the anchor where this side has no room, as desktop menus open.
    double x = anchor_.x + width <= screen.maxX() ? anchor_.x : anchor_.x - width;
    double y = anchor_.y + height <= screen.maxY() ? anchor_.y : anchor_.y - height;
    // The far edge is applied first and the near edge last, so a menu larger than the screen
    // starts at the screen's left or top edge and runs over the other one.
    x = std::max(std::min(x, screen.maxX() - width), screen.minX());
    y = std::max(std::min(y, screen.maxY() - height), screen.minY());
    return {{x, y}, {width, height}};
}

Device::Rect UIEditMenu::itemFrame(std::size_t index, Device::Rect screen,
                                   const Device::TextMetrics& metrics) const
{
    const Device::Rect box = frame(screen, metrics);
    const double height = itemHeight(metrics);
    return {{box.minX(), box.minY() + height * static_cast<double>(index)}, {box.size.width, height}};
}

// Disabled items are found too; actionAt() is what refuses them.
std::optional<std::size_t> UIEditMenu::itemAt(Device::Point point, Device::Rect screen,
                                              const Device::TextMetrics& metrics) const
{
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (itemFrame(i, screen, metrics).contains(point)) {
            return i;
        }
    }
    return std::nullopt;
}

void UIEditMenu::draw(Device::Canvas& canvas, Device::Rect screen) const
{
    const Device::TextMetrics& metrics = canvas.metrics();
    const Device::Rect box = frame(screen, metrics);
    // A hairline of the separator's colour around the box, so that it stands off a white page (on a
    // terminal it reaches no cell beyond the box's own, which are whole).
    canvas.fillRoundedRect({{box.minX() - border, box.minY() - border},
                            {box.size.width + 2 * border, box.size.height + 2 * border}},
                           cornerRadius + border, Palette::separator);
    // Painted over the larger shape, leaving a rim 1 wide of it in view; the outer radius of 8 + 1
    // keeps the rim even round the corners.
    canvas.fillRoundedRect(box, cornerRadius, Palette::alertBackground);
    const double textHeight = metrics.lineHeight(itemFont);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Device::Rect row = itemFrame(i, screen, metrics);
        const bool lit = highlighted_ == i;
        if (lit) {
            canvas.fillRoundedRect({{row.minX() + highlightInset, row.minY()},
                                    {row.size.width - 2 * highlightInset, row.size.height}},
                                   cornerRadius - highlightInset, Palette::tint);
        }
        const Device::Color color = lit                 ? Palette::white
                                    : items_[i].enabled ? Palette::text
                                                        : Palette::placeholder;
        // The text is centred in its row: a row of 36 with a line of 18 leaves 9 above it.
        const Device::Point origin{row.minX() + textInset, row.minY() + (row.size.height - textHeight) / 2};
        canvas.drawText(items_[i].title, origin, itemFont, color);
        if (lit) {
            // A terminal's cursor, which its screen reader follows, stands on the highlighted item.
            canvas.markFocus({origin.x, origin.y + textHeight / 2});
        }
    }
}

} // namespace UIKit
