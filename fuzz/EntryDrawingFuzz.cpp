// Types the input (any bytes: UTF-8 or not) into a text field of a window, next to a label and a
// button that show it too, and draws the frame with the window canvas, fonts and all, as the window
// display on SDL's offscreen driver draws it: once with the field being edited (scrolled to its
// caret), once with it at rest. Nothing may escape: a text that cannot be drawn is a finding.
#include "core/RunLoop.h"
#include "device/window/WindowCanvas.h"
#include "device/window/WindowDisplay.h"
#include "device/window/WindowFonts.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/UIScreen.h"
#include "uikit/UITextField.h"
#include "uikit/UIWindow.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

struct Frame
{
    Device::WindowDisplay display;
    // Only as tall as its views: filling a whole screen of pixels would take most of each run.
    UIKit::UIWindow window{Device::Rect{{0, 0}, {375, 110}}};
    UIKit::UITextField* field = nullptr;
    UIKit::UILabel* label = nullptr;
    UIKit::UIButton* button = nullptr;
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> pixels{
        SDL_CreateRGBSurfaceWithFormat(0, 750, 220, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface};

    Frame()
    {
        UIKit::UIScreen::mainScreen().setDisplay(&display);
        field = &window.addSubview(std::make_unique<UIKit::UITextField>(Device::Rect{{20, 5}, {335, 40}}));
        label = &window.addSubview(std::make_unique<UIKit::UILabel>(Device::Rect{{20, 50}, {160, 30}}));
        button = &window.addSubview(std::make_unique<UIKit::UIButton>(Device::Rect{{190, 50}, {165, 40}}));
        window.makeKeyAndVisible();
    }

    // At scale 2, as a screenshot; or where a resized window puts the screen, at an odd scale off
    // its corner, within the area of a change.
    void draw(bool resized)
    {
        window.layoutIfNeeded();
        const auto& fonts = dynamic_cast<const Device::WindowFonts&>(display.textMetrics());
        if (!resized) {
            Device::WindowCanvas canvas(*pixels, fonts);
            window.drawScreen(canvas);
            return;
        }
        const Device::ScreenPlacement placement({375, 110}, 1.37, 3, 7);
        Device::WindowCanvas canvas(*pixels, fonts, placement, placement.pixelsOf({{10, 2}, {300, 60}}));
        window.drawScreen(canvas);
    }
};

Frame* frame = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    frame = new Frame;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    frame->field->setText("");
    frame->field->becomeFirstResponder();
    // In two pieces, as typing and then a paste would bring it.
    frame->field->insertText(text.substr(0, size / 2));
    frame->field->insertText(text.substr(size / 2));
    frame->label->setText(std::string(text));
    frame->button->setText(std::string(text));
    frame->draw(false);
    frame->field->resignFirstResponder();
    frame->draw(true);
    // What the changes posted (the screen's redraw requests) runs, as on the next turn of the loop.
    Platform::RunLoop::main().runUntilIdle();
    return 0;
}
