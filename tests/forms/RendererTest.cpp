/*
 * Shows a GoodPage in a real window and checks both directions between elements and native views.
 * Changes to an element must appear in its native view's text, values, accessibility and layout;
 * touches and typing on the native view must come back as element values and page events. The
 * fixture lays the window out once, so the cases start with native views in place and no layout
 * pending. Input enters through the scene, either directly or by way of the person.
 */
#include "GoodPage.h"
#include "support/TestDisplay.h"

#include "device/Person.h"
#include "forms/Button.h"
#include "forms/FindByName.h"
#include "forms/Slider.h"
#include "forms/StackLayout.h"
#include "forms/renderers/PageRenderer.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/UISlider.h"
#include "uikit/UITextField.h"
#include "uikit/UIWindow.h"
#include "uikit/WindowScene.h"

#include <gtest/gtest.h>

namespace FormsTests {
namespace {

// The good page shown in a key window through its page renderer, driven as the device drives it.
class Rendered : public testing::Test
{
protected:
    Rendered() : scene([](Device::LifecycleRequest) {})
    {
        auto controller = std::make_unique<Forms::PageRenderer>(page);
        // The window takes ownership of the controller below, so only this plain pointer is left
        // for reaching the renderers.
        renderer = controller.get();
        window.setRootViewController(std::move(controller));
        window.makeKeyAndVisible();
        // Lays out now instead of waiting for the display, so that frames can be read and
        // needsLayout starts out false.
        window.layoutIfNeeded();
    }

    template <class Native, class Element> Native& nativeOf(Platform::Ptr<Element> element)
    {
        // A cast to a reference throws std::bad_cast when the native view has another class, so a
        // wrong renderer fails the test here.
        return dynamic_cast<Native&>(renderer->RendererOf(*element)->NativeView());
    }
    Forms::StackLayout& stack() { return dynamic_cast<Forms::StackLayout&>(*page.Content()); }
    Platform::Ptr<Forms::Button> button()
    {
        // The page has no field for the button, so it is found by position; moving it in the
        // markup means changing this index.
        return Platform::cast<Forms::Button>(
            Platform::Ptr<Forms::VisualElement>(stack().Children()[3].get()));
    }

    TestSupport::TestDisplay display;
    // Declared before the window because members are destroyed in reverse: the window and the
    // renderer it owns go first, while the page that renderer shows still exists.
    GoodPage page;
    UIKit::UIWindow window;
    UIKit::WindowScene scene;
    Device::Person person{scene};
    Forms::PageRenderer* renderer = nullptr;
};

TEST_F(Rendered, NativeViewsShowTheElementsAndFollowTheirLayout)
{
    auto& label = nativeOf<UIKit::UILabel>(page.readout);
    EXPECT_EQ(label.text(), "0.00");
    EXPECT_EQ(nativeOf<UIKit::UITextField>(page.nameEntry).placeholder(), "Name");
    EXPECT_EQ(nativeOf<UIKit::UIButton>(button()).text(), "Go & see");
    auto& slider = nativeOf<UIKit::UISlider>(Forms::FindByName<Forms::Slider>(&page, "slider"));
    EXPECT_EQ(slider.minimumValue(), -1);
    EXPECT_EQ(slider.maximumValue(), 2);
    EXPECT_EQ(slider.value(), 1.5);

    // The page fills the view below the status bar; frames are relative to the native parent.
    EXPECT_EQ(page.Bounds().size.width, 375);
    EXPECT_EQ(stack().Bounds().origin.x, 10);
    auto& stackView = renderer->RendererOf(stack())->NativeView();
    EXPECT_EQ(stackView.frame().origin.y, 20);
    // Element bounds are in page coordinates, but a frame is relative to the parent view: the
    // label's frame starts at the stack's padding of 4, not at 10 + 4 = 14.
    EXPECT_EQ(label.frame().origin.x, 4);
    // The page's padding takes 10 on both sides and the stack's takes 4 on both, leaving 347.
    EXPECT_EQ(label.frame().size.width, 375 - 20 - 8);
    // The huge height stands for no limit, so this is the height the label wants at its final
    // width.
    EXPECT_EQ(label.frame().size.height, label.sizeThatFits({label.frame().size.width, 1e9}).height);
}

TEST_F(Rendered, ElementChangesReachTheNativeViewsAndAskForLayout)
{
    auto& label = nativeOf<UIKit::UILabel>(page.readout);
    EXPECT_FALSE(window.rootViewController()->view().needsLayout());
    page.readout->SetText("a much longer readout than before");
    EXPECT_EQ(label.text(), "a much longer readout than before");
    // Its place in the stack is the same: nothing to lay out.
    EXPECT_FALSE(window.rootViewController()->view().needsLayout());

    auto element = Forms::FindByName<Forms::Slider>(&page, "slider");
    auto& slider = nativeOf<UIKit::UISlider>(element);
    element->SetValue(-0.5);
    EXPECT_EQ(slider.value(), -0.5);
    // The value is -0.5 at this point, below the new minimum, so changing the range has to move
    // the native value too.
    element->SetRange(0, 4);
    EXPECT_EQ(slider.minimumValue(), 0);
    EXPECT_EQ(slider.maximumValue(), 4);
    EXPECT_EQ(slider.value(), 0) << "the value clamped into the new range";
    page.nameEntry->SetPlaceholder("Your name");
    EXPECT_EQ(nativeOf<UIKit::UITextField>(page.nameEntry).placeholder(), "Your name");
    button()->SetText("Gone");
    EXPECT_EQ(nativeOf<UIKit::UIButton>(button()).text(), "Gone");
    // Unlike the longer text, hiding gives up the label's place in the stack, so what follows has
    // to move.
    page.readout->SetIsVisible(false);
    EXPECT_TRUE(label.isHidden());
    EXPECT_TRUE(window.rootViewController()->view().needsLayout());
}

TEST_F(Rendered, TheElementsFillTheNativeViewsAccessibilityAndFollowEveryChange)
{
    auto& label = nativeOf<UIKit::UILabel>(page.readout);
    auto& field = nativeOf<UIKit::UITextField>(page.nameEntry);
    auto& native = nativeOf<UIKit::UIButton>(button());
    auto element = Forms::FindByName<Forms::Slider>(&page, "slider");
    auto& slider = nativeOf<UIKit::UISlider>(element);
    EXPECT_EQ(label.accessibilityLabel(), "0.00");
    EXPECT_EQ(field.accessibilityLabel(), "Name");
    // The entry's text is still absent here, and the native side shows that as an empty string.
    EXPECT_EQ(field.accessibilityValue(), "");
    EXPECT_EQ(native.accessibilityLabel(), "Go & see");
    EXPECT_EQ(slider.accessibilityValue(), "1.50") << "two decimals, as a readout shows a value";

    page.readout->SetText("0.25");
    page.nameEntry->SetPlaceholder("Your name");
    page.nameEntry->SetText("Ada");
    button()->SetText("Gone");
    element->SetValue(-0.25);
    EXPECT_EQ(label.accessibilityLabel(), "0.25");
    EXPECT_EQ(field.accessibilityLabel(), "Your name")
        << "the placeholder names the entry, with text or without";
    EXPECT_EQ(field.accessibilityValue(), "Ada");
    EXPECT_EQ(native.accessibilityLabel(), "Gone");
    EXPECT_EQ(slider.accessibilityValue(), "-0.25");

    // A drag's value too, through the element.
    scene.touchBegan(slider.pointForValue(slider.value()));
    scene.touchMoved(slider.pointForValue(2));
    scene.touchEnded(slider.pointForValue(2));
    EXPECT_EQ(slider.accessibilityValue(), "2.00");
}

TEST_F(Rendered, ATapOnTheNativeButtonIsClicked)
{
    person.tap(nativeOf<UIKit::UIButton>(button()));
    EXPECT_EQ(page.clicks, 1);
    // The sender is the Forms element, not the native button that was tapped.
    EXPECT_EQ(page.senders.back(), Platform::Ptr<Platform::Object>(button()));
}

TEST_F(Rendered, NativeSliderAndTextFieldChangesBecomeElementValues)
{
    auto element = Forms::FindByName<Forms::Slider>(&page, "slider");
    auto& slider = nativeOf<UIKit::UISlider>(element);
    scene.touchBegan(slider.pointForValue(slider.value()));
    scene.touchMoved(slider.pointForValue(0));
    scene.touchEnded(slider.pointForValue(0));
    EXPECT_EQ(element->Value(), 0);
    // Still 1.5 after the touch ends: lifting at the same point brings no new value, so no second
    // change overwrites the first.
    EXPECT_EQ(page.lastOldValue, 1.5);
    EXPECT_EQ(page.lastNewValue, 0);

    auto& field = nativeOf<UIKit::UITextField>(page.nameEntry);
    // Typed text goes to the focused field, so the tap has to come first.
    person.tap(field);
    scene.textInput("Ada");
    EXPECT_EQ(page.nameEntry->Text(), "Ada");
    EXPECT_EQ(field.text(), "Ada");
    EXPECT_EQ(page.nameChanges, 1); // one insertion, one editing change
}

} // namespace
} // namespace FormsTests
