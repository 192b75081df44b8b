#pragma once

#include "device/Display.h"
#include "device/Person.h"
#include "device/Scene.h"
#include "device/accessibility/AccessibleNode.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Device {

// The published tree, kept in step with the scene: the application, its frame (the window), a
// panel with the accessibility elements of the page in depth-first order (an element's own views
// are not looked into, a view that is no element is looked through, a hidden one is left out), and
// the alert in front as a modal dialog of its title, its message and its button. sync() brings it
// in step and tells the clients each change. What clients ask to be done is done on the run
// loop's next turn, as a person's input is, on the view if it is still there.
class AccessibleTree
{
public:
    AccessibleTree(Scene& scene, const Display& display, const std::string& appName);
    ~AccessibleTree();
    AccessibleTree(const AccessibleTree&) = delete;
    AccessibleTree& operator=(const AccessibleTree&) = delete;

    AccessibleNode& application() { return *application_; }
    AccessibleNode& frame() { return *frame_; }
    void sync();
    // Where an area of the screen (points) is, as ATK gives extents: on the desktop, or in the
    // window (the points themselves where the display shows no window).
    AtkRectangle extents(Rect area, AtkCoordType coordinates) const;

    // An action by its name; false for one the node does not have.
    bool perform(AccessibleNode& node, const std::string& action);
    // A slider's value, set by a drag of its thumb.
    void setValue(AccessibleNode& node, double value);
    // An entry's characters [start, end) (end -1: to the end) replaced as an edit of its own.
    void replaceText(AccessibleNode& node, long start, long end, std::string text);

private:
    // The front alert's texts, which tell one alert from the next.
    struct ShownAlert
    {
        std::string title;
        std::string message;
        std::string cancel;
        bool operator==(const ShownAlert&) const = default;
    };

    using Nodes = std::map<const ExposedView*, std::unique_ptr<AccessibleNode>>;

    std::vector<const ExposedView*> elements() const;
    // The view's node, kept from `before` where it is there and published alike, or new.
    AccessibleNode& nodeFor(const ExposedView& view, Nodes& before);
    AccessibleNode::Snapshot snapshotOf(const ExposedView& view) const;
    // The alert in front as a dialog in the frame, made when it is first shown.
    void showDialog(const ExposedAlert& alert);
    void removeDialog();
    // Runs the work on the run loop's next turn, while the tree lives; with the view, only if the
    // scene still shows it.
    void later(std::function<void()> work);
    void later(const ExposedView* view, std::function<void(const ExposedView&)> work);
    bool stillShows(const ExposedView* view) const;

    Scene& scene_;
    const Display& display_;
    Person person_;
    std::string appName_;
    std::unique_ptr<AccessibleNode> application_;
    std::unique_ptr<AccessibleNode> frame_;
    std::unique_ptr<AccessibleNode> panel_;
    Nodes views_;
    std::unique_ptr<AccessibleNode> dialog_;
    std::unique_ptr<AccessibleNode> dialogTitle_;
    std::unique_ptr<AccessibleNode> dialogMessage_;
    std::unique_ptr<AccessibleNode> dialogButton_;
    std::optional<ShownAlert> shownAlert_;
    // Whether the tree lives: work queued for a later turn checks it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace Device
