#pragma once

#include "device/Scene.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A scene with a label, an entry, a slider and a button that draws through whatever canvas it is
// given and records every touch, text, key and lifecycle request it receives, one line each.
class RecordingScene : public Device::Scene
{
public:
    static constexpr Device::Color tint{0, 122, 255, 255};

    RecordingScene();
    ~RecordingScene() override;

    const Device::ExposedView* rootView() const override;
    std::vector<Device::ExposedAlert> alerts() const override;
    void draw(Device::Canvas& canvas) const override;

    void touchBegan(Device::Point point) override;
    void touchMoved(Device::Point point) override;
    void touchEnded(Device::Point point) override;
    void touchCancelled() override;
    void textInput(std::string_view utf8) override;
    void keyPressed(Device::Key key) override;
    void lifecycle(Device::LifecycleRequest request) override;

    const std::vector<std::string>& events() const { return events_; }
    void clearEvents() { events_.clear(); }
    // Called with each event as it is recorded.
    void setObserver(std::function<void(const std::string&)> observer) { observer_ = std::move(observer); }
    // Typing this text raises an error instead, to exercise the unhandled-error path.
    void setFailingText(std::string text) { failingText_ = std::move(text); }

    std::string entryText() const;
    bool entryFocused() const;
    double sliderValue() const;
    void setSliderRange(double minimum, double maximum, double value);
    bool alertShown() const { return alertShown_; }
    void showAlert() { alertShown_ = true; }

private:
    class View;

    void record(std::string event);
    View* hit(Device::Point point) const;

    std::unique_ptr<View> root_;
    View* label_;
    View* entry_;
    View* slider_;
    View* button_;
    View* pressed_ = nullptr;
    bool alertShown_ = false;
    std::string failingText_;
    std::vector<std::string> events_;
    std::function<void(const std::string&)> observer_;
};
