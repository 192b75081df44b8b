// The keyboard focus of the key window: the tab order over every control, the keys of the slider and
// the button, the alert's hold on the focus, the focus ring, and the one notification of a change.
#include "RecordingCanvas.h"
#include "SceneFixture.h"

#include "core/RunLoop.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/UISlider.h"
#include "uikit/UITextField.h"

#include <algorithm>
#include <cmath>

using Device::Key;
using Device::KeyPress;
using Device::Modifiers;
using UIKit::UIControlEvent;

namespace {

const KeyPress shiftTab{Key::Tab, Modifiers::Shift};

// A page of a field, a label, a slider inside a plain view, a hidden field, a field that takes no
// touches, and a button that shows an alert.
class FocusTest : public SceneFixture
{
protected:
    FocusTest()
    {
        field.setText("ab");
        slider.addAction(UIControlEvent::ValueChanged, [this](auto&) { values.push_back(slider.value()); });
        button.setText("Show alert");
        button.addAction(UIControlEvent::TouchUpInside, [this](auto&) {
            ++presses;
            window.presentAlert(std::make_unique<UIKit::UIAlertController>("Alert", "Pressed"));
        });
        hidden.setHidden(true);
        untouchable.setUserInteractionEnabled(false);
        window.addFocusObserver([this](UIKit::UIWindow& observed) {
            EXPECT_EQ(&observed, &window);
            ++focusChanges;
        });
    }
    ~FocusTest() override { Platform::RunLoop::main().runUntilIdle(); }

    // The views that say they have the focus; there is never more than one.
    std::vector<const UIKit::UIView*> focused() const
    {
        std::vector<const UIKit::UIView*> found;
        for (const UIKit::UIView* view : std::initializer_list<const UIKit::UIView*>{
                 &field, &label, &group, &slider, &hidden, &untouchable, &button}) {
            if (view->isFocused()) {
                found.push_back(view);
            }
        }
        return found;
    }
    void press(KeyPress key) { scene.keyPressed(key); }

    UIKit::UITextField& field = add<UIKit::UITextField>({{20, 20}, {335, 34}});
    UIKit::UILabel& label = add<UIKit::UILabel>({{20, 60}, {335, 20}});
    UIKit::UIView& group = add<UIKit::UIView>({{0, 90}, {375, 60}});
    UIKit::UISlider& slider =
        group.addSubview(std::make_unique<UIKit::UISlider>(Device::Rect{{20, 10}, {335, 34}}));
    UIKit::UITextField& hidden = add<UIKit::UITextField>({{20, 160}, {335, 34}});
    UIKit::UITextField& untouchable = add<UIKit::UITextField>({{20, 200}, {335, 34}});
    UIKit::UIButton& button = add<UIKit::UIButton>({{20, 240}, {335, 30}});
    std::vector<double> values;
    int presses = 0;
    int focusChanges = 0;
};

TEST_F(FocusTest, TabWalksEveryControlThatCanTakeTheFocusInViewOrderAndWraps)
{
    EXPECT_EQ(window.focusableViews(), (std::vector<UIKit::UIView*>{&field, &slider, &button}));
    EXPECT_TRUE(focused().empty());
    // From nothing focused, Tab starts at the first and Shift+Tab at the last.
    press(shiftTab);
    EXPECT_EQ(focused(), (std::vector<const UIKit::UIView*>{&button}));
    button.resignFirstResponder();
    EXPECT_TRUE(focused().empty());
    const UIKit::UIView* forward[] = {&field, &slider, &button, &field};
    for (const UIKit::UIView* expected : forward) {
        press(Key::Tab);
        EXPECT_EQ(focused(), (std::vector<const UIKit::UIView*>{expected}));
    }
    press(shiftTab);
    EXPECT_EQ(focused(), (std::vector<const UIKit::UIView*>{&button}));
    // Each move is one change, told once; Tab with other modifiers moves nothing.
    EXPECT_EQ(focusChanges, 7);
    press(KeyPress{Key::Tab, Modifiers::Ctrl});
    EXPECT_TRUE(button.isFocused());
    EXPECT_EQ(focusChanges, 7);
}

TEST_F(FocusTest, ATouchGivesTheFocusToTheControlItOperates)
{
    person.tap(slider.frameOnScreen().center());
    EXPECT_EQ(focused(), (std::vector<const UIKit::UIView*>{&slider}));
    person.tap(field.frameOnScreen().center());
    EXPECT_EQ(focused(), (std::vector<const UIKit::UIView*>{&field}));
    // A touch on what takes no focus leaves it where it is.
    person.tap(label.frameOnScreen().center());
    EXPECT_TRUE(field.isFocused());
    person.tap(button.frameOnScreen().center());
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(window.firstResponder(), &button);
}

// Each control takes the focus at its own phase of a touch: the slider as the touch begins, the
// field and the button as it ends on them, none of them as it ends elsewhere.
TEST_F(FocusTest, EachControlTakesTheFocusAtItsPhaseOfATouch)
{
    struct Case
    {
        const char* what;
        UIKit::UIView* view;
        bool atBegin;
        bool endedInside;
        bool endedOutside;
    };
    const Case cases[] = {
        {"field", &field, false, true, false},
        {"slider", &slider, true, true, true},
        {"button", &button, false, true, false},
        {"label", &label, false, false, false},
    };
    const Device::Point elsewhere{187, 600};
    for (const Case& c : cases) {
        for (bool inside : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (inside ? ", ended inside" : ", ended elsewhere"));
            if (UIKit::UIView* responder = window.firstResponder()) {
                responder->resignFirstResponder();
            }
            const Device::Point centre = c.view->frameOnScreen().center();
            scene.touchBegan(centre);
            EXPECT_EQ(window.firstResponder() == c.view, c.atBegin);
            scene.touchEnded(inside ? centre : elsewhere);
            EXPECT_EQ(window.firstResponder() == c.view, inside ? c.endedInside : c.endedOutside);
            if (window.visibleAlert() != nullptr) {
                window.dismissAlert();
            }
        }
    }
}

struct SliderKeyCase
{
    KeyPress press;
    double from;
    double expected;
};

TEST_F(FocusTest, SliderKeysStepByAHundredthOrATenthOfTheRangeOrGoToAnEnd)
{
    slider.setMinimumValue(-10);
    slider.setMaximumValue(40);
    press(Key::Tab);
    press(Key::Tab);
    ASSERT_TRUE(slider.isFocused());
    const SliderKeyCase cases[] = {
        {Key::Right, 20, 20.5},   {Key::Up, 20, 20.5},     {Key::Left, 20, 19.5},
        {Key::Down, 20, 19.5},    {Key::PageUp, 20, 25},   {Key::PageDown, 20, 15},
        {Key::Home, 20, -10},     {Key::End, 20, 40},      {Key::PageUp, 38, 40},
        {Key::PageDown, -8, -10}, {Key::Right, 0.3, 0.8},  {{Key::Right, Modifiers::Shift}, 20, 20},
        {Key::Return, 20, 20},    {Key::BackSpace, 20, 20}};
    for (const SliderKeyCase& c : cases) {
        SCOPED_TRACE(c.press.name() + " from " + std::to_string(c.from));
        slider.setValue(c.from);
        values.clear();
        press(c.press);
        EXPECT_EQ(slider.value(), c.expected);
        // A step is a value change as a drag gives it; none where the value stays.
        EXPECT_EQ(values, c.expected == c.from ? std::vector<double>{} : std::vector<double>{c.expected});
    }
}

TEST_F(FocusTest, SliderStepsThatAddUpLandOnRoundValues)
{
    slider.becomeFirstResponder();
    for (int i = 0; i < 3; ++i) {
        press(Key::Right);
    }
    EXPECT_EQ(slider.value(), 0.03);
    for (int i = 0; i < 7; ++i) {
        press(Key::PageUp);
    }
    EXPECT_EQ(slider.value(), 0.73);
    press(Key::End);
    values.clear();
    press(Key::Right); // at the end already
    EXPECT_TRUE(values.empty());
}

TEST_F(FocusTest, SpaceAndReturnPressTheFocusedButtonAndTypedSpacesAreTheSpaceKeyThere)
{
    button.becomeFirstResponder();
    const std::pair<KeyPress, int> keys[] = {
        {Key::Space, 1}, {Key::Return, 1}, {Key::A, 0}, {{Key::Return, Modifiers::Ctrl}, 0}, {Key::Tab, 0}};
    for (const auto& [key, pressed] : keys) {
        SCOPED_TRACE(key.name());
        button.becomeFirstResponder();
        presses = 0;
        press(key);
        EXPECT_EQ(presses, pressed);
        while (!window.alerts().empty()) {
            window.dismissAlert();
        }
    }
    // The window gives the space bar as text only: a space typed is the Space key for a control
    // that takes no text, and other text is nothing to it.
    button.becomeFirstResponder();
    presses = 0;
    scene.textInput("x");
    EXPECT_EQ(presses, 0);
    scene.textInput(" ");
    EXPECT_EQ(presses, 1);
    window.dismissAlert();
    // A field keeps its spaces: one space typed is one space, and nothing else is pressed.
    field.becomeFirstResponder();
    scene.textInput(" ");
    press(Key::Space);
    EXPECT_EQ(field.text(), "ab  ");
    EXPECT_EQ(presses, 1);
}

TEST_F(FocusTest, TheAlertHoldsTheFocusWhileShownAndGivesItBackWhenDismissed)
{
    for (KeyPress dismiss : {KeyPress{Key::Return}, KeyPress{Key::Space}, KeyPress{Key::Escape}}) {
        SCOPED_TRACE(dismiss.name());
        button.becomeFirstResponder();
        press(Key::Space);
        ASSERT_EQ(window.alerts().size(), 1u);
        EXPECT_TRUE(focused().empty());
        EXPECT_EQ(window.focusedView(), nullptr);
        int changes = focusChanges;
        // Tab stays inside the alert; other keys and text do nothing to it or the page.
        for (KeyPress key :
             {KeyPress{Key::Tab}, shiftTab, KeyPress{Key::Left}, KeyPress{Key::Escape, Modifiers::Shift}}) {
            press(key);
        }
        scene.textInput("x");
        EXPECT_EQ(window.alerts().size(), 1u);
        EXPECT_EQ(focusChanges, changes);
        EXPECT_EQ(window.firstResponder(), &button);
        press(dismiss);
        EXPECT_TRUE(window.alerts().empty());
        EXPECT_EQ(focused(), (std::vector<const UIKit::UIView*>{&button}));
        EXPECT_EQ(focusChanges, changes + 1);
    }
    // A typed space dismisses it too; the next space presses the button again.
    presses = 0;
    press(Key::Space);
    scene.textInput("  ");
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(window.alerts().size(), 1u);
}

TEST_F(FocusTest, TheFocusRingSurroundsTheFocusedViewOnlyOrTheAlertsButton)
{
    auto rings = [this] {
        RecordingCanvas canvas;
        scene.draw(canvas);
        return canvas.of("drawFocusRing");
    };
    EXPECT_TRUE(rings().empty());
    press(Key::Tab);
    std::vector<RecordingCanvas::Call> drawn = rings();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].rect.origin.x, field.frameOnScreen().origin.x);
    EXPECT_EQ(drawn[0].rect.origin.y, field.frameOnScreen().origin.y);
    EXPECT_EQ(drawn[0].rect.size.width, field.frameOnScreen().size.width);
    // The button's hugs its caption, however wide the button is laid out.
    button.becomeFirstResponder();
    drawn = rings();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_LT(drawn[0].rect.size.width, button.frame().size.width);
    EXPECT_DOUBLE_EQ(drawn[0].rect.center().x, button.frameOnScreen().center().x);
    // While an alert is shown, the ring is on its button, inside the alert.
    press(Key::Return);
    drawn = rings();
    ASSERT_EQ(drawn.size(), 1u);
    Device::Rect cancel = scene.alerts().front().cancelFrame;
    EXPECT_GT(drawn[0].rect.minY(), cancel.minY());
    EXPECT_LT(drawn[0].rect.maxY(), cancel.maxY());
}

TEST_F(FocusTest, AMoveOfTheFocusAsksToDrawWhereTheRingWasAndWhereItIs)
{
    press(Key::Tab);
    display.areas.clear();
    press(Key::Tab);
    const double reach = Device::Canvas::focusRingReach;
    auto asked = [&](Device::Rect frame) {
        Device::Rect ring{{frame.minX() - reach, frame.minY() - reach},
                          {frame.size.width + 2 * reach, frame.size.height + 2 * reach}};
        return std::any_of(display.areas.begin(), display.areas.end(), [&](Device::Rect area) {
            return area.minX() <= ring.minX() && area.maxX() >= ring.maxX() && area.minY() <= ring.minY() &&
                   area.maxY() >= ring.maxY();
        });
    };
    EXPECT_TRUE(asked(field.frameOnScreen())) << "where the ring was";
    EXPECT_TRUE(asked(slider.frameOnScreen())) << "where it is";
}

TEST_F(FocusTest, AFocusedViewThatLeavesTheWindowTakesTheFocusWithIt)
{
    slider.becomeFirstResponder();
    int changes = focusChanges;
    auto removed = group.removeFromSuperview();
    EXPECT_EQ(window.firstResponder(), nullptr);
    EXPECT_FALSE(slider.isFocused());
    EXPECT_EQ(focusChanges, changes + 1);
    press(Key::Tab);
    EXPECT_TRUE(field.isFocused());
}

} // namespace
