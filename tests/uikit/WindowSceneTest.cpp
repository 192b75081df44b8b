/*
 * Checks the scene as the device sees it: the exposed tree with its frames and text, whether views
 * can be hit, lifecycle requests, the key window, redraw areas and the root view's place. Views
 * are placed in their parent's coordinates and read back in screen coordinates, where the page
 * starts 20 points down. Asking the scene for its root view or sending it a touch lays out the
 * window first, and some tests rely on that.
 */
#include "RecordingCanvas.h"
#include "SceneFixture.h"

#include "core/InvalidOperationError.h"
#include "core/MissingArgumentError.h"
#include "core/RunLoop.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/UIScreen.h"
#include "uikit/UISlider.h"
#include "uikit/UITextField.h"

using Device::ViewKind;

namespace {

struct Exposed
{
    ViewKind kind;
    Device::Rect frame;
    std::string text;
};

// Adds a view before its subviews, so parents come first and siblings keep their order.
void collect(const Device::ExposedView& view, std::vector<Exposed>& out)
{
    out.push_back({view.kind(), view.frameOnScreen(), view.text()});
    for (std::size_t i = 0; i < view.subviewCount(); ++i) {
        collect(view.subview(i), out);
    }
}

TEST_F(SceneFixture, ExposesTheViewsDepthFirstWithTheirScreenFrames)
{
    auto& form = add<UIKit::UIView>({{10, 30}, {300, 400}});
    form.addSubview(std::make_unique<UIKit::UITextField>(Device::Rect{{5, 5}, {200, 34}}))
        .setPlaceholder("First");
    auto& inner = form.addSubview(std::make_unique<UIKit::UIView>(Device::Rect{{0, 50}, {300, 100}}));
    inner.addSubview(std::make_unique<UIKit::UILabel>(Device::Rect{{7, 8}, {100, 20}})).setText("0.00");
    form.addSubview(std::make_unique<UIKit::UISlider>(Device::Rect{{0, 160}, {300, 34}}));
    auto& button = add<UIKit::UIButton>({{100, 500}, {120, 44}});
    button.setText("Show alert");
    // A control's inner parts stay hidden from the device.
    button.addSubview(std::make_unique<UIKit::UILabel>(Device::Rect{{0, 0}, {10, 10}}));

    std::vector<Exposed> seen;
    ASSERT_NE(scene.rootView(), nullptr);
    collect(*scene.rootView(), seen);
    // Each frame's origin is the view's own added to those of its parents: the inner label is at x
    // 10 + 0 + 7 = 17 and y 20 + 30 + 50 + 8 = 108. The text field's text is empty although it has
    // a placeholder, and the label inside the button has no entry.
    std::vector<Exposed> expected{{ViewKind::Other, {{0, 0}, {375, 667}}, ""},       // window
                                  {ViewKind::Other, {{0, 20}, {375, 647}}, ""},      // page
                                  {ViewKind::Other, {{10, 50}, {300, 400}}, ""},     // form
                                  {ViewKind::Entry, {{15, 55}, {200, 34}}, ""},      //
                                  {ViewKind::Other, {{10, 100}, {300, 100}}, ""},    // inner
                                  {ViewKind::Label, {{17, 108}, {100, 20}}, "0.00"}, //
                                  {ViewKind::Slider, {{10, 210}, {300, 34}}, ""},    //
                                  {ViewKind::Button, {{100, 520}, {120, 44}}, "Show alert"}};
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].kind, expected[i].kind) << i;
        EXPECT_TRUE(seen[i].frame == expected[i].frame) << i;
        EXPECT_EQ(seen[i].text, expected[i].text) << i;
    }
}

TEST_F(SceneFixture, HittableOnlyWhenVisibleAndEnabledAllTheWayUp)
{
    auto& outer = add<UIKit::UIView>({{0, 0}, {100, 100}});
    auto& button = outer.addSubview(std::make_unique<UIKit::UIButton>(Device::Rect{{0, 0}, {50, 50}}));
    EXPECT_TRUE(button.isHittable());
    outer.setHidden(true);
    EXPECT_FALSE(button.isHittable());
    outer.setHidden(false);
    page().setUserInteractionEnabled(false);
    EXPECT_FALSE(button.isHittable());
    page().setUserInteractionEnabled(true);
    // Kept so that the button, owned through outer, is still alive for the last check.
    auto removed = outer.removeFromSuperview();
    EXPECT_FALSE(button.isHittable()); // in no window
}

TEST_F(SceneFixture, LaysOutTheWindowBeforeAnsweringDrawingOrTouching)
{
    auto& button = add<UIKit::UIButton>({{0, 0}, {10, 10}});
    int clicks = 0;
    button.addAction(UIKit::UIControlEvent::TouchUpInside, [&](auto&) { ++clicks; });
    // The handler moves the button to (20, 40) on the page and makes it 375 - 40 = 335 wide. On
    // screen it then spans y 60 to 104, so the tap at y 70 hits it only if layout ran first.
    page().setLayoutHandler([&](UIKit::UIView& view) {
        button.setFrame({{20, 40}, {view.bounds().size.width - 40, 44}});
    });
    person.tap({30, 70}); // where the layout puts it, before anything asked for it
    EXPECT_EQ(clicks, 1);

    page().setLayoutHandler([&](UIKit::UIView&) { button.setFrame({{0, 300}, {100, 44}}); });
    // The root view is the window, its first subview the page, and the page's first the button; y
    // 300 on the page is 320 on screen.
    Device::Rect frame = scene.rootView()->subview(0).subview(0).frameOnScreen();
    EXPECT_EQ(frame.origin.y, 320);
}

TEST_F(SceneFixture, ForwardsLifecycleRequests)
{
    scene.lifecycle(Device::LifecycleRequest::EnterBackground);
    scene.lifecycle(Device::LifecycleRequest::Terminate);
    EXPECT_EQ(lifecycleRequests,
              (std::vector{Device::LifecycleRequest::EnterBackground, Device::LifecycleRequest::Terminate}));
    EXPECT_THROW(UIKit::WindowScene(nullptr), Platform::MissingArgumentError);
}

TEST_F(SceneFixture, WithoutAKeyWindowThereIsNothingToExposeOrTouch)
{
    UIKit::UIWindow other;
    other.makeKeyAndVisible();
    EXPECT_EQ(UIKit::UIWindow::keyWindow(), &other);
    {
        UIKit::UIWindow shortLived;
        shortLived.makeKeyAndVisible();
    }
    // shortLived took the key from other, and its destruction leaves no key window rather than
    // giving the key back.
    EXPECT_EQ(UIKit::UIWindow::keyWindow(), nullptr);
    EXPECT_EQ(scene.rootView(), nullptr);
    EXPECT_TRUE(scene.alerts().empty());
    person.tap({10, 10});
    scene.textInput("x");
}

// A change asks the display to draw again only where the view is on screen: where it was and where
// it went when it moved; nothing for a frame set again unchanged, or a view of no window on screen.
TEST_F(SceneFixture, AChangeAsksForItsViewsAreaOnScreen)
{
    auto& box = add<UIKit::UIView>({{10, 30}, {300, 200}});
    auto& label = box.addSubview(std::make_unique<UIKit::UILabel>(Device::Rect{{5, 6}, {100, 20}}));
    // Settles the layout and drops the areas asked for so far, so that only the changes below are
    // counted.
    window.layoutIfNeeded();
    display.areas.clear();
    label.setText("a");
    label.setFrame({{5, 6}, {100, 20}});
    label.setFrame({{5, 50}, {100, 20}});
    UIKit::UIView detached({{0, 0}, {50, 50}});
    detached.setBackgroundColor({1, 2, 3, 255});
    // The label starts at (10 + 5, 20 + 30 + 6) = (15, 56). The new text asks for that area once,
    // the unchanged frame for nothing, and the move for the old place and then the new one at y
    // 100.
    const std::vector<Device::Rect> expected{
        {{15, 56}, {100, 20}}, // the page starts below the status bar
        {{15, 56}, {100, 20}},
        {{15, 100}, {100, 20}},
    };
    EXPECT_EQ(display.areas, expected);
}

TEST_F(SceneFixture, TheScreenIsThePhonesAndTheRootViewFillsItBelowTheStatusBar)
{
    UIKit::UIScreen& screen = UIKit::UIScreen::mainScreen();
    EXPECT_TRUE(screen.bounds() == (Device::Rect{{0, 0}, {375, 667}}));
    EXPECT_EQ(screen.scale(), 2);
    EXPECT_TRUE(window.frame() == screen.bounds());
    // Called for its layout, which gives the page its frame: 667 - 20 = 647 high.
    scene.rootView();
    EXPECT_TRUE(page().frame() == (Device::Rect{{0, 20}, {375, 647}}));

    // A new root controller replaces the page and its views.
    auto replacement = std::make_unique<UIKit::UIViewController>();
    // Read before the move below empties replacement; the check after it compares this view's
    // address.
    UIKit::UIView& newPage = replacement->view();
    window.setRootViewController(std::move(replacement));
    ASSERT_EQ(window.subviews().size(), 1u);
    EXPECT_EQ(window.subviews().front().get(), &newPage);
    EXPECT_THROW(window.rootViewController()->setView(std::make_unique<UIKit::UIView>()),
                 Platform::InvalidOperationError);
}

} // namespace
