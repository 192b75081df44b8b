/*
 * Derives the screen's bounds from a count of quarter turns; a rotation updates that count before
 * the key window is given the new bounds.
 */
#include "uikit/UIScreen.h"

#include "device/Simulator.h"
#include "uikit/UIWindow.h"

namespace UIKit {

UIScreen& UIScreen::mainScreen()
{
    static UIScreen screen;
    return screen;
}

Device::Rect UIScreen::bounds() const
{
    const Device::Size upright = Device::Simulator::screenSize;
    return {{0, 0}, quarterTurns_ % 2 == 0 ? upright : Device::Size{upright.height, upright.width}};
}

double UIScreen::scale() const
{
    return Device::Simulator::screenScale;
}

void UIScreen::rotate(Device::Rotation rotation)
{
    // Three quarters one way equal one the other, so the count never goes negative: from 0, Right
    // gives 1 and the other way 3.
    quarterTurns_ = (quarterTurns_ + (rotation == Device::Rotation::Right ? 1 : 3)) % 4;
    if (UIWindow* window = UIWindow::keyWindow()) {
        // What a finger was doing ends: the screen turned under it.
        window->sendTouchCancelled();
        window->setFrame(bounds());
    }
    display().setNeedsDisplay();
}

Device::Display& UIScreen::display() const
{
    return display_ != nullptr ? *display_ : Device::Simulator::shared().display();
}

} // namespace UIKit
