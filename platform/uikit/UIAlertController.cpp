#include "uikit/UIAlertController.h"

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

bool isContinuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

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
    const double available = width - 2 * margin;
    auto fits = [&](std::string_view text) { return metrics.measure(text, messageFont).width <= available; };
    std::vector<std::string> lines;
    std::string_view rest = message_;
    while (true) {
        std::size_t newline = rest.find('\n');
        std::string_view paragraph = rest.substr(0, newline);
        std::string line;
        std::size_t start = 0;
        while (start <= paragraph.size()) {
            std::size_t space = paragraph.find(' ', start);
            std::string_view word =
                paragraph.substr(start, space == std::string_view::npos ? space : space - start);
            std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
            if (fits(candidate) || line.empty()) {
                line = std::move(candidate);
            } else {
                lines.push_back(std::move(line));
                line = std::string(word);
            }
            // A word wider than the alert breaks between characters.
            while (!fits(line)) {
                std::size_t first = 1;
                while (first < line.size() && isContinuation(line[first])) {
                    ++first;
                }
                std::size_t cut = line.size();
                while (cut > first && !fits(std::string_view(line).substr(0, cut))) {
                    do {
                        --cut;
                    } while (cut > first && isContinuation(line[cut]));
                }
                lines.push_back(line.substr(0, cut));
                line.erase(0, cut);
            }
            if (space == std::string_view::npos) {
                break;
            }
            start = space + 1;
        }
        lines.push_back(std::move(line));
        if (newline == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(newline + 1);
    }
    return lines;
}

Device::Rect UIAlertController::frame(Device::Rect screen, const Device::TextMetrics& metrics) const
{
    double messageHeight = message_.empty() ? 0
                                            : static_cast<double>(messageLines(metrics).size()) *
                                                  metrics.lineHeight(messageFont);
    double height =
        topMargin + metrics.lineHeight(titleFont) + titleGap + messageHeight + topMargin + buttonHeight;
    return {
        {screen.minX() + (screen.size.width - width) / 2, screen.minY() + (screen.size.height - height) / 2},
        {width, height}};
}

Device::Rect UIAlertController::cancelButtonFrame(Device::Rect screen,
                                                  const Device::TextMetrics& metrics) const
{
    Device::Rect box = frame(screen, metrics);
    return {{box.minX(), box.maxY() - buttonHeight}, {width, buttonHeight}};
}

void UIAlertController::draw(Device::Canvas& canvas, Device::Rect screen) const
{
    const Device::TextMetrics& metrics = canvas.metrics();
    canvas.fillRect(screen, Palette::dimming);
    Device::Rect box = frame(screen, metrics);
    canvas.fillRoundedRect(box, cornerRadius, Palette::alertBackground);

    double y = box.minY() + topMargin;
    canvas.drawText(title_, {centredX(metrics, title_, titleFont, box), y}, titleFont, Palette::text);
    y += metrics.lineHeight(titleFont) + titleGap;
    if (!message_.empty()) {
        for (const std::string& line : messageLines(metrics)) {
            canvas.drawText(line, {centredX(metrics, line, messageFont, box), y}, messageFont, Palette::text);
            y += metrics.lineHeight(messageFont);
        }
    }

    Device::Rect button = cancelButtonFrame(screen, metrics);
    canvas.fillRect({button.origin, {width, hairline}}, Palette::separator);
    double textTop = button.minY() + (buttonHeight - metrics.lineHeight(buttonFont)) / 2;
    canvas.drawText(cancelTitle_, {centredX(metrics, cancelTitle_, buttonFont, button), textTop}, buttonFont,
                    Palette::tint);
    // Its one button has the keyboard focus while it is shown.
    canvas.drawFocusRing({{button.minX() + focusInset, button.minY() + focusInset},
                          {button.size.width - 2 * focusInset, button.size.height - 2 * focusInset}},
                         cornerRadius - focusInset, Palette::focusRing);
}

} // namespace UIKit
