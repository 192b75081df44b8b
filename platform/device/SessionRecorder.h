#pragma once

#include "device/Person.h"
#include "device/RecordingFile.h"
#include "device/Scene.h"
#include "device/ViewReference.h"

#include <optional>
#include <string>
#include <string_view>

namespace Device {

// Writes what a person does to the app as an automation script, as it happens. It stands between
// a display and the app's scene, so that every display's input passes it on its way: a touch on a
// counted view or on the alert's button, text, a key, a turn and a lifecycle change each become the
// line that does the same again, written as it happens; text typed in a row stays one line.
class SessionRecorder : public Scene
{
public:
    SessionRecorder(Scene& scene, RecordingFile& file);
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Appends an expectation for each counted view and for the alert, so that a replay checks that
    // the same state was reached. Once; the app has ended and nothing more is recorded.
    void finish();

    const ExposedView* rootView() const override { return scene_.rootView(); }
    std::vector<ExposedAlert> alerts() const override { return scene_.alerts(); }
    std::optional<ExposedMenu> menu() const override { return scene_.menu(); }
    Size screenSize() const override { return scene_.screenSize(); }
    void layoutIfNeeded() override { scene_.layoutIfNeeded(); }
    void draw(Canvas& canvas) const override { scene_.draw(canvas); }
    bool isActive() const override { return scene_.isActive(); }
    void touchBegan(Point point, Modifiers held = Modifiers::None) override;
    void touchMoved(Point point) override { scene_.touchMoved(point); }
    void touchEnded(Point point) override;
    void touchCancelled() override;
    void secondaryClick(Point point) override;
    void pointerMoved(Point point) override;
    void wheelTurned(Point point, int notches) override;
    bool editsTextAt(Point point) const override { return scene_.editsTextAt(point); }
    void textInput(std::string_view utf8) override;
    void markedText(std::string_view utf8) override { scene_.markedText(utf8); }
    std::optional<Rect> caretRect() const override { return scene_.caretRect(); }
    void keyPressed(KeyPress press) override;
    void lifecycle(LifecycleRequest request) override;
    bool accessibilityAction(const ExposedView& view, AccessibilityAction action) override
    {
        return scene_.accessibilityAction(view, action);
    }
    bool replaceText(const ExposedView& view, std::size_t start, std::size_t end,
                     std::string_view text) override
    {
        return scene_.replaceText(view, start, end, text);
    }
    bool revealCharacter(const ExposedView& view, std::size_t index) override
    {
        return scene_.revealCharacter(view, index);
    }
    bool selectText(const ExposedView& view, std::size_t anchor, std::size_t caret) override
    {
        return scene_.selectText(view, anchor, caret);
    }
    bool focus(const ExposedView& view) override { return scene_.focus(view); }
    void textMetricsChanged() override { scene_.textMetricsChanged(); }
    void rotate(Rotation rotation) override;

private:
    // What a touch began on: a counted view, the alert's cancel button, or the edit menu (an item
    // of it, or elsewhere while it is open, which closes it).
    struct Touch
    {
        std::optional<ViewReference> view;
        bool onAlertCancel = false;
        std::optional<ExposedMenu> menu;
        std::optional<std::size_t> menuItem;
    };
    // Where the app stands, as far as what the lifecycle lines do to it.
    enum class State
    {
        Active,
        Inactive,
        Background,
    };

    Touch touchAt(Point point) const;
    // The touch that began on a counted view or the alert's button, done: its line.
    std::optional<std::string> lineFor(const Touch& touch, Point end) const;
    // A touch while the menu was open, which closed it: the keys that do the same, choosing the
    // item it chose (Home, then Down to it over the items that can be chosen, Return) or closing it.
    void appendMenuKeys(const Touch& touch, Point end);
    // Home, then Down over the items that can be chosen up to the index.
    void appendKeysTo(const ExposedMenu& menu, std::size_t index);
    // Ends text typed in a row, then appends the line.
    void append(const std::string& line);

    Scene& scene_;
    Person person_;
    RecordingFile& file_;
    // Text typed in a row, the file's last line.
    std::string typed_;
    std::optional<Touch> touch_;
    // The pointer moved the menu's highlight: the keys that bring it there are written before the
    // next key, which acts from it.
    bool pointed_ = false;
    State state_;
    bool finished_ = false;
};

} // namespace Device
