#pragma once

#include "device/Scene.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace DeviceTest {

// A view of the fake scene: what it exposes is set by the test.
class FakeView : public Device::ExposedView
{
public:
    FakeView(Device::ViewKind kind, Device::Rect frame, std::string text = {});

    FakeView& add(std::unique_ptr<FakeView> child);

    Device::ViewKind kind() const override { return kind_; }
    std::string text() const override { return text_; }
    std::string placeholder() const override { return placeholder_; }
    double value() const override { return value_; }
    double minimumValue() const override { return minimum_; }
    double maximumValue() const override { return maximum_; }
    // Left to right along the frame, inset by the thumb's radius, through its vertical centre.
    static constexpr double thumbRadius = 10;
    Device::Point pointForValue(double value) const override;
    double valueAt(Device::Point point) const;
    Device::Rect frameOnScreen() const override { return frame_; }
    bool isHittable() const override { return true; }
    std::size_t subviewCount() const override { return children_.size(); }
    const ExposedView& subview(std::size_t index) const override { return *children_.at(index); }

    std::string text_;
    std::string placeholder_;
    double value_ = 0;
    double minimum_ = 0;
    double maximum_ = 1;
    // A button's action, run when a touch ends inside it.
    std::function<void()> onTap;

private:
    friend class FakeScene;
    Device::ViewKind kind_;
    Device::Rect frame_;
    std::vector<std::unique_ptr<FakeView>> children_;
};

// The app as a small fixture: it records every touch, text and lifecycle request in order, and
// behaves enough like the app for scripts to observe effects (buttons act, entries take focus and
// text, sliders follow a drag, the front alert swallows touches outside its cancel button).
// Terminate stops the main run loop, as the application does.
class FakeScene : public Device::Scene
{
public:
    FakeScene();

    const Device::ExposedView* rootView() const override { return root_.get(); }
    std::vector<Device::ExposedAlert> alerts() const override { return alerts_; }
    void draw(Device::Canvas&) const override {}
    void touchBegan(Device::Point point) override;
    void touchMoved(Device::Point point) override;
    void touchEnded(Device::Point point) override;
    void touchCancelled() override;
    void textInput(std::string_view utf8) override;
    void keyPressed(Device::Key key) override;
    void lifecycle(Device::LifecycleRequest request) override;

    FakeView& root() { return *root_; }
    // Shows an alert (the first one added is in front), with its cancel button at cancelFrame.
    void addAlert(std::string title, std::string message, std::string cancel);
    void removeRoot() { root_.reset(); }

    // "began X,Y", "moved X,Y", "ended X,Y", "cancelled", "text TEXT", "lifecycle NAME".
    std::vector<std::string> events;

    static constexpr Device::Rect cancelFrame{{100, 400}, {175, 44}};

private:
    FakeView* viewAt(Device::Point point);
    void record(const char* what, Device::Point point);

    std::unique_ptr<FakeView> root_;
    std::vector<Device::ExposedAlert> alerts_;
    FakeView* dragged_ = nullptr;
    FakeView* focused_ = nullptr;
};

std::unique_ptr<FakeView> view(Device::ViewKind kind, Device::Rect frame, std::string text = {});

} // namespace DeviceTest
