// A text field drawn by the window display: its caret's blink and its selection band, in pixels.
#include "PngImage.h"

#include "core/RunLoop.h"
#include "device/window/WindowDisplay.h"
#include "support/BidiLines.h"
#include "support/CaretWalk.h"
#include "uikit/UIScreen.h"
#include "uikit/UITextField.h"
#include "uikit/UIWindow.h"
#include "uikit/WindowScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>
#include <unistd.h>

using UIKit::UITextField;

namespace {

// Drives a real text field through touches and key presses sent to a scene, then checks either the
// pixels of a screenshot or the caret's places. The constructor joins display, window, field and
// scene, and each test sets the field's text, acts through the scene and, where pixels matter,
// calls shot(). Positions are in points while screenshots have two pixels per point, hence the
// doubling in the tests.
class FieldPixelsTest : public testing::Test
{
protected:
    // The last argument 0 keeps a video driver already set in the environment; offscreen is only
    // the default.
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }

    FieldPixelsTest()
    {
        UIKit::UIScreen::mainScreen().setDisplay(&display);
        window.setRootViewController(std::make_unique<UIKit::UIViewController>());
        window.makeKeyAndVisible();
        field = &window.rootViewController()->view().addSubview(
            std::make_unique<UITextField>(Device::Rect{{16, 40}, {343, 34}}));
        window.layoutIfNeeded();
        display.attach(scene);
    }
    // The main screen outlives the fixture, so its pointer to the display is cleared here, before
    // the members are destroyed.
    ~FieldPixelsTest() override
    {
        display.detach();
        UIKit::UIScreen::mainScreen().setDisplay(nullptr);
        std::filesystem::remove(path);
    }

    // Runs the pending work of the main run loop first, so that the picture shows the effects of
    // the touches just sent. Each call overwrites the same file.
    PngImage shot()
    {
        Platform::RunLoop::main().runUntilIdle();
        display.screenshot(path);
        return PngImage::read(path);
    }
    static bool isTint(Device::Color c) { return c.blue > 200 && c.red < 80; }
    // The red range keeps the band apart from both the caret's tint (red below 80) and the white
    // field (red 255).
    static bool isBand(Device::Color c) { return c.blue > 230 && c.red > 150 && c.red < 230; }

    std::string path =
        (std::filesystem::temp_directory_path() / ("field-" + std::to_string(getpid()) + ".png")).string();
    Device::WindowDisplay display;
    UIKit::UIWindow window;
    UIKit::WindowScene scene{[](Device::LifecycleRequest) {}};
    // Not owned: the field belongs to the view it was added to.
    UITextField* field = nullptr;
};

} // namespace

TEST_F(FieldPixelsTest, TheCaretShowsInOneFrameAndNotInTheFrameHalfASecondLater)
{
    field->setText("hello");
    // Index 5 is one past the last letter, so this is the end of the text, where the tap puts the
    // caret.
    const Device::Point end = *field->pointForCharacter(5);
    scene.touchBegan(end);
    scene.touchEnded(end);
    ASSERT_TRUE(field->isFocused());
    const int x = static_cast<int>(end.x * 2) + 1, y = static_cast<int>(end.y * 2);
    const PngImage lit = shot();
    EXPECT_TRUE(isTint(lit.at(x, y))) << "the caret right after the tap";
    std::this_thread::sleep_for(UITextField::blinkInterval + std::chrono::milliseconds(50));
    const PngImage dark = shot();
    EXPECT_FALSE(isTint(dark.at(x, y))) << "the caret half a second later";
    const Device::Color white = dark.at(x, y);
    EXPECT_TRUE(white.red == 255 && white.green == 255 && white.blue == 255) << "the field's white";
}

TEST_F(FieldPixelsTest, ASelectionIsATintedBandBehindItsTextOnly)
{
    field->setText("hello world");
    const Device::Point from = *field->pointForCharacter(0);
    const Device::Point to = *field->pointForCharacter(5);
    scene.touchBegan(from);
    scene.touchMoved(to);
    scene.touchEnded(to);
    ASSERT_EQ(field->selectedText(), "hello");
    const PngImage image = shot();
    const int top = static_cast<int>((from.y - 8) * 2);
    int band = 0, beyond = 0;
    // Both ends are trimmed by 4 pixels to stay off the band's edges. From x 20 to 60 points,
    // columns 44 to 115 are looked at, 72 in all, and the check below wants more than 80 - 12 =
    // 68.
    for (int x = static_cast<int>(from.x * 2) + 4; x < static_cast<int>(to.x * 2) - 4; ++x) {
        band += isBand(image.at(x, top));
    }
    // Character 8 is the "r" of "world", so the space, "w" and "o" are searched for a stray band.
    const Device::Point after = *field->pointForCharacter(8);
    for (int x = static_cast<int>(to.x * 2) + 6; x < static_cast<int>(after.x * 2); ++x) {
        beyond += isBand(image.at(x, top));
    }
    EXPECT_GT(band, static_cast<int>((to.x - from.x) * 2) - 12) << "behind \"hello\"";
    EXPECT_EQ(beyond, 0) << "nothing behind \" world\"";
}

// With the glyphs HarfBuzz shapes, Left and Right go one place at a time as the line shows it, on
// the same places as every display, and each character is found where it is drawn.
TEST_F(FieldPixelsTest, LeftAndRightWalkTheShapedLineAsItShows)
{
    const Device::Point centre = field->frameOnScreen().center();
    scene.touchBegan(centre);
    scene.touchEnded(centre);
    ASSERT_TRUE(field->isFocused());
    for (const TestSupport::BidiLine& line : TestSupport::bidiLines()) {
        SCOPED_TRACE(line.what);
        field->setText(line.text);
        // The result is dropped: this walk only brings the caret to the left end, where the
        // rightward walk has to start. Each later walk starts where the one before it ended.
        TestSupport::caretWalk(*field, scene, Device::Key::Left);
        EXPECT_EQ(TestSupport::caretWalk(*field, scene, Device::Key::Right), line.leftToRight);
        EXPECT_EQ(TestSupport::caretWalk(*field, scene, Device::Key::Left),
                  std::vector<std::size_t>(line.leftToRight.rbegin(), line.leftToRight.rend()));
        const Device::KeyPress ctrlRight{Device::Key::Right, Device::Modifiers::Ctrl},
            ctrlLeft{Device::Key::Left, Device::Modifiers::Ctrl};
        EXPECT_EQ(TestSupport::caretWalk(*field, scene, ctrlRight), line.wordsRightward);
        EXPECT_EQ(TestSupport::caretWalk(*field, scene, ctrlLeft), line.wordsLeftward);
        TestSupport::characterFrames(*field);
    }
}
