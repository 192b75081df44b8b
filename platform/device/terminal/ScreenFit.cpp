#include "device/terminal/ScreenFit.h"

#include "device/Person.h"
#include "device/terminal/TerminalText.h"

#include <algorithm>
#include <string>

namespace Device {

namespace {

// Within the screen, give or take a hair of rounding.
bool onScreen(Rect frame, Size screen)
{
    constexpr double slack = 1e-6;
    return frame.minX() >= -slack && frame.minY() >= -slack && frame.maxX() <= screen.width + slack &&
           frame.maxY() <= screen.height + slack;
}

// The cells a view needs across: its text's, an entry's brackets around its placeholder, a
// slider's track with its thumb.
int columnsNeeded(const ExposedView& view)
{
    switch (view.kind()) {
    case ViewKind::Entry:
        return TerminalText::columns(view.placeholder()) + 2;
    case ViewKind::Slider:
        return 3;
    default:
        return TerminalText::columns(view.text());
    }
}

} // namespace

bool ScreenFit::holds(Scene& scene, const CellMapping& mapping)
{
    scene.layoutIfNeeded();
    const Size screen = scene.screenSize();
    Person person(scene);
    for (const Person::CountedView& counted : person.countedViews()) {
        const Rect frame = counted.view->frameOnScreen();
        if (!onScreen(frame, screen) || mapping.cells(frame).columns < columnsNeeded(*counted.view)) {
            return false;
        }
    }
    const std::optional<ExposedAlert> alert = person.frontAlert();
    return !alert || !alert->shown || onScreen(alert->frame, screen);
}

} // namespace Device
