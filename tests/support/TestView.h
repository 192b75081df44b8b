#pragma once

#include "device/ExposedView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TestSupport {

// A view of the recording scene: what it exposes is set by the test.
class TestView : public Device::ExposedView
{
public:
    // A slider's thumb, as UIKit's: its centre runs along the frame inset by the radius.
    static constexpr double thumbRadius = 14;

    TestView(Device::ViewKind kind, Device::Rect frame, std::string text = {});

    TestView& add(std::unique_ptr<TestView> child);
    const std::vector<std::unique_ptr<TestView>>& children() const { return children_; }

    Device::ViewKind kind() const override { return kind_; }
    std::string text() const override { return text_; }
    std::string placeholder() const override { return placeholder_; }
    double value() const override { return value_; }
    double minimumValue() const override { return minimum_; }
    double maximumValue() const override { return maximum_; }
    Device::Point pointForValue(double value) const override;
    // The value a touch at this point gives a slider, clamped into its range.
    double valueAt(Device::Point point) const;
    bool isFocused() const override { return focused_; }
    std::string selectedText() const override { return selected_; }
    Device::Rect frameOnScreen() const override { return frame_; }
    bool isHittable() const override { return true; }
    std::size_t subviewCount() const override { return children_.size(); }
    const ExposedView& subview(std::size_t index) const override { return *children_.at(index); }

    std::string text_;
    std::string placeholder_;
    double value_ = 0;
    double minimum_ = 0;
    double maximum_ = 1;
    bool focused_ = false;
    std::string selected_;
    // A button's action when tapped; a slider's after a drag moved it.
    std::function<void()> onTap;
    std::function<void()> onValueChanged;

private:
    Device::ViewKind kind_;
    Device::Rect frame_;
    std::vector<std::unique_ptr<TestView>> children_;
};

std::unique_ptr<TestView> view(Device::ViewKind kind, Device::Rect frame, std::string text = {});

} // namespace TestSupport
