#pragma once

#include "device/Canvas.h"

#include <functional>
#include <string>
#include <vector>

namespace UIKit {

// A modal alert: a title, a message and one cancel button whose handler runs on dismissal.
class UIAlertController
{
public:
    static constexpr double width = 270;

    UIAlertController(std::string title, std::string message);

    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    // The cancel action; "OK" and no handler until set.
    void setCancelAction(std::string title, std::function<void()> handler);
    const std::string& cancelTitle() const { return cancelTitle_; }
    const std::function<void()>& cancelHandler() const { return cancelHandler_; }

    // To assistive technology the alert is a modal container: what is behind it is out of reach
    // while it is shown; its title and message are read, and its button can be pressed.
    bool accessibilityViewIsModal() const { return true; }

    // Where the alert sits centred over the screen, and its cancel button.
    Device::Rect frame(Device::Rect screen, const Device::TextMetrics& metrics) const;
    Device::Rect cancelButtonFrame(Device::Rect screen, const Device::TextMetrics& metrics) const;
    // The rows of its title and of its message's lines, across its width.
    Device::Rect titleFrame(Device::Rect screen, const Device::TextMetrics& metrics) const;
    Device::Rect messageFrame(Device::Rect screen, const Device::TextMetrics& metrics) const;
    // The dimmed page and the alert box, its button with the focus ring, in screen coordinates.
    void draw(Device::Canvas& canvas, Device::Rect screen) const;

    // The message broken into lines that fit the alert's width.
    std::vector<std::string> messageLines(const Device::TextMetrics& metrics) const;

private:
    // The alert's parts as one layout, so that the message is broken into lines once for all.
    struct Layout
    {
        std::vector<std::string> lines;
        Device::Rect box;
        Device::Rect title;
        Device::Rect message;
        Device::Rect cancel;
    };
    Layout layout(Device::Rect screen, const Device::TextMetrics& metrics) const;

    std::string title_;
    std::string message_;
    std::string cancelTitle_ = "OK";
    std::function<void()> cancelHandler_;
};

} // namespace UIKit
