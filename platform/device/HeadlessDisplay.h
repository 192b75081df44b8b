#pragma once

#include "device/ApproximateTextMetrics.h"
#include "device/Display.h"

namespace Device {

// A display that shows nothing: for automation and tests. Input comes only from the script.
class HeadlessDisplay : public Display
{
public:
    std::string name() const override { return "headless"; }
    void attach(Scene&) override {}
    void detach() override {}
    void setNeedsDisplay() override {}
    Platform::RunLoopWaiter* waiter() override { return nullptr; }
    // Raises InvalidOperationError: there are no pixels to save.
    void screenshot(const std::string& path) override;
    const TextMetrics& textMetrics() const override { return metrics_; }
    std::string clipboard() const override { return clipboard_; }
    void setClipboard(const std::string& text) override { clipboard_ = text; }

private:
    ApproximateTextMetrics metrics_;
    std::string clipboard_;
};

} // namespace Device
