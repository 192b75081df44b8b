/*
 * Sends touches through the scene and checks which view gets them. Hit testing picks the topmost
 * view, a control tracks the touch that began on it, and TouchUpInside fires if that touch also
 * ends inside. Paths are replayed against one button in a container; further tests cover
 * highlight, overlap, a label inside a button and removal in mid-touch. Points are given on the
 * page and turned into screen points by onPage.
 */
#include "SceneFixture.h"

#include "core/InvalidOperationError.h"
#include "core/MissingArgumentError.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"

using UIKit::UIButton;
using UIKit::UIControlEvent;
using UIKit::UIView;

namespace {

struct TouchCase
{
    const char* name;
    bool hidden;
    bool buttonInteraction;
    bool containerInteraction;
    std::vector<Device::Point> path; // began, moved..., ended (page points)
    int expectedClicks;
};

// gtest finds this overload by argument lookup, so a failing case is shown by its name rather than
// as raw bytes.
void PrintTo(const TouchCase& c, std::ostream* os)
{
    *os << c.name;
}

class TouchDelivery : public SceneFixture, public ::testing::WithParamInterface<TouchCase>
{
};

// The button sits at (40, 100) size 100 x 44 inside a container at (10, 10) on the page.
TEST_P(TouchDelivery, ButtonFiresOnlyForATouchThatEndsInsideIt)
{
    const TouchCase& c = GetParam();
    auto& container = add<UIView>({{10, 10}, {300, 300}});
    auto& button = container.addSubview(std::make_unique<UIButton>(Device::Rect{{30, 90}, {100, 44}}));
    button.setText("Go");
    button.setHidden(c.hidden);
    button.setUserInteractionEnabled(c.buttonInteraction);
    container.setUserInteractionEnabled(c.containerInteraction);
    int clicks = 0;
    button.addAction(UIControlEvent::TouchUpInside, [&](UIKit::UIControl& sender) {
        EXPECT_EQ(&sender, &button);
        ++clicks;
    });

    scene.touchBegan(onPage(c.path.front().x, c.path.front().y));
    // Only the points between the first and the last are moves: a path of three sends one move, a
    // path of two none.
    for (std::size_t i = 1; i + 1 < c.path.size(); ++i) {
        scene.touchMoved(onPage(c.path[i].x, c.path[i].y));
    }
    scene.touchEnded(onPage(c.path.back().x, c.path.back().y));

    EXPECT_EQ(clicks, c.expectedClicks);
    EXPECT_FALSE(button.isHighlighted());
    EXPECT_FALSE(button.isTracking());
}

// The button covers x from 40 up to but not including 140, and y from 100 up to 144: (40, 100)
// hits it, (140, 122) and (90, 144) miss. Where the touch begins and ends decides:
// draggedOutAndBack passes x 200 and still clicks, begunOutsideEndedInside does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, TouchDelivery,
    ::testing::Values(
        TouchCase{"centre", false, true, true, {{90, 122}, {90, 122}}, 1},
        TouchCase{"topLeftCorner", false, true, true, {{40, 100}, {40, 100}}, 1},
        TouchCase{"justOutsideRight", false, true, true, {{140, 122}, {140, 122}}, 0},
        TouchCase{"justOutsideBottom", false, true, true, {{90, 144}, {90, 144}}, 0},
        TouchCase{"hidden", true, true, true, {{90, 122}, {90, 122}}, 0},
        TouchCase{"interactionDisabled", false, false, true, {{90, 122}, {90, 122}}, 0},
        TouchCase{"containerInteractionDisabled", false, true, false, {{90, 122}, {90, 122}}, 0},
        TouchCase{"draggedOut", false, true, true, {{90, 122}, {200, 122}, {200, 122}}, 0},
        TouchCase{"draggedOutAndBack", false, true, true, {{90, 122}, {200, 122}, {60, 110}}, 1},
        TouchCase{"begunOutsideEndedInside", false, true, true, {{200, 122}, {90, 122}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The button spans x 0 to 100, so at x 150 the highlight goes but tracking stays, which lets it
// light again at (60, 30). Cancelling clears both.
TEST_F(SceneFixture, HighlightFollowsTheTouchInAndOut)
{
    auto& button = add<UIButton>({{0, 0}, {100, 44}});
    scene.touchBegan(onPage(50, 20));
    EXPECT_TRUE(button.isHighlighted());
    scene.touchMoved(onPage(150, 20));
    EXPECT_FALSE(button.isHighlighted());
    EXPECT_TRUE(button.isTracking());
    scene.touchMoved(onPage(60, 30));
    EXPECT_TRUE(button.isHighlighted());
    scene.touchCancelled();
    EXPECT_FALSE(button.isHighlighted());
    EXPECT_FALSE(button.isTracking());
}

TEST_F(SceneFixture, TheViewAddedLastIsOnTopForHitTesting)
{
    auto& below = add<UIButton>({{0, 0}, {100, 44}});
    auto& above = add<UIButton>({{50, 0}, {100, 44}});
    int belowClicks = 0;
    int aboveClicks = 0;
    below.addAction(UIControlEvent::TouchUpInside, [&](auto&) { ++belowClicks; });
    above.addAction(UIControlEvent::TouchUpInside, [&](auto&) { ++aboveClicks; });
    // The buttons overlap from x 50 to 100: x 75 lies in both, x 25 in the lower one alone.
    person.tap(onPage(75, 20));
    person.tap(onPage(25, 20));
    EXPECT_EQ(belowClicks, 1);
    EXPECT_EQ(aboveClicks, 1);
    EXPECT_EQ(window.hitTest(onPage(75, 20)), &above);
    EXPECT_EQ(window.hitTest(onPage(0, -1)), &window); // the status bar belongs to the window
    // The window is 375 wide and its right edge is exclusive, so x 375 is outside it.
    EXPECT_EQ(window.hitTest({375, 0}), nullptr);
}

TEST_F(SceneFixture, TouchesOnAPlainViewGoUpToTheControlHoldingIt)
{
    auto& button = add<UIButton>({{0, 0}, {100, 44}});
    button.addSubview(std::make_unique<UIKit::UILabel>(Device::Rect{{10, 10}, {50, 20}}));
    int clicks = 0;
    button.addAction(UIControlEvent::TouchUpInside, [&](auto&) { ++clicks; });
    // The point lies in the label, which covers (10, 10) to (60, 30); the click still has to reach
    // the button.
    person.tap(onPage(20, 20));
    EXPECT_EQ(clicks, 1);
}

TEST_F(SceneFixture, RemovingTheTouchedViewCancelsItsTouch)
{
    auto& button = add<UIButton>({{0, 0}, {100, 44}});
    int clicks = 0;
    button.addAction(UIControlEvent::TouchUpInside, [&](auto&) { ++clicks; });
    scene.touchBegan(onPage(20, 20));
    // The returned pointer owns the button from here; dropping it would destroy the view the
    // checks below still use.
    std::unique_ptr<UIView> removed = button.removeFromSuperview();
    EXPECT_FALSE(button.isTracking());
    scene.touchEnded(onPage(20, 20));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(removed.get(), &button);
    EXPECT_EQ(button.superview(), nullptr);
    EXPECT_EQ(button.window(), nullptr);
}

TEST_F(SceneFixture, ViewsRefuseAMissingSubview)
{
    EXPECT_THROW(page().addSubview(std::unique_ptr<UIView>()), Platform::MissingArgumentError);
    EXPECT_THROW(window.setRootViewController(nullptr), Platform::MissingArgumentError);
    EXPECT_THROW(page().subview(0), Platform::InvalidOperationError);
}

} // namespace
