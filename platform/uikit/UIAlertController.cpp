/*
 * Lays out and paints an alert with a title, a wrapped message and one button. Both draw() and the
 * frame accessors go through layout(), so for the same screen and metrics the rectangles reported
 * are those painted. Nothing is cached: each call measures and wraps the message afresh, and a
 * changed screen or font metric takes effect at once. layout() calls messageLines() for the lines,
 * whose number sets the height of the box.
 */
#include "uikit/UIAlertController.h"

#include "core/TextBoundaries.h"
#include "uikit/Palette.h"

#include <algorithm>

namespace UIKit {

namespace {
constexpr double margin = 16;
constexpr double topMargin = 20;
constexpr double titleGap = 4;
constexpr double buttonHeight = 44;
constexpr double cornerRadius = 13;
constexpr double hairline = 0.5;
// The focus ring lies inside the button, clear of the alert's rounded corners.
constexpr double focusInset = 6;
constexpr Device::Font titleFont{17, Device::FontWeight::Bold};
constexpr Device::Font messageFont{13, Device::FontWeight::Regular};
constexpr Device::Font buttonFont{17, Device::FontWeight::Regular};

// Half the room left over goes before the text: in a box at x 20 and 200 wide, text 100 wide
// starts at 70. Text wider than the box starts left of it, which matters for the title and
// caption, as they are not wrapped.
double centredX(const Device::TextMetrics& metrics, std::string_view text, Device::Font font,
                Device::Rect box)
{
    return box.minX() + (box.size.width - metrics.measure(text, font).width) / 2;
}
} // namespace

UIAlertController::UIAlertController(std::string title, std::string message)
    : title_(std::move(title)), message_(std::move(message))
{
}

void UIAlertController::setCancelAction(std::string title, std::function<void()> handler)
{
    cancelTitle_ = std::move(title);
    cancelHandler_ = std::move(handler);
}

std::vector<std::string> UIAlertController::messageLines(const Device::TextMetrics& metrics) const
{
    using Platform::TextBoundaries;
    const double available = width - 2 * margin;
    // Spaces at a line's end take no room: the line is measured and kept without them.
    auto trimmed = [](std::string_view text) {
        while (!text.empty() && text.back() == ' ') {
            text.remove_suffix(1);
        }
        return text;
    };
    auto fits = [&](std::string_view text) {
        return metrics.measure(trimmed(text), messageFont).width <= available;
    };
    std::vector<std::string> lines;
    // Lines end at the break opportunities that ICU finds (after spaces, between ideographs, ...);
    // a piece wider than the alert on its own breaks between characters.
    auto wrap = [&](std::string_view paragraph) {
        // The first break is the paragraph's start, so next begins at 1; it is the first break not
        // yet passed by a finished line.
        const std::vector<std::size_t> breaks = TextBoundaries::of(TextBoundaries::Unit::Line, paragraph);
        std::size_t start = 0;
        std::size_t next = 1;
        while (next < breaks.size()) {
            std::size_t end = start;
            // Takes as many pieces as fit, measuring the line whole each time instead of adding up
            // widths.
            while (next < breaks.size() && fits(paragraph.substr(start, breaks[next] - start))) {
                end = breaks[next++];
            }
            // Not even the first piece fits on a line of its own, so it is cut between characters.
            // What remains of it starts the next line and may be joined there by the pieces that
            // follow.
            if (end == start) {
                const std::string_view piece = paragraph.substr(start, breaks[next] - start);
                const std::vector<std::size_t> characters =
                    TextBoundaries::of(TextBoundaries::Unit::Character, piece);
                // At least one character is taken, however wide, or start would never advance and
                // the loop would not end.
                std::size_t cut = characters[1];
                for (std::size_t i = 2; i < characters.size() && fits(piece.substr(0, characters[i])); ++i) {
                    cut = characters[i];
                }
                end = start + cut;
                // A piece that is one overwide character is used up by the cut. Without this step
                // the next pass would look for characters in an empty piece.
                if (end == breaks[next]) {
                    ++next;
                }
            }
            lines.emplace_back(trimmed(paragraph.substr(start, end - start)));
            start = end;
        }
    };
    std::string_view rest = message_;
    while (true) {
        // Each newline ends a paragraph and empty ones keep their line: "a\n\nb" gives three
        // lines, and a newline at the end adds an empty last one.
        const std::size_t newline = rest.find('\n');
        const std::string_view paragraph = rest.substr(0, newline);
        if (paragraph.empty() || fits(paragraph)) {
            // One line: ICU's line-break rules (a third of a megabyte once loaded) would find no break.
            lines.emplace_back(trimmed(paragraph));
        } else {
            wrap(paragraph);
        }
        if (newline == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(newline + 1);
    }
    return lines;
}

UIAlertController::Layout UIAlertController::layout(Device::Rect screen,
                                                    const Device::TextMetrics& metrics) const
{
    Layout parts;
    // An empty message would otherwise come back as one empty line and add its height to the box.
    if (!message_.empty()) {
        parts.lines = messageLines(metrics);
    }
    const double titleHeight = metrics.lineHeight(titleFont);
    const double messageHeight = static_cast<double>(parts.lines.size()) * metrics.lineHeight(messageFont);
    // The fixed parts come to 88, so a title line of 20 and three message lines of 16 make 156.
    // The gap below the title stays even without a message.
    const double height = topMargin + titleHeight + titleGap + messageHeight + topMargin + buttonHeight;
    parts.box = {
        {screen.minX() + (screen.size.width - width) / 2, screen.minY() + (screen.size.height - height) / 2},
        {width, height}};
    parts.title = {{parts.box.minX(), parts.box.minY() + topMargin}, {width, titleHeight}};
    parts.message = {{parts.title.minX(), parts.title.maxY() + titleGap}, {width, messageHeight}};
    // Measured up from the bottom of the box, which leaves the second top margin between message
    // and button.
    parts.cancel = {{parts.box.minX(), parts.box.maxY() - buttonHeight}, {width, buttonHeight}};
    return parts;
}

Device::Rect UIAlertController::frame(Device::Rect screen, const Device::TextMetrics& metrics) const
{
    return layout(screen, metrics).box;
}

Device::Rect UIAlertController::cancelButtonFrame(Device::Rect screen,
                                                  const Device::TextMetrics& metrics) const
{
    return layout(screen, metrics).cancel;
}

Device::Rect UIAlertController::titleFrame(Device::Rect screen, const Device::TextMetrics& metrics) const
{
    return layout(screen, metrics).title;
}

Device::Rect UIAlertController::messageFrame(Device::Rect screen, const Device::TextMetrics& metrics) const
{
    return layout(screen, metrics).message;
}

void UIAlertController::draw(Device::Canvas& canvas, Device::Rect screen) const
{
    const Device::TextMetrics& metrics = canvas.metrics();
    // Painted back to front: the dimming covers the whole screen first, so the box and its text
    // stay at full strength above it.
    canvas.fillRect(screen, Palette::dimming);
    const Layout parts = layout(screen, metrics);
    const Device::Rect& box = parts.box;
    canvas.fillRoundedRect(box, cornerRadius, Palette::alertBackground);

    canvas.drawText(title_, {centredX(metrics, title_, titleFont, box), parts.title.minY()}, titleFont,
                    Palette::text);
    double y = parts.message.minY();
    for (const std::string& line : parts.lines) {
        canvas.drawText(line, {centredX(metrics, line, messageFont, box), y}, messageFont, Palette::text);
        y += metrics.lineHeight(messageFont);
    }

    const Device::Rect& button = parts.cancel;
    // The separator lies within the button's top edge, so it adds nothing to the height.
    canvas.fillRect({button.origin, {width, hairline}}, Palette::separator);
    double textTop = button.minY() + (buttonHeight - metrics.lineHeight(buttonFont)) / 2;
    const Device::Point caption{centredX(metrics, cancelTitle_, buttonFont, button), textTop};
    canvas.drawText(cancelTitle_, caption, buttonFont, Palette::tint);
    // Its one button has the keyboard focus while it is shown.
    canvas.drawFocusRing({{button.minX() + focusInset, button.minY() + focusInset},
                          {button.size.width - 2 * focusInset, button.size.height - 2 * focusInset}},
                         cornerRadius - focusInset, Palette::focusRing);
    // The marked point is the left end of the caption at half its line height, which is always 22
    // below the button's top.
    canvas.markFocus({caption.x, textTop + metrics.lineHeight(buttonFont) / 2});
}

} // namespace UIKit
