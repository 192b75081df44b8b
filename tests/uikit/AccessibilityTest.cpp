// UIKit's accessibility properties as the device reads them, and what assistive technology asks
// of a view through the scene: done by the view on its own terms, or refused where a person could
// not do it either.
#include "SceneFixture.h"

#include "uikit/UIAlertController.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/UISlider.h"
#include "uikit/UITextField.h"

#include <string>

namespace {

using Device::AccessibilityAction;

// A view that does something of its own when activated.
class ActivatedView : public UIKit::UIView
{
public:
    using UIView::UIView;
    // Returning true tells the scene that the view did the action itself; the count lets a test
    // tell a call that got here from one the scene refused.
    bool accessibilityActivate() override
    {
        ++activations;
        return true;
    }
    int activations = 0;
};

TEST_F(SceneFixture, EachControlIsAnElementWithTheTraitsOfItsKind)
{
    struct Case
    {
        // Held as the device's interface, so the checks read what a device reads whatever the
        // UIKit class. It is a reference to the view that add made, not a copy.
        const Device::ExposedView& view;
        bool element;
        UIKit::UIAccessibilityTraits traits;
    };
    // Being an element and having a trait are separate: the text field is an element with no
    // trait, while the plain view is neither.
    const Case cases[] = {
        {add<UIKit::UILabel>({{0, 0}, {100, 20}}), true, UIKit::UIAccessibilityTraitStaticText},
        {add<UIKit::UIButton>({{0, 30}, {100, 30}}), true, UIKit::UIAccessibilityTraitButton},
        {add<UIKit::UISlider>({{0, 70}, {100, 30}}), true, UIKit::UIAccessibilityTraitAdjustable},
        {add<UIKit::UITextField>({{0, 110}, {100, 30}}), true, UIKit::UIAccessibilityTraitNone},
        {add<UIKit::UIView>({{0, 150}, {100, 30}}), false, UIKit::UIAccessibilityTraitNone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.view.isAccessibilityElement(), c.element);
        EXPECT_EQ(c.view.accessibilityTraits(), c.traits);
        EXPECT_EQ(c.view.accessibilityFrame(), c.view.frameOnScreen());
    }
}

TEST_F(SceneFixture, ATextFieldsValueIsItsTextAndItsCaretAndSelectionTheEditingModels)
{
    auto& field = add<UIKit::UITextField>({{0, 0}, {200, 34}});
    field.setText("Grüße");
    EXPECT_EQ(field.accessibilityValue(), "Grüße");
    // The tap gives the field the focus that the key press needs. Caret positions are UTF-8 byte
    // offsets: "Grüße" has 7 bytes, as ü and ß take two each. Shift+Left therefore leaves the
    // anchor at 7 and moves the caret to 6, before the "e".
    person.tap(field);
    scene.keyPressed({Device::Key::Left, Device::Modifiers::Shift});
    const auto caret = field.textCaret();
    ASSERT_TRUE(caret.has_value());
    EXPECT_EQ(caret->anchor, std::string("Grüße").size());
    EXPECT_EQ(caret->caret, std::string("Grüß").size());
}

TEST_F(SceneFixture, AnActionIsTheViewsOwnOrNoneAndNeverReachesWhatAnAlertCovers)
{
    auto& slider = add<UIKit::UISlider>({{0, 0}, {200, 34}});
    auto& own = add<ActivatedView>({{0, 40}, {100, 30}});
    auto& button = add<UIKit::UIButton>({{0, 80}, {100, 30}});
    int changes = 0;
    slider.addAction(UIKit::UIControlEvent::ValueChanged, [&](UIKit::UIControl&) { ++changes; });

    // The slider starts at 0 and a step is 0.1: two increments give 0.2 and the decrement 0.1,
    // with one ValueChanged for each of the three steps.
    EXPECT_TRUE(scene.accessibilityAction(slider, AccessibilityAction::Increment));
    EXPECT_TRUE(scene.accessibilityAction(slider, AccessibilityAction::Increment));
    EXPECT_DOUBLE_EQ(slider.value(), 0.2);
    EXPECT_TRUE(scene.accessibilityAction(slider, AccessibilityAction::Decrement));
    EXPECT_DOUBLE_EQ(slider.value(), 0.1);
    EXPECT_EQ(changes, 3) << "each step is a change a person's gesture makes";
    // The first of these goes from 0.1 to 0 and is the fourth change; the second finds the slider
    // at its lower end, so it moves nothing and raises no event.
    scene.accessibilityAction(slider, AccessibilityAction::Decrement);
    scene.accessibilityAction(slider, AccessibilityAction::Decrement);
    EXPECT_EQ(slider.value(), 0);
    EXPECT_EQ(changes, 4) << "no change at the end of the range";

    EXPECT_TRUE(scene.accessibilityAction(own, AccessibilityAction::Activate));
    EXPECT_EQ(own.activations, 1);
    EXPECT_FALSE(scene.accessibilityAction(button, AccessibilityAction::Activate))
        << "a button does nothing of its own: a tap activates it";
    EXPECT_FALSE(scene.accessibilityAction(button, AccessibilityAction::Increment)) << "it is not adjustable";

    // The calls on the view and the slider that worked above are repeated under the alert. Both
    // the results and the unchanged count and value are checked, so a refusal that still had an
    // effect would fail.
    window.presentAlert(std::make_unique<UIKit::UIAlertController>("Alert", "Over the page"));
    EXPECT_FALSE(scene.accessibilityAction(own, AccessibilityAction::Activate));
    EXPECT_FALSE(scene.accessibilityAction(slider, AccessibilityAction::Increment));
    EXPECT_EQ(own.activations, 1);
    EXPECT_EQ(slider.value(), 0);
    const std::vector<Device::ExposedAlert> alerts = scene.alerts();
    ASSERT_EQ(alerts.size(), 1U);
    EXPECT_TRUE(alerts.front().modal);
    // A tap on the middle of the cancel button has to land inside the alert's own frame.
    EXPECT_TRUE(alerts.front().frame.contains(alerts.front().cancelFrame.center()));
}

TEST_F(SceneFixture, TextReplacedThroughTheSceneIsAnEditOfTheFieldsOwn)
{
    auto& field = add<UIKit::UITextField>({{0, 0}, {200, 34}});
    auto& label = add<UIKit::UILabel>({{0, 40}, {200, 20}});
    std::vector<std::string> edits;
    field.addAction(UIKit::UIControlEvent::EditingChanged,
                    [&](UIKit::UIControl&) { edits.push_back(field.text()); });
    field.setText("one two");
    // The range is in bytes with its end left out: 4 to 7 of "one two" is "two". The caret ends up
    // after the inserted text, at 9.
    EXPECT_TRUE(scene.replaceText(field, 4, 7, "three"));
    EXPECT_EQ(field.caret(), std::string("one three").size());
    // Offsets inside a character are taken to its nearest boundary.
    field.setText("a\U0001F600b");
    // The emoji fills bytes 1 to 4. Offset 2 lies inside it and goes back to 1, the nearer
    // boundary; 5 is a boundary already. The whole emoji is replaced, which gives "axb".
    EXPECT_TRUE(scene.replaceText(field, 2, 5, "x"));
    // Two entries, although setText was called twice as well: replacing through the scene raises
    // EditingChanged, setting the text from code does not.
    EXPECT_EQ(edits, (std::vector<std::string>{"one three", "axb"}));
    EXPECT_FALSE(scene.replaceText(label, 0, 0, "no"));

    window.presentAlert(std::make_unique<UIKit::UIAlertController>("Alert", "Over the page"));
    EXPECT_FALSE(scene.replaceText(field, 0, 0, "behind"));
    EXPECT_EQ(field.text(), "axb");
}

} // namespace
