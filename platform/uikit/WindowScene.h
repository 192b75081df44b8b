#pragma once

#include "device/Scene.h"

#include <functional>

namespace UIKit {

class UIWindow;

// The device's view of the app: the key window, its alerts, input and lifecycle requests.
// Lays out the key window before it answers, draws or delivers a touch. Input reaches the window
// only while the application is active (or, for views tested alone, when there is none).
class WindowScene : public Device::Scene
{
public:
    using LifecycleHandler = std::function<void(Device::LifecycleRequest)>;

    explicit WindowScene(LifecycleHandler lifecycle);

    const Device::ExposedView* rootView() const override;
    std::vector<Device::ExposedAlert> alerts() const override;
    std::optional<Device::ExposedMenu> menu() const override;
    Device::Size screenSize() const override;
    void layoutIfNeeded() override;
    void draw(Device::Canvas& canvas) const override;

    bool isActive() const override;
    void touchBegan(Device::Point point, Device::Modifiers held = Device::Modifiers::None) override;
    void touchMoved(Device::Point point) override;
    void touchEnded(Device::Point point) override;
    void touchCancelled() override;
    void secondaryClick(Device::Point point) override;
    void pointerMoved(Device::Point point) override;
    void wheelTurned(Device::Point point, int notches) override;
    bool editsTextAt(Device::Point point) const override;
    void textInput(std::string_view utf8) override;
    void markedText(std::string_view utf8) override;
    std::optional<Device::Rect> caretRect() const override;
    void keyPressed(Device::KeyPress press) override;
    void lifecycle(Device::LifecycleRequest request) override;
    bool accessibilityAction(const Device::ExposedView& view, Device::AccessibilityAction action) override;
    bool revealCharacter(const Device::ExposedView& entry, std::size_t index) override;
    bool replaceText(const Device::ExposedView& entry, std::size_t start, std::size_t end,
                     std::string_view text) override;
    bool selectText(const Device::ExposedView& entry, std::size_t anchor, std::size_t caret) override;
    bool focus(const Device::ExposedView& view) override;
    void textMetricsChanged() override;
    void rotate(Device::Rotation rotation) override;

private:
    // The key window, laid out, while the app takes input; else nullptr.
    UIWindow* inputWindow() const;

    LifecycleHandler lifecycle_;
};

} // namespace UIKit
