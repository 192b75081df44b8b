#pragma once

#include "device/Scene.h"
#include "device/ViewReference.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Device {

// A person at the device: what their eye finds on the screen and what their finger does there.
// The script runner, the terminal's keys and the tests act on the app through it, as a person would.
class Person
{
public:
    struct CountedView
    {
        ViewReference reference;
        const ExposedView* view;
    };

    explicit Person(Scene& scene) : scene_(scene) {}

    // Every view of the app window in depth-first order, each before its subviews, which are
    // looked into when visit returns true. Iterative, so a deep tree cannot exhaust the stack.
    void walk(const std::function<bool(const ExposedView&)>& visit) const;
    // The counted views in depth-first order, each with its name; a counted view's own parts are
    // not looked into.
    std::vector<CountedView> countedViews() const;
    // The counted view of that name, or nullptr.
    const ExposedView* find(const ViewReference& reference) const;
    // The alert in front (shown, or about to be), or nullopt when there is none.
    std::optional<ExposedAlert> frontAlert() const;
    // An alert is shown over the page.
    bool seesAlert() const;
    // What has the keyboard focus, as a script names it: a counted view ("entry[0]"), "alert"
    // while an alert is shown (its button has it), or "none".
    std::string focusName() const;
    // The counted view that has the keyboard focus, or nullptr.
    const ExposedView* focusedView() const;

    // Whether a finger can touch the point: it lies on the app window.
    bool reaches(Point point) const;

    // A touch down and up at a point in screen coordinates.
    void tap(Point point);
    // A tap at the centre of the view; false, with nothing touched, where the finger cannot reach.
    bool tap(const ExposedView& view);
    // A drag of the slider's thumb from where it is to where it takes the value clamped into its
    // range (a drag still when the slider has that value already); false, with nothing touched,
    // where either end lies out of reach.
    bool slide(const ExposedView& slider, double value);
    enum class CharacterTap
    {
        Tapped,
        PastTheEnd,
        OutOfReach,
    };
    // A tap where an entry's caret goes before its character `index`; a place scrolled out of the
    // entry's sight is brought into it first. Nothing is touched unless it answers Tapped.
    CharacterTap tapCharacter(const ExposedView& entry, std::size_t index);
    // A tap on the cancel button of the alert shown; false, with nothing touched, when no alert
    // is shown or it shows no cancel button.
    bool tapAlertCancel();
    // Turns the device a quarter in their hand.
    void rotate(Rotation rotation) { scene_.rotate(rotation); }

private:
    Scene& scene_;
};

} // namespace Device
