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
// the alert in front as a modal dialog of its title, its message and its button, and the edit menu
// while it is open as a popup menu of its items (the one highlighted focused). sync() brings it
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
    // A node's extents; relative to its parent's for ATK_XY_PARENT.
    AtkRectangle extents(const AccessibleNode& node, Rect area, AtkCoordType coordinates) const;
    // Where a node's characters are laid out (its own frame where its view lays out none), and
    // the character at a point (-1 off its text), in ATK's coordinates.
    AtkRectangle textExtents(const AccessibleNode& node, AccessibleText::Run run,
                             AtkCoordType coordinates) const;
    long textOffsetAt(const AccessibleNode& node, gint x, gint y, AtkCoordType coordinates) const;
    // How the node's view draws its text (nullopt where it is gone or draws none), and the
    // display's font family.
    std::optional<ExposedView::TextStyle> textStyle(const AccessibleNode& node) const;
    std::string fontFamily() const { return display_.textMetrics().fontFamily(); }
    // The current locale's id, as ATK gives an object's locale ("de_DE").
    const std::string& locale() const;

    // An action by its name; false for one the node does not have.
    bool perform(AccessibleNode& node, const std::string& action);
    // A slider's value, set by a drag of its thumb.
    void setValue(AccessibleNode& node, double value);
    // An entry's characters [start, end) (end -1: to the end) replaced as an edit of its own.
    void replaceText(AccessibleNode& node, long start, long end, std::string text);
    // An entry's selection (character offsets; equal: the caret) set as a person's touch sets it.
    void selectText(AccessibleNode& node, long anchor, long caret);
    // The control focused as Tab focuses it; false for a node that takes no focus.
    bool focus(AccessibleNode& node);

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
    // What the view shows now; what it showed before (its node's snapshot) is kept where it says
    // nothing changed.
    AccessibleNode::Snapshot snapshotOf(const ExposedView& view, const AccessibleNode& node) const;
    // The alert in front as a dialog in the frame, made when it is first shown.
    void showDialog(const ExposedAlert& alert);
    void removeDialog();
    // The edit menu as a popup menu in the frame, its items made when it opens; the focus on the
    // highlighted item, or on the menu while none is.
    void showMenu(const ExposedMenu& menu);
    void removeMenu();
    // The frame's children: the panel, and the dialog and the menu where they are shown.
    void placeOnFrame();
    // The node that has the focus as last told, or nullptr.
    AccessibleNode* focusedNode() const;
    // Runs the work on the run loop's next turn, while the tree lives; with the view, only if the
    // scene still shows it.
    void later(std::function<void()> work);
    void later(const ExposedView* view, std::function<void(const ExposedView&)> work);
    bool stillShows(const ExposedView* view) const;
    // A point in ATK's coordinates as a point of the screen.
    Point screenPoint(double x, double y, AtkCoordType coordinates) const;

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
    std::unique_ptr<AccessibleNode> menu_;
    std::vector<std::unique_ptr<AccessibleNode>> menuItems_;
    std::string locale_;
    // Whether the tree lives: work queued for a later turn checks it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace Device
