#include "uikit/UIScreen.h"

#include "core/RunLoop.h"
#include "device/Simulator.h"

namespace UIKit {

UIScreen& UIScreen::mainScreen()
{
    static UIScreen screen;
    return screen;
}

Device::Rect UIScreen::bounds() const
{
    return {{0, 0}, Device::Simulator::screenSize};
}

double UIScreen::scale() const
{
    return Device::Simulator::screenScale;
}

Device::Display& UIScreen::display() const
{
    return display_ != nullptr ? *display_ : Device::Simulator::shared().display();
}

void UIScreen::setNeedsDisplay()
{
    Device::Display& current = display();
    if (displayPending_ && toldDisplay_ == &current) {
        return;
    }
    displayPending_ = true;
    toldDisplay_ = &current;
    current.setNeedsDisplay();
    // A display that never draws through the scene still hears of the next change.
    Platform::RunLoop::main().post([this] { displayPending_ = false; });
}

} // namespace UIKit
