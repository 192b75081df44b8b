#pragma once

#include "device/ApproximateTextMetrics.h"
#include "device/Display.h"
#include "uikit/UIScreen.h"

#include <stdexcept>

namespace TestSupport {

// A display that counts redraw requests and keeps a clipboard; the main screen uses it while alive.
class TestDisplay : public Device::Display
{
public:
    TestDisplay() { UIKit::UIScreen::mainScreen().setDisplay(this); }
    ~TestDisplay() override { UIKit::UIScreen::mainScreen().setDisplay(nullptr); }

    std::string name() const override { return "test"; }
    void attach(Device::Scene&) override {}
    void detach() override {}
    void setNeedsDisplay() override { ++redrawRequests; }
    Platform::RunLoopWaiter* waiter() override { return nullptr; }
    void screenshot(const std::string&) override { throw std::logic_error("no pixels"); }
    const Device::TextMetrics& textMetrics() const override { return metrics_; }
    std::string clipboard() const override { return clipboard_; }
    void setClipboard(const std::string& text) override { clipboard_ = text; }

    int redrawRequests = 0;

private:
    Device::ApproximateTextMetrics metrics_;
    std::string clipboard_;
};

} // namespace TestSupport
