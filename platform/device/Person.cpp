/*
 * Reads the scene's exposed views and acts on them with touches. Searches build on walk:
 * countedViews numbers what it finds, and find, focusName and focusedView go through that list,
 * made afresh for each call. Actions come down to touches on the scene, and those aimed at a view,
 * a character or a slider first ask reaches, so that a refusal touches nothing.
 */
#include "device/Person.h"

#include <algorithm>
#include <map>

namespace Device {

void Person::walk(const std::function<bool(const ExposedView&)>& visit) const
{
    const ExposedView* root = scene_.rootView();
    std::vector<const ExposedView*> pending;
    if (root != nullptr) {
        pending.push_back(root);
    }
    while (!pending.empty()) {
        const ExposedView* view = pending.back();
        pending.pop_back();
        if (!visit(*view)) {
            continue;
        }
        // Pushed last to first, so that the first subview is on top of the stack: of A and B, A
        // and everything under it come before B. Counting down to 1 and using i - 1 keeps the
        // unsigned index from wrapping.
        for (std::size_t i = view->subviewCount(); i > 0; --i) {
            pending.push_back(&view->subview(i - 1));
        }
    }
}

std::vector<Person::CountedView> Person::countedViews() const
{
    std::vector<CountedView> counted;
    std::map<ViewKind, std::size_t> seen;
    walk([&](const ExposedView& view) {
        if (!ViewReference::isCounted(view.kind())) {
            return true;
        }
        // Each kind has its own counter, which starts at 0: the first view of a kind gets index 0,
        // the next of that kind 1.
        counted.push_back({{view.kind(), seen[view.kind()]++}, &view});
        return false;
    });
    return counted;
}

const ExposedView* Person::find(const ViewReference& reference) const
{
    for (const CountedView& counted : countedViews()) {
        if (counted.reference.kind == reference.kind && counted.reference.index == reference.index) {
            return counted.view;
        }
    }
    return nullptr;
}

std::optional<ExposedAlert> Person::frontAlert() const
{
    std::vector<ExposedAlert> alerts = scene_.alerts();
    if (alerts.empty()) {
        return std::nullopt;
    }
    return alerts.front();
}

bool Person::seesAlert() const
{
    std::optional<ExposedAlert> front = frontAlert();
    return front && front->shown;
}

std::string Person::focusName() const
{
    // Asked before the views, so an alert wins even while a view behind it still reports the
    // focus.
    if (seesAlert()) {
        return "alert";
    }
    for (const CountedView& counted : countedViews()) {
        if (counted.view->isFocused()) {
            return counted.reference.name();
        }
    }
    return "none";
}

const ExposedView* Person::focusedView() const
{
    for (const CountedView& counted : countedViews()) {
        if (counted.view->isFocused()) {
            return counted.view;
        }
    }
    return nullptr;
}

void Person::tap(Point point)
{
    scene_.touchBegan(point);
    scene_.touchEnded(point);
}

bool Person::reaches(Point point) const
{
    const ExposedView* window = scene_.rootView();
    return window != nullptr && window->frameOnScreen().contains(point);
}

bool Person::tap(const ExposedView& view)
{
    Point centre = view.frameOnScreen().center();
    if (!reaches(centre)) {
        return false;
    }
    tap(centre);
    return true;
}

Person::CharacterTap Person::tapCharacter(const ExposedView& entry, std::size_t index)
{
    const auto shows = [&entry](Point point) {
        // All four edges count as inside here, unlike in Rect::contains, so a caret standing
        // exactly on the right edge is shown.
        const Rect text = entry.textFrameOnScreen();
        return point.x >= text.minX() && point.x <= text.maxX() && point.y >= text.minY() &&
               point.y <= text.maxY();
    };
    std::optional<Point> at = entry.pointForCharacter(index);
    if (!at) {
        return CharacterTap::PastTheEnd;
    }
    if (!shows(*at) && scene_.revealCharacter(entry, index)) {
        // Revealing may move the text, so the earlier point no longer holds and is asked for
        // again.
        at = entry.pointForCharacter(index);
    }
    if (!at || !shows(*at) || !reaches(*at)) {
        return CharacterTap::OutOfReach;
    }
    tap(*at);
    return CharacterTap::Tapped;
}

bool Person::slide(const ExposedView& slider, double value)
{
    // Not std::clamp: a range that a faulty slider reports upside down must not be undefined.
    double target = std::max(slider.minimumValue(), std::min(value, slider.maximumValue()));
    Point from = slider.pointForValue(slider.value());
    Point to = slider.pointForValue(target);
    // Both ends are checked before the first touch, so a drag is never left half done.
    if (!reaches(from) || !reaches(to)) {
        return false;
    }
    scene_.touchBegan(from);
    scene_.touchMoved(to);
    scene_.touchEnded(to);
    return true;
}

bool Person::tapAlertCancel()
{
    std::optional<ExposedAlert> front = frontAlert();
    // frontAlert also gives an alert that is not yet shown, hence the test of shown. A frame
    // without area stands for no cancel button.
    if (!front || !front->shown || front->cancelFrame.size.width <= 0 ||
        front->cancelFrame.size.height <= 0) {
        return false;
    }
    tap(front->cancelFrame.center());
    return true;
}

} // namespace Device
