/*
 * Mirrors the scene into a tree of AccessibleNode objects for ATK clients and turns what those
 * clients ask for into input on the scene. State flows out through sync(), which lays the scene
 * out, takes a snapshot per published view, alert and menu, and hands the snapshots to the nodes
 * in an order that reports lost focus before gained focus. Requests flow back through later():
 * they are checked against the node at once, then queued for the run loop and checked again
 * against the scene when they run. Between the two, the geometry methods convert between screen
 * points and ATK's window, desktop and parent coordinates, and between character and byte offsets.
 */
#include "device/accessibility/AccessibleTree.h"

#include "core/Locale.h"
#include "core/RunLoop.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace Device {

namespace {

using Part = AccessibleNode::Part;

// How a view is published: by its kind where that says more than its traits (an entry), else by
// its traits.
struct Publication
{
    // The role also serves as the node's identity: nodeFor keeps a node while its view's role
    // stays the same, and snapshotOf picks the fields to fill by it.
    AtkRole role;
    unsigned interfaces;
    std::vector<std::string> actions;
};

// The order of the tests decides where a view fits several cases. An entry is an entry whatever
// its traits, and a view with both the button and the adjustable trait becomes a push button with
// "click" and no "increment" or "decrement".
Publication publicationOf(const ExposedView& view)
{
    const AccessibilityTraits traits = view.accessibilityTraits();
    if (view.kind() == ViewKind::Entry) {
        return {ATK_ROLE_ENTRY,
                AccessibleNode::component | AccessibleNode::text | AccessibleNode::editableText,
                {}};
    }
    if ((traits & AccessibilityTrait::button) != 0) {
        return {ATK_ROLE_PUSH_BUTTON, AccessibleNode::component | AccessibleNode::action, {"click"}};
    }
    if ((traits & AccessibilityTrait::adjustable) != 0) {
        return {ATK_ROLE_SLIDER,
                AccessibleNode::component | AccessibleNode::value | AccessibleNode::action,
                {"increment", "decrement"}};
    }
    if ((traits & AccessibilityTrait::staticText) != 0) {
        return {ATK_ROLE_LABEL, AccessibleNode::component | AccessibleNode::text, {}};
    }
    return {ATK_ROLE_UNKNOWN, AccessibleNode::component, {}};
}

} // namespace

AccessibleTree::AccessibleTree(Scene& scene, const Display& display, const std::string& appName)
    : scene_(scene), display_(display), person_(scene), appName_(appName),
      application_(std::make_unique<AccessibleNode>(*this, Part::Application, ATK_ROLE_APPLICATION, 0)),
      frame_(std::make_unique<AccessibleNode>(*this, Part::Frame, ATK_ROLE_FRAME,
                                              AccessibleNode::component | AccessibleNode::window)),
      panel_(std::make_unique<AccessibleNode>(*this, Part::Panel, ATK_ROLE_PANEL, AccessibleNode::component))
{
    // An id such as "de_DE@collation=phonebook" is cut to "de_DE". Without an '@', find gives npos
    // and substr keeps the whole id.
    const std::string& id = Platform::Locale::current().id();
    locale_ = id.substr(0, id.find('@'));
    application_->setChildren({frame_.get()});
    frame_->setChildren({panel_.get()});
    // The first sync comes last because it updates the three nodes made above without testing for
    // them. It also gives them their names and frames, so the tree is filled when the constructor
    // returns.
    sync();
}

// The flag is cleared first; queued work holds its own share of it and can still read it once the
// tree is gone. Members are destroyed in reverse order of declaration, which here means children
// before parents (menu items before the menu, views before the panel), so each parent has to drop
// its list beforehand.
AccessibleTree::~AccessibleTree()
{
    *alive_ = false;
    // No parent refers to a child that goes before it.
    if (dialog_) {
        dialog_->setChildren({});
    }
    if (menu_) {
        menu_->setChildren({});
    }
    panel_->setChildren({});
    frame_->setChildren({});
    application_->setChildren({});
}

// The pointers are borrowed from the scene. Both sync() and stillShows() go by this list, so a
// request reaches a view under the same conditions that get it published. The callback's result
// says whether the walk goes down into the view, and testing for hidden first drops a hidden
// element with everything below it.
std::vector<const ExposedView*> AccessibleTree::elements() const
{
    std::vector<const ExposedView*> found;
    person_.walk([&](const ExposedView& view) {
        if (view.isHidden()) {
            return false;
        }
        if (view.isAccessibilityElement()) {
            found.push_back(&view);
            return false;
        }
        return true;
    });
    return found;
}

// The node still holds its previous snapshot here, since sync() updates nodes after all snapshots
// are taken. That is what lets an entry reuse its text and caret. shownAlert_ must already be
// current when this is called.
AccessibleNode::Snapshot AccessibleTree::snapshotOf(const ExposedView& view, const AccessibleNode& node) const
{
    AccessibleNode::Snapshot now;
    const AccessibilityTraits traits = view.accessibilityTraits();
    now.name = view.accessibilityLabel();
    now.frame = view.accessibilityFrame();
    now.enabled = (traits & AccessibilityTrait::notEnabled) == 0;
    now.selected = (traits & AccessibilityTrait::selected) != 0;
    // The alert's button reports the focus while an alert is shown, so no view may report it at
    // the same time.
    now.focused = view.isFocused() && !shownAlert_;
    switch (publicationOf(view).role) {
    case ATK_ROLE_ENTRY: {
        now.editable = true;
        now.focusable = true;
        // The text is read again only when the entry says it changed, and the caret counted in
        // characters again only when it moved.
        const AccessibleNode::Snapshot& before = node.snapshot();
        const std::uint64_t revision = view.textRevision();
        // Revision 0 has to be ruled out before comparing: two texts without a count would
        // otherwise pass as equal and a change would be missed. When the revisions match, the copy
        // shares the earlier text and view.text() is not called.
        now.text = revision != 0 && revision == before.text.revision()
                       ? before.text
                       : AccessibleText(view.text(), revision);
        const ExposedView::TextCaret caret = view.textCaret().value_or(ExposedView::TextCaret{});
        now.caretBytes = caret.caret;
        now.anchorBytes = caret.anchor;
        // The byte offsets alone don't settle it, because the same byte can be another character
        // in another text: byte 4 is offset 4 in "abcd" but offset 2 in "éé", whose letters take
        // two bytes each.
        const bool same =
            now.text == before.text && caret.caret == before.caretBytes && caret.anchor == before.anchorBytes;
        now.caret = same ? before.caret : now.text.offsetOf(caret.caret);
        now.anchor = same ? before.anchor : now.text.offsetOf(caret.anchor);
        break;
    }
    case ATK_ROLE_LABEL:
        now.text = AccessibleText(view.text());
        break;
    case ATK_ROLE_SLIDER:
        // With a range from 0 to 50 the increment below comes out as 0.5.
        now.value = view.value();
        now.minimum = view.minimumValue();
        now.maximum = view.maximumValue();
        // A hundredth of the range, the slider's smallest step from the keyboard.
        now.increment = (now.maximum - now.minimum) / 100;
        now.valueText = view.accessibilityValue();
        now.focusable = true;
        break;
    case ATK_ROLE_PUSH_BUTTON:
        now.focusable = true;
        break;
    default:
        break;
    }
    return now;
}

// Moves the view's node out of `before` and into views_, so whatever is left in `before` after all
// elements are handled belongs to views that went or changed role. The returned reference survives
// later insertions, since the map owns the node through a pointer.
AccessibleNode& AccessibleTree::nodeFor(const ExposedView& view, Nodes& before)
{
    const Publication publication = publicationOf(view);
    // A view that is published otherwise now (its traits changed) is a new object to the clients;
    // the old one goes with those that are gone.
    if (auto kept = before.find(&view); kept != before.end() && kept->second->role() == publication.role) {
        // Extracting moves the map entry itself, so the AccessibleNode stays the same object and
        // clients that hold it see a change rather than a new control.
        return *views_.insert(before.extract(kept)).position->second;
    }
    auto node =
        std::make_unique<AccessibleNode>(*this, Part::View, publication.role, publication.interfaces, &view);
    node->setActions(publication.actions);
    return *views_.emplace(&view, std::move(node)).first->second;
}

void AccessibleTree::sync()
{
    // Kept for a comparison of addresses at the end; the node may be destroyed before then, so it
    // must not be dereferenced.
    AccessibleNode* focusedBefore = focusedNode();
    // Layout comes before anything is read, as the frames taken below depend on it.
    scene_.layoutIfNeeded();
    std::optional<ExposedAlert> alert = person_.frontAlert();
    if (alert && !alert->shown) {
        alert.reset();
    }
    // Set before the snapshots are taken, because snapshotOf reads it to withhold the focus from
    // the views. An alert that exists but is not shown yet counts as none.
    shownAlert_ = alert ? std::optional<ShownAlert>(ShownAlert{alert->title, alert->message, alert->cancel})
                        : std::nullopt;
    // An alert that went goes first, so that a reader hears it go before the focus comes back.
    if (dialog_ && (!alert || dialogTitle_->snapshot().text.utf8() != alert->title ||
                    dialogMessage_->snapshot().text.utf8() != alert->message ||
                    dialogButton_->snapshot().name != alert->cancel)) {
        removeDialog();
    }
    // So does a menu that closed, before the focus comes back to the entry.
    const std::optional<ExposedMenu> menu = scene_.menu();
    // The item count is what decides whether the nodes can stay. A menu that goes from three items
    // to three others keeps its nodes and has them updated in place; one that goes from three to
    // four is rebuilt, which showMenu relies on when it indexes menuItems_.
    if (menu_ && (!menu || menu->items.size() != menuItems_.size())) {
        removeMenu();
    }

    // views_ starts empty and is refilled by nodeFor, while `gone` keeps the old nodes alive until
    // the panel has let go of them.
    Nodes gone;
    gone.swap(views_);
    std::vector<AccessibleNode*> children;
    std::vector<AccessibleNode::Snapshot> snapshots;
    // All snapshots are collected before any node is updated, because finding who loses the focus
    // needs the old and the new state side by side.
    for (const ExposedView* view : elements()) {
        AccessibleNode& node = nodeFor(*view, gone);
        snapshots.push_back(snapshotOf(*view, node));
        // While the menu is open the keys go to it: it has the focus.
        snapshots.back().focused = snapshots.back().focused && !menu;
        children.push_back(&node);
    }
    // The control that loses the focus is told before the one that takes it.
    std::vector<bool> losing;
    // Worked out ahead of the updates, which move the snapshots away. If the focus goes from the
    // third control to the first, this gives {false, false, true}: the first pass updates the
    // third control, the second pass the other two, and each is updated once.
    for (std::size_t i = 0; i < children.size(); ++i) {
        losing.push_back(children[i]->snapshot().focused && !snapshots[i].focused);
    }
    for (bool first : {true, false}) {
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (losing[i] == first) {
                children[i]->update(std::move(snapshots[i]));
            }
        }
    }
    // Those that went leave the panel before they go.
    panel_->setChildren(children);
    gone.clear();
    const ExposedView* root = scene_.rootView();
    AccessibleNode::Snapshot panel;
    panel.frame = root != nullptr ? root->frameOnScreen() : Rect{};
    panel_->update(panel);

    // The dialog and the menu come after the views, so that a view has reported losing the focus
    // before the alert's button or the menu reports taking it.
    if (alert) {
        showDialog(*alert);
    }
    if (menu) {
        showMenu(*menu);
    }

    AccessibleNode::Snapshot frame;
    frame.name = appName_;
    frame.frame = {{0, 0}, scene_.screenSize()};
    frame.active = scene_.isActive();
    // Read before the update, which replaces the snapshot it comes from.
    const bool wasActive = frame_->snapshot().active;
    frame_->update(frame);
    // The window's own events, by which a reader knows which window it is in; coming back to it, a
    // reader is told again what has the focus there, as it would be on any window.
    if (frame.active != wasActive) {
        g_signal_emit_by_name(frame_->atk(), frame.active ? "activate" : "deactivate");
        if (AccessibleNode* focused = frame.active ? focusedNode() : nullptr) {
            // If the focus moved during this sync, the updates above have already announced it;
            // only a focus that stayed put needs repeating.
            if (focused == focusedBefore) {
                atk_object_notify_state_change(focused->atk(), ATK_STATE_FOCUSED, true);
            }
        }
    }
    AccessibleNode::Snapshot application;
    application.name = appName_;
    application_->update(application);
}

// Answers from the snapshots, so during a sync the result depends on which updates have been made.
// The dialog's button is looked at first and wins over an open menu, and the menu wins over the
// views.
AccessibleNode* AccessibleTree::focusedNode() const
{
    if (dialogButton_ && dialogButton_->snapshot().focused) {
        return dialogButton_.get();
    }
    if (menu_ && menu_->snapshot().focused) {
        return menu_.get();
    }
    for (const auto& item : menuItems_) {
        if (item->snapshot().focused) {
            return item.get();
        }
    }
    for (AccessibleNode* node : panel_->children()) {
        if (node->snapshot().focused) {
            return node;
        }
    }
    return nullptr;
}

// Rebuilds the whole list from dialog_ and menu_, so a caller sets or empties those members first.
// The panel stays the first child whatever else is shown.
void AccessibleTree::placeOnFrame()
{
    std::vector<AccessibleNode*> children{panel_.get()};
    for (AccessibleNode* shown : {dialog_.get(), menu_.get()}) {
        if (shown != nullptr) {
            children.push_back(shown);
        }
    }
    frame_->setChildren(children);
}

// Moving the pointer to a local empties dialog_, which makes placeOnFrame leave the dialog out,
// while the object itself lives until the end of the function. The child nodes are reset after the
// dialog has dropped them.
void AccessibleTree::removeDialog()
{
    // The frame lets it go before it goes, and it lets its children go before they go.
    const std::unique_ptr<AccessibleNode> dialog = std::move(dialog_);
    placeOnFrame();
    dialog->setChildren({});
    dialogButton_.reset();
    dialogMessage_.reset();
    dialogTitle_.reset();
}

void AccessibleTree::removeMenu()
{
    const std::unique_ptr<AccessibleNode> menu = std::move(menu_);
    placeOnFrame();
    menu->setChildren({});
    // Emptying the list also matters to focusedNode, which walks it without asking whether a menu
    // is open.
    menuItems_.clear();
}

// Runs on each sync while the menu is open, but makes nodes only when there are none. It needs
// menuItems_ to match menu.items in number, which sync() ensures by removing a menu whose count
// differs.
void AccessibleTree::showMenu(const ExposedMenu& menu)
{
    if (!menu_) {
        menu_ = std::make_unique<AccessibleNode>(*this, Part::Menu, ATK_ROLE_POPUP_MENU,
                                                 AccessibleNode::component);
        std::vector<AccessibleNode*> items;
        for (std::size_t i = 0; i < menu.items.size(); ++i) {
            menuItems_.push_back(
                std::make_unique<AccessibleNode>(*this, Part::MenuItem, ATK_ROLE_MENU_ITEM,
                                                 AccessibleNode::component | AccessibleNode::action));
            menuItems_.back()->setActions({"click"});
            items.push_back(menuItems_.back().get());
        }
        // The items are attached before the menu joins the frame, so clients meet a menu that
        // already has its children.
        menu_->setChildren(items);
        placeOnFrame();
    }
    std::vector<std::pair<AccessibleNode*, AccessibleNode::Snapshot>> updates;
    AccessibleNode::Snapshot box;
    box.frame = menu.frame;
    box.focusable = true;
    box.focused = !menu.highlighted;
    box.active = true;
    updates.emplace_back(menu_.get(), box);
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
        AccessibleNode::Snapshot item;
        item.name = menu.items[i].title;
        item.frame = menu.items[i].frame;
        item.enabled = menu.items[i].enabled;
        item.focusable = menu.items[i].enabled;
        // With item 1 of three highlighted, that item is focused and selected and the menu box is
        // not focused. With none highlighted, no item matches and the box has the focus.
        item.focused = item.selected = menu.highlighted == i;
        updates.emplace_back(menuItems_[i].get(), item);
    }
    // What loses the focus is told before what takes it.
    for (bool losing : {true, false}) {
        // The test reads the live snapshot, so a node that lost the focus in the first pass
        // matches again in the second and gets the same snapshot twice, which brings nothing new.
        // The snapshot is therefore passed without being moved from.
        for (auto& [node, now] : updates) {
            if ((node->snapshot().focused && !now.focused) == losing) {
                node->update(now);
            }
        }
    }
}

// Called on each sync while the alert is shown. The nodes are made once, and later calls refresh
// their frames and states; an alert with other texts finds dialog_ already emptied by sync() and
// gets new nodes.
void AccessibleTree::showDialog(const ExposedAlert& alert)
{
    if (!dialog_) {
        dialog_ =
            std::make_unique<AccessibleNode>(*this, Part::Dialog, ATK_ROLE_DIALOG, AccessibleNode::component);
        dialogTitle_ = std::make_unique<AccessibleNode>(*this, Part::DialogText, ATK_ROLE_LABEL,
                                                        AccessibleNode::component | AccessibleNode::text);
        dialogMessage_ = std::make_unique<AccessibleNode>(*this, Part::DialogText, ATK_ROLE_LABEL,
                                                          AccessibleNode::component | AccessibleNode::text);
        dialogButton_ = std::make_unique<AccessibleNode>(*this, Part::DialogButton, ATK_ROLE_PUSH_BUTTON,
                                                         AccessibleNode::component | AccessibleNode::action);
        dialogButton_->setActions({"click"});
    }
    // The message is read once, as the dialog's text, not again as its description.
    AccessibleNode::Snapshot dialog;
    dialog.name = alert.title;
    dialog.frame = alert.frame;
    dialog.modal = alert.modal;
    dialog.active = true;
    dialog_->update(dialog);
    const std::tuple<AccessibleNode*, const std::string&, Rect> labels[] = {
        {dialogTitle_.get(), alert.title, alert.titleFrame},
        {dialogMessage_.get(), alert.message, alert.messageFrame},
    };
    // Each string goes into both name and text. sync() compares the text with the alert's title
    // and message to tell whether the dialog is still the right one, so it has to be filled here.
    for (const auto& [node, text, frame] : labels) {
        AccessibleNode::Snapshot label;
        label.name = text;
        label.text = AccessibleText(text);
        label.frame = frame;
        node->update(label);
    }
    dialog_->setChildren({dialogTitle_.get(), dialogMessage_.get(), dialogButton_.get()});
    placeOnFrame();
    AccessibleNode::Snapshot button;
    button.name = alert.cancel;
    button.frame = alert.cancelFrame;
    button.focusable = true;
    // The alert holds the keys while it is shown (Return, Space and Escape dismiss it); its button
    // takes the focus once the dialog is in the tree.
    button.focused = true;
    dialogButton_->update(button);
}

// Without a window the area is returned in points for every coordinate type. Position and size are
// rounded separately: x 10.4 with width 5.4 gives 10 and 5, although the right edge at 15.8 would
// round to 16.
AtkRectangle AccessibleTree::extents(Rect area, AtkCoordType coordinates) const
{
    Rect placed = area;
    if (std::optional<Display::DesktopArea> desktop = display_.onDesktop(area)) {
        placed = desktop->inWindow;
        if (coordinates == ATK_XY_SCREEN) {
            placed.origin.x += desktop->windowOrigin.x;
            placed.origin.y += desktop->windowOrigin.y;
        }
    }
    const auto whole = [](double units) { return static_cast<gint>(std::lround(units)); };
    return {whole(placed.minX()), whole(placed.minY()), whole(placed.size.width), whole(placed.size.height)};
}

AtkRectangle AccessibleTree::extents(const AccessibleNode& node, Rect area, AtkCoordType coordinates) const
{
    if (coordinates != ATK_XY_PARENT) {
        return extents(area, coordinates);
    }
    // Both boxes are taken in window coordinates and then subtracted: a child at x 30 in a parent
    // at x 10 gives 20. A node without a parent keeps its window coordinates.
    AtkRectangle box = extents(area, ATK_XY_WINDOW);
    if (const AccessibleNode* parent = node.parent()) {
        const AtkRectangle origin = extents(parent->snapshot().frame, ATK_XY_WINDOW);
        box.x -= origin.x;
        box.y -= origin.y;
    }
    return box;
}

AtkRectangle AccessibleTree::textExtents(const AccessibleNode& node, AccessibleText::Run run,
                                         AtkCoordType coordinates) const
{
    const AccessibleText& text = node.snapshot().text;
    std::optional<Rect> area;
    // The view pointer may outlive its view, so it is looked up in the scene before it is used.
    // The run is in characters and the view takes bytes: in "aéb" the run [1, 2) becomes bytes 1
    // to 3.
    if (stillShows(node.view())) {
        area = node.view()->textRangeFrame(text.byteAt(run.start), text.byteAt(run.end));
    }
    return extents(node, area.value_or(node.snapshot().frame), coordinates);
}

long AccessibleTree::textOffsetAt(const AccessibleNode& node, gint x, gint y, AtkCoordType coordinates) const
{
    if (!stillShows(node.view())) {
        return -1;
    }
    double atX = x, atY = y;
    // Adding the parent's window origin turns a parent-relative point into a window one: x 5 in a
    // parent at x 20 is 25. The type is then switched, because screenPoint treats anything but
    // ATK_XY_SCREEN as window coordinates.
    if (coordinates == ATK_XY_PARENT) {
        if (const AccessibleNode* parent = node.parent()) {
            const AtkRectangle origin = extents(parent->snapshot().frame, ATK_XY_WINDOW);
            atX += origin.x;
            atY += origin.y;
        }
        coordinates = ATK_XY_WINDOW;
    }
    const Point point = screenPoint(atX, atY, coordinates);
    const std::optional<std::size_t> byte = node.view()->textOffsetAt(point);
    return byte ? node.snapshot().text.offsetOf(*byte) : -1;
}

// The inverse of extents(). With the window at (100, 50) on the desktop and the unit square at
// (10, 10) sized 2 by 2 in it, the desktop point (130, 80) is (30, 30) in the window and (10, 10)
// on the screen. With no window, or a size that can't be divided by, the point comes back
// unchanged, as extents() leaves areas unchanged without a window.
Point AccessibleTree::screenPoint(double x, double y, AtkCoordType coordinates) const
{
    // The display's placement is a scale and a shift: a unit square says both.
    const std::optional<Display::DesktopArea> unit = display_.onDesktop({{0, 0}, {1, 1}});
    if (!unit || unit->inWindow.size.width <= 0 || unit->inWindow.size.height <= 0) {
        return {x, y};
    }
    double inWindowX = x, inWindowY = y;
    if (coordinates == ATK_XY_SCREEN) {
        inWindowX -= unit->windowOrigin.x;
        inWindowY -= unit->windowOrigin.y;
    }
    return {(inWindowX - unit->inWindow.minX()) / unit->inWindow.size.width,
            (inWindowY - unit->inWindow.minY()) / unit->inWindow.size.height};
}

std::optional<ExposedView::TextStyle> AccessibleTree::textStyle(const AccessibleNode& node) const
{
    return stillShows(node.view()) ? node.view()->textStyle() : std::nullopt;
}

const std::string& AccessibleTree::locale() const
{
    return locale_;
}

// True means the action was accepted and queued, not that it has happened. Dialog buttons and menu
// items are handled before the rest because they are made without a view, and the work queued for
// a view would be dropped for them.
bool AccessibleTree::perform(AccessibleNode& node, const std::string& action)
{
    const auto& actions = node.actions();
    if (std::find(actions.begin(), actions.end(), action) == actions.end()) {
        return false;
    }
    if (node.part() == Part::DialogButton) {
        later([this] { person_.tapAlertCancel(); });
        return true;
    }
    if (node.part() == Part::MenuItem) {
        // A person's tap on the item, while the menu is still open.
        const Point at = node.snapshot().frame.center();
        later([this, at] {
            if (scene_.menu()) {
                person_.tap(at);
            }
        });
        return true;
    }
    if (action == "click") {
        later(node.view(), [this](const ExposedView& view) {
            // The view is offered the action first; the tap is for a view that does not take it.
            if (!scene_.accessibilityAction(view, AccessibilityAction::Activate)) {
                person_.tap(view);
            }
        });
    } else {
        // Nothing but "increment" or "decrement" arrives here: "click" is handled above, and a
        // name the node lacks was turned away at the start.
        const AccessibilityAction step =
            action == "increment" ? AccessibilityAction::Increment : AccessibilityAction::Decrement;
        later(node.view(), [this, step](const ExposedView& view) { scene_.accessibilityAction(view, step); });
    }
    return true;
}

void AccessibleTree::setValue(AccessibleNode& node, double value)
{
    if (node.role() == ATK_ROLE_SLIDER) {
        later(node.view(), [this, value](const ExposedView& view) { person_.slide(view, value); });
    }
}

void AccessibleTree::replaceText(AccessibleNode& node, long start, long end, std::string text)
{
    if (node.role() != ATK_ROLE_ENTRY) {
        return;
    }
    later(node.view(), [this, start, end, text = std::move(text)](const ExposedView& view) {
        // Offsets into the text the entry has now, which a person's typing may have changed.
        const AccessibleText current(view.text());
        // Clamping happens against the text at this moment. If a client asked for [1, 4) in
        // "hello" and the text is "hi" by now, the run becomes [1, 2) and replaces the "i".
        const AccessibleText::Run run = current.range(start, end);
        scene_.replaceText(view, current.byteAt(run.start), current.byteAt(run.end), text);
    });
}

void AccessibleTree::selectText(AccessibleNode& node, long anchor, long caret)
{
    if (node.role() != ATK_ROLE_ENTRY) {
        return;
    }
    later(node.view(), [this, anchor, caret](const ExposedView& view) {
        const AccessibleText current(view.text());
        // The two offsets are converted separately and keep their order, so a selection whose
        // caret lies before its anchor stays that way. byteAt clamps each to the current text.
        scene_.selectText(view, current.byteAt(anchor), current.byteAt(caret));
    });
}

bool AccessibleTree::focus(AccessibleNode& node)
{
    // The dialog's button answers true with nothing queued, because it already has the focus while
    // the alert is shown. The menu and its items answer false even where their snapshots say
    // focusable.
    if (!node.snapshot().focusable || node.part() != Part::View) {
        return node.part() == Part::DialogButton;
    }
    later(node.view(), [this](const ExposedView& view) { scene_.focus(view); });
    return true;
}

// The closure takes its own share of the flag and reads it before running work that captured the
// tree's pointer. The flag is a plain bool without a lock, so the tree has to be destroyed on the
// thread that runs the main loop.
void AccessibleTree::later(std::function<void()> work)
{
    Platform::RunLoop::main().post([alive = alive_, work = std::move(work)] {
        if (*alive) {
            work();
        }
    });
}

// The outer later() establishes that the tree lives before stillShows walks its scene. A request
// for a view that was hidden or removed in the meantime is dropped without a word to the client.
void AccessibleTree::later(const ExposedView* view, std::function<void(const ExposedView&)> work)
{
    later([this, view, work = std::move(work)] {
        if (stillShows(view)) {
            work(*view);
        }
    });
}

// Compares addresses and does not dereference the argument, so it can be asked about a view that
// no longer exists; a null pointer matches nothing. Each call walks the scene afresh.
bool AccessibleTree::stillShows(const ExposedView* view) const
{
    const std::vector<const ExposedView*> now = elements();
    return std::find(now.begin(), now.end(), view) != now.end();
}

} // namespace Device
