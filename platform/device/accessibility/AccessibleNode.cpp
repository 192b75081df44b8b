/*
 * Keeps one object's last known state and turns differences into ATK signals. update() stores a
 * new snapshot and compares it with the old one, leaving text differences to tellTextChange() and
 * flags to tellState(). setChildren() does the same for the list of children and keeps their
 * parent links in step. stateSet() answers from the same stored snapshot.
 */
#include "device/accessibility/AccessibleNode.h"

#include "device/accessibility/AccessibleTree.h"
#include "device/accessibility/AtkAccessible.h"

#include <algorithm>

namespace Device {

// Members are built in declaration order, so when make() is given this node only the five before
// atk_ are set; snapshot_, parent_ and the lists are not yet initialized and must not be read
// there.
AccessibleNode::AccessibleNode(AccessibleTree& tree, Part part, AtkRole role, unsigned interfaces,
                               const ExposedView* view)
    : tree_(tree), part_(part), role_(role), interfaces_(interfaces), view_(view),
      atk_(AtkAccessible::make(*this))
{
}

AccessibleNode::~AccessibleNode()
{
    // Has to come before the unref: if ours is the last reference, that frees atk_, which could
    // then no longer be told that its node is gone.
    AtkAccessible::forget(atk_);
    g_object_unref(atk_);
}

int AccessibleNode::indexInParent() const
{
    if (parent_ == nullptr) {
        return -1;
    }
    const auto& siblings = parent_->children_;
    auto found = std::find(siblings.begin(), siblings.end(), this);
    // A node its parent no longer lists also gets -1, as a child does while setChildren() tells
    // its removal.
    return found == siblings.end() ? -1 : static_cast<int>(found - siblings.begin());
}

void AccessibleNode::setChildren(std::vector<AccessibleNode*> children)
{
    // Those that left first, from the last, so that each index told is the one it had.
    for (std::size_t i = children_.size(); i > 0; --i) {
        AccessibleNode* child = children_[i - 1];
        if (std::find(children.begin(), children.end(), child) == children.end()) {
            children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i - 1));
            g_signal_emit_by_name(atk_, "children-changed::remove", static_cast<gint>(i - 1), child->atk_);
            child->parent_ = nullptr;
        }
    }
    // Collected before children_ is replaced, since only the old list shows who is new. A child
    // that merely changes place is in both lists and causes no signal.
    std::vector<AccessibleNode*> added;
    for (AccessibleNode* child : children) {
        if (std::find(children_.begin(), children_.end(), child) == children_.end()) {
            added.push_back(child);
        }
    }
    children_ = std::move(children);
    for (AccessibleNode* child : children_) {
        child->parent_ = this;
        atk_object_set_parent(child->atk_, atk_);
    }
    // Told once the whole list and the parent links are in place, so each index is the final one:
    // [A] becoming [X, A, Y] tells X at 0 and Y at 2.
    for (AccessibleNode* child : added) {
        g_signal_emit_by_name(atk_, "children-changed::add", child->indexInParent(), child->atk_);
    }
}

void AccessibleNode::update(Snapshot now)
{
    if (now == snapshot_) {
        return;
    }
    Snapshot before = std::move(snapshot_);
    // Stored before the signals go out: handlers run inside the emit and may question the node,
    // which then answers with the new state.
    snapshot_ = std::move(now);
    const Snapshot& after = snapshot_;
    if (before.name != after.name) {
        g_object_notify(G_OBJECT(atk_), "accessible-name");
    }
    if (before.description != after.description) {
        g_object_notify(G_OBJECT(atk_), "accessible-description");
    }
    if ((interfaces_ & value) != 0 && (before.value != after.value || before.valueText != after.valueText)) {
        g_object_notify(G_OBJECT(atk_), "accessible-value");
        g_signal_emit_by_name(atk_, "value-changed", after.value, after.valueText.c_str());
    }
    // A control that takes the focus says so before its caret moves: a reader takes the caret's
    // moves in a control it has not yet followed the focus to for moves of its own.
    const bool gained = !before.focused && after.focused;
    if (gained) {
        tellState(ATK_STATE_FOCUSED, false, true);
    }
    if ((interfaces_ & text) != 0) {
        if (before.text != after.text) {
            tellTextChange(before.text, after.text);
        }
        if (before.caret != after.caret) {
            g_signal_emit_by_name(atk_, "text-caret-moved", static_cast<gint>(after.caret));
        }
        if (before.anchor != after.anchor || (before.caret != after.caret && after.anchor != after.caret)) {
            g_signal_emit_by_name(atk_, "text-selection-changed");
        }
    }
    if (before.frame != after.frame && (interfaces_ & component) != 0) {
        AtkRectangle bounds = tree_.extents(after.frame, ATK_XY_SCREEN);
        g_signal_emit_by_name(atk_, "bounds-changed", &bounds);
    }
    tellState(ATK_STATE_ENABLED, before.enabled, after.enabled);
    tellState(ATK_STATE_SENSITIVE, before.enabled, after.enabled);
    tellState(ATK_STATE_SELECTED, before.selected, after.selected);
    tellState(ATK_STATE_ACTIVE, before.active, after.active);
    // Otherwise last: a reader that follows the focus finds the rest already in place.
    if (!gained) {
        tellState(ATK_STATE_FOCUSED, before.focused, after.focused);
    }
}

void AccessibleNode::tellTextChange(const AccessibleText& before, const AccessibleText& after) const
{
    // One removal and one insertion around what both texts share at their ends, in whole
    // characters: one pass over each.
    const std::string& old = before.utf8();
    const std::string& now = after.utf8();
    const std::size_t shorter = std::min(old.size(), now.size());
    std::size_t prefix = 0;
    while (prefix < shorter && old[prefix] == now[prefix]) {
        ++prefix;
    }
    // The shared bytes may end inside a character: "é" (C3 A9) and "è" (C3 A8) share C3, so prefix
    // falls back from 1 to 0. At a text's end the index reads the terminating null, which
    // std::string allows.
    while (prefix > 0 &&
           !(AccessibleText::startsCharacter(old[prefix]) && AccessibleText::startsCharacter(now[prefix]))) {
        --prefix;
    }
    std::size_t suffix = 0;
    // Bounded by what the prefix left over, so that the two cannot overlap: from "aa" to "aaa" the
    // prefix is 2, the suffix 0, and one "a" is inserted at 2.
    while (suffix < shorter - prefix && old[old.size() - 1 - suffix] == now[now.size() - 1 - suffix]) {
        ++suffix;
    }
    // The shared end starts on a character in both.
    while (suffix > 0 && !AccessibleText::startsCharacter(old[old.size() - suffix])) {
        --suffix;
    }
    // Both texts agree up to prefix, so one offset serves both signals: "cat" to "cut" removes "a"
    // at 1, then inserts "u" at 1.
    const long at = before.offsetOf(prefix);
    const std::string removed = old.substr(prefix, old.size() - prefix - suffix);
    const std::string inserted = now.substr(prefix, now.size() - prefix - suffix);
    if (!removed.empty()) {
        g_signal_emit_by_name(atk_, "text-remove", static_cast<gint>(at),
                              static_cast<gint>(AccessibleText::characterCount(removed)), removed.c_str());
    }
    if (!inserted.empty()) {
        g_signal_emit_by_name(atk_, "text-insert", static_cast<gint>(at),
                              static_cast<gint>(AccessibleText::characterCount(inserted)), inserted.c_str());
    }
}

void AccessibleNode::tellState(AtkStateType state, bool before, bool after) const
{
    if (before != after) {
        atk_object_notify_state_change(atk_, state, after);
    }
}

// Builds a new set on each call; the caller owns the reference and has to release it.
AtkStateSet* AccessibleNode::stateSet() const
{
    AtkStateSet* states = atk_state_set_new();
    const Snapshot& now = snapshot_;
    atk_state_set_add_state(states, ATK_STATE_VISIBLE);
    atk_state_set_add_state(states, ATK_STATE_SHOWING);
    const auto addIf = [&](bool condition, AtkStateType state) {
        if (condition) {
            atk_state_set_add_state(states, state);
        }
    };
    addIf(now.enabled, ATK_STATE_ENABLED);
    addIf(now.enabled, ATK_STATE_SENSITIVE);
    addIf(now.focusable, ATK_STATE_FOCUSABLE);
    addIf(now.focused, ATK_STATE_FOCUSED);
    addIf(now.selected, ATK_STATE_SELECTED);
    addIf(now.editable, ATK_STATE_EDITABLE);
    addIf(now.editable, ATK_STATE_SINGLE_LINE);
    addIf(now.modal, ATK_STATE_MODAL);
    addIf(now.active, ATK_STATE_ACTIVE);
    addIf(role_ == ATK_ROLE_SLIDER, ATK_STATE_HORIZONTAL);
    return states;
}

} // namespace Device
