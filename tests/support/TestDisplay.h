#pragma once

#include "device/ApproximateTextMetrics.h"
#include "device/Display.h"
#include "uikit/UIScreen.h"

#include <stdexcept>
#include <vector>

namespace TestSupport {

// A display that counts redraw requests, keeps the areas they name and a clipboard; the main screen uses it
// while alive.
class TestDisplay : public Device::Display
{
public:
    TestDisplay() { UIKit::UIScreen::mainScreen().setDisplay(this); }
    ~TestDisplay() override { UIKit::UIScreen::mainScreen().setDisplay(nullptr); }

    std::string name() const override { return "test"; }
    void attach(Device::Scene&) override {}
    void detach() override {}
    void setNeedsDisplay() override { ++redrawRequests; }
    void setNeedsDisplay(Device::Rect area) override
    {
        ++redrawRequests;
        areas.push_back(area);
    }
    Platform::RunLoopWaiter* waiter() override { return nullptr; }
    void screenshot(const std::string&) override { throw std::logic_error("no pixels"); }
    const Device::TextMetrics& textMetrics() const override { return metrics_; }
    std::string clipboard() const override { return clipboard_; }
    void setClipboard(const std::string& text) override { clipboard_ = text; }
    void compositionTaken() override { ++compositionsTaken; }

    int redrawRequests = 0;
    int compositionsTaken = 0;
    // The areas said to need display, in order.
    std::vector<Device::Rect> areas;

private:
    Device::ApproximateTextMetrics metrics_;
    std::string clipboard_;
};

} // namespace TestSupport
