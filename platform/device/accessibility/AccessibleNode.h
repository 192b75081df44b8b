#pragma once

#include "device/ExposedView.h"
#include "device/accessibility/AccessibleText.h"

#include <atk/atk.h>

#include <cstddef>
#include <string>
#include <vector>

namespace Device {

class AccessibleTree;

// One object of the published tree: what it stands for, the role and interfaces it is published
// with, what it showed when the tree was last brought in step with the scene (every question is
// answered from that, never from a view that may be gone), and its place in the tree. Its ATK
// object lives as long as the clients hold it; once the node is gone it answers as defunct.
class AccessibleNode
{
public:
    enum class Part
    {
        Application,
        Frame,
        Panel,
        View,
        Dialog,
        DialogText,
        DialogButton,
        Menu,
        MenuItem,
    };
    // The ATK interfaces it answers, as bits.
    enum Interface : unsigned
    {
        component = 1 << 0,
        text = 1 << 1,
        editableText = 1 << 2,
        value = 1 << 3,
        action = 1 << 4,
        window = 1 << 5,
    };

    // What it shows; offsets into the text in characters, as AT-SPI counts them.
    struct Snapshot
    {
        std::string name;
        std::string description;
        AccessibleText text;
        long caret = 0;
        long anchor = 0;
        // The same as the view's bytes, by which a caret that did not move is known.
        std::size_t caretBytes = 0;
        std::size_t anchorBytes = 0;
        double value = 0;
        double minimum = 0;
        double maximum = 0;
        double increment = 0;
        std::string valueText;
        Rect frame;
        bool focusable = false;
        bool focused = false;
        bool enabled = true;
        bool selected = false;
        bool editable = false;
        bool modal = false;
        bool active = false;

        bool operator==(const Snapshot&) const = default;
    };

    AccessibleNode(AccessibleTree& tree, Part part, AtkRole role, unsigned interfaces,
                   const ExposedView* view = nullptr);
    ~AccessibleNode();
    AccessibleNode(const AccessibleNode&) = delete;
    AccessibleNode& operator=(const AccessibleNode&) = delete;

    Part part() const { return part_; }
    AtkRole role() const { return role_; }
    unsigned interfaces() const { return interfaces_; }
    // The view it stands for (Part::View), or nullptr; only compared, never read, once the scene
    // may have changed.
    const ExposedView* view() const { return view_; }
    AtkObject* atk() const { return atk_; }
    AccessibleTree& tree() const { return tree_; }

    const Snapshot& snapshot() const { return snapshot_; }
    // Takes what it shows now and tells the clients what changed.
    void update(Snapshot now);

    AccessibleNode* parent() const { return parent_; }
    const std::vector<AccessibleNode*>& children() const { return children_; }
    int indexInParent() const;
    // Children in order; those added and removed are told to the clients.
    void setChildren(std::vector<AccessibleNode*> children);

    // Action names ("click", "increment", "decrement").
    const std::vector<std::string>& actions() const { return actions_; }
    void setActions(std::vector<std::string> actions) { actions_ = std::move(actions); }

    AtkStateSet* stateSet() const;

private:
    void tellTextChange(const AccessibleText& before, const AccessibleText& after) const;
    void tellState(AtkStateType state, bool before, bool after) const;

    AccessibleTree& tree_;
    Part part_;
    AtkRole role_;
    unsigned interfaces_;
    const ExposedView* view_;
    AtkObject* atk_;
    Snapshot snapshot_;
    AccessibleNode* parent_ = nullptr;
    std::vector<AccessibleNode*> children_;
    std::vector<std::string> actions_;
};

} // namespace Device
