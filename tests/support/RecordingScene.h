#pragma once

#include "device/Scene.h"
#include "support/TestView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TestSupport {

// The app as a small fixture that records everything the device sends it, one line each:
//   began X,Y  moved X,Y  ended X,Y  cancelled  text TEXT  marked TEXT  key NAME  lifecycle NAME  rotate
//   left|right metrics changed
// (numbers and key names as scripts write them), and then what it did about it:
//   entry focused  button tapped  slider VALUE (two decimals)  alert dismissed
// It behaves enough like the app for the device to observe effects: a touch goes to the deepest
// view under it; an entry tapped takes the focus (drawn as a focus ring) and then text and
// Backspace; a slider follows a drag; a button tapped runs its action; the front alert swallows
// touches outside its cancel button, which dismisses it, as Return and Escape do. It is active until it
// resigns or goes to the background, and again once it becomes active or comes to the foreground; it takes
// input either way. Terminate stops the main run loop, as the application does.
class RecordingScene : public Device::Scene
{
public:
    static constexpr Device::Rect screen{{0, 0}, {375, 667}};
    // Where the front alert's cancel button is.
    static constexpr Device::Rect cancelFrame{{87, 380}, {200, 44}};

    RecordingScene();
    ~RecordingScene() override;

    const Device::ExposedView* rootView() const override { return root_.get(); }
    std::vector<Device::ExposedAlert> alerts() const override { return alerts_; }
    // The screen upright, or turned once rotate() was called an odd number of times.
    Device::Size screenSize() const override;
    // The test's drawing when it set one, else the views by kind and the front alert.
    void draw(Device::Canvas& canvas) const override;

    bool isActive() const override { return active_; }
    void touchBegan(Device::Point point, Device::Modifiers held = Device::Modifiers::None) override;
    void touchMoved(Device::Point point) override;
    void touchEnded(Device::Point point) override;
    void touchCancelled() override;
    void secondaryClick(Device::Point point) override { record("secondary", point); }
    void pointerMoved(Device::Point point) override { record("pointer", point); }
    void textInput(std::string_view utf8) override;
    void markedText(std::string_view utf8) override { record("marked " + std::string(utf8)); }
    void keyPressed(Device::KeyPress press) override;
    void lifecycle(Device::LifecycleRequest request) override;
    void textMetricsChanged() override { record("metrics changed"); }
    void rotate(Device::Rotation rotation) override;

    // A plain view over the screen, to which the test adds the page's views.
    TestView& root() { return *root_; }
    // Afterwards the scene has no window.
    void removeRoot()
    {
        pressed_ = focused_ = nullptr;
        root_.reset();
    }
    // The first alert added is in front.
    void addAlert(std::string title, std::string message, std::string cancel);

    const std::vector<std::string>& events() const { return events_; }
    void clearEvents() { events_.clear(); }
    // Called with each event as it is recorded.
    void setObserver(std::function<void(const std::string&)> observer) { observer_ = std::move(observer); }
    // Typing this text raises the invalid-operation error instead, to exercise the unhandled-error path.
    void setFailingText(std::string text) { failingText_ = std::move(text); }

    std::function<void(Device::Canvas&)> drawing;
    int draws() const { return draws_; }

private:
    void record(std::string event);
    void record(const char* touch, Device::Point point);
    TestView* viewAt(Device::Point point) const;
    void focus(TestView* view);
    void dismissAlert();
    void drawViews(Device::Canvas& canvas) const;

    std::unique_ptr<TestView> root_;
    std::vector<Device::ExposedAlert> alerts_;
    TestView* pressed_ = nullptr;
    TestView* focused_ = nullptr;
    std::string failingText_;
    bool active_ = true;
    std::vector<std::string> events_;
    std::function<void(const std::string&)> observer_;
    mutable int draws_ = 0;
    bool turned_ = false;
};

} // namespace TestSupport
