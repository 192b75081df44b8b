// The real page as the device's screen shows it: what a change asks to draw again, and the page
// turned with the device.
#include "LaunchedApp.h"

#include "device/Person.h"
#include "support/TestDisplay.h"
#include "uikit/UIScreen.h"
#include "uikit/WindowScene.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ScreenChanges : public testing::Test
{
protected:
    TestSupport::TestDisplay display;
    LaunchedApp app;
    UIKit::WindowScene scene{[this](Device::LifecycleRequest request) { app.application().handle(request); }};
    Device::Person person{scene};

    Device::Rect frameOf(Device::ViewKind kind) const
    {
        const Device::ExposedView* view = person.find({kind, 0});
        return view != nullptr ? view->frameOnScreen() : Device::Rect{};
    }
};

// A slide asks for the slider's and the readout's areas only (the slider's with the focus ring
// that the touch gives it), however the page lays itself out again for the readout's new text.
TEST_F(ScreenChanges, ASlideAsksToDrawOnlyTheSliderAndTheReadout)
{
    scene.layoutIfNeeded();
    LaunchedApp::settle();
    display.areas.clear();
    const Device::ExposedView* slider = person.find({Device::ViewKind::Slider, 0});
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(person.slide(*slider, 0.5));
    LaunchedApp::settle();
    scene.layoutIfNeeded();
    ASSERT_FALSE(display.areas.empty());
    const Device::Rect track = frameOf(Device::ViewKind::Slider);
    const double reach = Device::Canvas::focusRingReach;
    auto aroundSlider = [&](Device::Rect area) {
        return area.minX() >= track.minX() - reach && area.maxX() <= track.maxX() + reach &&
               area.minY() >= track.minY() - reach && area.maxY() <= track.maxY() + reach;
    };
    for (const Device::Rect& area : display.areas) {
        EXPECT_TRUE(aroundSlider(area) || area == frameOf(Device::ViewKind::Label))
            << area.origin.x << "," << area.origin.y << " " << area.size.width << "x" << area.size.height;
    }
}

TEST_F(ScreenChanges, TurnedThePageIsLaidOutWideWithTheStatusBarOnTop)
{
    scene.layoutIfNeeded();
    const Device::Rect upright = frameOf(Device::ViewKind::Entry);
    person.rotate(Device::Rotation::Left);
    EXPECT_EQ(scene.screenSize(), (Device::Size{667, 375}));
    EXPECT_EQ(scene.rootView()->frameOnScreen(), (Device::Rect{{0, 0}, {667, 375}}));
    const Device::Rect wide = frameOf(Device::ViewKind::Entry);
    EXPECT_EQ(wide.origin, upright.origin) << "the page still starts below the status bar";
    EXPECT_EQ(wide.size.width, upright.size.width + 667 - 375);
    const Device::Rect button = frameOf(Device::ViewKind::Button);
    EXPECT_LE(button.maxY(), 375) << "the button is still on screen";

    person.rotate(Device::Rotation::Left);
    EXPECT_EQ(scene.screenSize(), (Device::Size{375, 667})) << "upside down, upright again";
    person.rotate(Device::Rotation::Right);
    person.rotate(Device::Rotation::Right);
    EXPECT_EQ(frameOf(Device::ViewKind::Entry), upright) << "and back";
}

// A finger on the slider when the device turns lifts: its next moves drag nothing.
TEST_F(ScreenChanges, ATurnEndsATouchGoingOn)
{
    scene.layoutIfNeeded();
    const Device::ExposedView* slider = person.find({Device::ViewKind::Slider, 0});
    ASSERT_NE(slider, nullptr);
    scene.touchBegan(slider->pointForValue(0));
    person.rotate(Device::Rotation::Right);
    slider = person.find({Device::ViewKind::Slider, 0});
    scene.touchMoved(slider->pointForValue(0.5));
    scene.touchEnded(slider->pointForValue(0.5));
    EXPECT_EQ(slider->value(), 0);
}

} // namespace
