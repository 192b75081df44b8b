#include "device/accessibility/AtkAccessible.h"

#include "device/accessibility/AccessibleNode.h"
#include "device/accessibility/AccessibleTree.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <string>

namespace Device {

namespace {

struct Instance
{
    AtkObject parent;
    AccessibleNode* node;
};

struct InstanceClass
{
    AtkObjectClass parent;
};

AccessibleNode* nodeOf(gpointer object)
{
    return AtkAccessible::node(object);
}

const AccessibleNode::Snapshot* snapshotOf(gpointer object)
{
    AccessibleNode* node = nodeOf(object);
    return node != nullptr ? &node->snapshot() : nullptr;
}

// Offsets in characters: a range of -1 ends at the text's end.
std::string slice(const std::string& text, gint start, gint end)
{
    const glong length = g_utf8_strlen(text.c_str(), -1);
    const glong from = std::clamp<glong>(start, 0, length);
    const glong to = end < 0 ? length : std::clamp<glong>(end, from, length);
    const char* begin = g_utf8_offset_to_pointer(text.c_str(), from);
    const char* stop = g_utf8_offset_to_pointer(text.c_str(), to);
    return std::string(begin, stop);
}

// AtkObject

const gchar* objectName(AtkObject* object)
{
    const auto* now = snapshotOf(object);
    return now != nullptr ? now->name.c_str() : "";
}

const gchar* objectDescription(AtkObject* object)
{
    const auto* now = snapshotOf(object);
    return now != nullptr ? now->description.c_str() : "";
}

gint childCount(AtkObject* object)
{
    AccessibleNode* node = nodeOf(object);
    return node != nullptr ? static_cast<gint>(node->children().size()) : 0;
}

AtkObject* refChild(AtkObject* object, gint index)
{
    AccessibleNode* node = nodeOf(object);
    if (node == nullptr || index < 0 || static_cast<std::size_t>(index) >= node->children().size()) {
        return nullptr;
    }
    return ATK_OBJECT(g_object_ref(node->children()[static_cast<std::size_t>(index)]->atk()));
}

AtkObject* parentOf(AtkObject* object)
{
    AccessibleNode* node = nodeOf(object);
    return node != nullptr && node->parent() != nullptr ? node->parent()->atk() : nullptr;
}

gint indexInParent(AtkObject* object)
{
    AccessibleNode* node = nodeOf(object);
    return node != nullptr ? node->indexInParent() : -1;
}

AtkStateSet* refStateSet(AtkObject* object)
{
    AccessibleNode* node = nodeOf(object);
    if (node == nullptr) {
        AtkStateSet* states = atk_state_set_new();
        atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
        return states;
    }
    return node->stateSet();
}

AtkAttributeSet* attributes(AtkObject*)
{
    auto* attribute = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
    attribute->name = g_strdup("toolkit");
    attribute->value = g_strdup("TavreliOS");
    return g_slist_append(nullptr, attribute);
}

void classInit(gpointer klass, gpointer)
{
    AtkObjectClass* object = ATK_OBJECT_CLASS(klass);
    object->get_name = objectName;
    object->get_description = objectDescription;
    object->get_n_children = childCount;
    object->ref_child = refChild;
    object->get_parent = parentOf;
    object->get_index_in_parent = indexInParent;
    object->ref_state_set = refStateSet;
    object->get_attributes = attributes;
}

void instanceInit(GTypeInstance* instance, gpointer)
{
    reinterpret_cast<Instance*>(instance)->node = nullptr;
}

GType baseType()
{
    static const GType type =
        g_type_register_static_simple(ATK_TYPE_OBJECT, "TavrelAccessible", sizeof(InstanceClass), classInit,
                                      sizeof(Instance), instanceInit, GTypeFlags{});
    return type;
}

// AtkComponent

void componentExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                      AtkCoordType coordinates)
{
    AccessibleNode* node = nodeOf(component);
    const AtkRectangle box = node != nullptr ? node->tree().extents(node->snapshot().frame, coordinates)
                                             : AtkRectangle{0, 0, 0, 0};
    *x = box.x;
    *y = box.y;
    *width = box.width;
    *height = box.height;
}

AtkLayer componentLayer(AtkComponent* component)
{
    AccessibleNode* node = nodeOf(component);
    return node != nullptr && node->part() == AccessibleNode::Part::Dialog ? ATK_LAYER_POPUP
                                                                           : ATK_LAYER_WIDGET;
}

void componentInit(gpointer iface, gpointer)
{
    auto* component = static_cast<AtkComponentIface*>(iface);
    component->get_extents = componentExtents;
    component->get_layer = componentLayer;
}

// AtkText

gchar* textGet(AtkText* text, gint start, gint end)
{
    const auto* now = snapshotOf(text);
    return g_strdup(now != nullptr ? slice(now->text, start, end).c_str() : "");
}

gint textLength(AtkText* text)
{
    const auto* now = snapshotOf(text);
    return now != nullptr ? static_cast<gint>(g_utf8_strlen(now->text.c_str(), -1)) : 0;
}

gunichar textCharacter(AtkText* text, gint offset)
{
    const auto* now = snapshotOf(text);
    if (now == nullptr || offset < 0 || offset >= textLength(text)) {
        return 0;
    }
    return g_utf8_get_char(g_utf8_offset_to_pointer(now->text.c_str(), offset));
}

gint textCaret(AtkText* text)
{
    const auto* now = snapshotOf(text);
    return now != nullptr ? static_cast<gint>(now->caret) : 0;
}

gint textSelectionCount(AtkText* text)
{
    const auto* now = snapshotOf(text);
    return now != nullptr && now->anchor != now->caret ? 1 : 0;
}

gchar* textSelection(AtkText* text, gint index, gint* start, gint* end)
{
    const auto* now = snapshotOf(text);
    if (now == nullptr || index != 0 || now->anchor == now->caret) {
        *start = *end = 0;
        return nullptr;
    }
    *start = static_cast<gint>(std::min(now->anchor, now->caret));
    *end = static_cast<gint>(std::max(now->anchor, now->caret));
    return g_strdup(slice(now->text, *start, *end).c_str());
}

// A single line of text: a word runs to the start of the next one; a sentence, a line and a
// paragraph are the whole text.
gchar* textAtOffset(AtkText* text, gint offset, AtkTextGranularity granularity, gint* start, gint* end)
{
    const auto* now = snapshotOf(text);
    const gint length = textLength(text);
    *start = 0;
    *end = length;
    if (now == nullptr || length == 0) {
        return g_strdup("");
    }
    offset = std::clamp(offset, 0, length);
    if (granularity == ATK_TEXT_GRANULARITY_CHAR) {
        *start = std::min(offset, length - 1);
        *end = *start + 1;
    } else if (granularity == ATK_TEXT_GRANULARITY_WORD) {
        const auto spaceAt = [&](gint i) { return g_unichar_isspace(textCharacter(text, i)) != 0; };
        gint from = std::min(offset, length - 1);
        while (from > 0 && !(spaceAt(from - 1) && !spaceAt(from))) {
            --from;
        }
        gint to = from;
        while (to < length && !spaceAt(to)) {
            ++to;
        }
        while (to < length && spaceAt(to)) {
            ++to;
        }
        *start = from;
        *end = to;
    }
    return g_strdup(slice(now->text, *start, *end).c_str());
}

void textInit(gpointer iface, gpointer)
{
    auto* text = static_cast<AtkTextIface*>(iface);
    text->get_text = textGet;
    text->get_character_count = textLength;
    text->get_character_at_offset = textCharacter;
    text->get_caret_offset = textCaret;
    text->get_n_selections = textSelectionCount;
    text->get_selection = textSelection;
    text->get_string_at_offset = textAtOffset;
}

// AtkEditableText: each edit is made by the tree as the entry's own, as typing makes it.

void editSetContents(AtkEditableText* text, const gchar* contents)
{
    if (AccessibleNode* node = nodeOf(text)) {
        node->tree().replaceText(*node, 0, -1, contents != nullptr ? contents : "");
    }
}

void editInsert(AtkEditableText* text, const gchar* string, gint length, gint* position)
{
    AccessibleNode* node = nodeOf(text);
    if (node == nullptr || string == nullptr || position == nullptr) {
        return;
    }
    const std::string inserted =
        length < 0 ? std::string(string) : std::string(string, static_cast<std::size_t>(length));
    node->tree().replaceText(*node, *position, *position, inserted);
    *position += static_cast<gint>(g_utf8_strlen(inserted.c_str(), -1));
}

void editDelete(AtkEditableText* text, gint start, gint end)
{
    if (AccessibleNode* node = nodeOf(text)) {
        node->tree().replaceText(*node, start, end, "");
    }
}

void editableTextInit(gpointer iface, gpointer)
{
    auto* editable = static_cast<AtkEditableTextIface*>(iface);
    editable->set_text_contents = editSetContents;
    editable->insert_text = editInsert;
    editable->delete_text = editDelete;
}

// AtkValue

// atk-bridge asks for the text along with every read of the current value and never frees it (a
// few bytes a read): the copy is made here, straight from malloc, which GLib's allocator is, so that
// the sanitizers' stack names this function and their suppression (core/SanitizerSuppressions) can.
gchar* valueTextCopy(const std::string& text)
{
    auto* copy = static_cast<gchar*>(std::malloc(text.size() + 1));
    if (copy == nullptr) {
        throw std::bad_alloc();
    }
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

void valueAndText(AtkValue* value, gdouble* current, gchar** text)
{
    const auto* now = snapshotOf(value);
    if (current != nullptr) {
        *current = now != nullptr ? now->value : 0;
    }
    if (text != nullptr) {
        *text = valueTextCopy(now != nullptr ? now->valueText : std::string());
    }
}

AtkRange* valueRange(AtkValue* value)
{
    const auto* now = snapshotOf(value);
    return now != nullptr ? atk_range_new(now->minimum, now->maximum, nullptr) : nullptr;
}

gdouble valueIncrement(AtkValue* value)
{
    const auto* now = snapshotOf(value);
    return now != nullptr ? now->increment : 0;
}

void valueSet(AtkValue* value, gdouble to)
{
    if (AccessibleNode* node = nodeOf(value)) {
        node->tree().setValue(*node, to);
    }
}

// The older calls, which some clients still make, in GValues.
void valueCurrent(AtkValue* value, GValue* out)
{
    const auto* now = snapshotOf(value);
    g_value_init(out, G_TYPE_DOUBLE);
    g_value_set_double(out, now != nullptr ? now->value : 0);
}

void valueMaximum(AtkValue* value, GValue* out)
{
    const auto* now = snapshotOf(value);
    g_value_init(out, G_TYPE_DOUBLE);
    g_value_set_double(out, now != nullptr ? now->maximum : 0);
}

void valueMinimum(AtkValue* value, GValue* out)
{
    const auto* now = snapshotOf(value);
    g_value_init(out, G_TYPE_DOUBLE);
    g_value_set_double(out, now != nullptr ? now->minimum : 0);
}

void valueMinimumIncrement(AtkValue* value, GValue* out)
{
    g_value_init(out, G_TYPE_DOUBLE);
    g_value_set_double(out, valueIncrement(value));
}

gboolean valueSetCurrent(AtkValue* value, const GValue* to)
{
    if (!G_VALUE_HOLDS_DOUBLE(to)) {
        return false;
    }
    valueSet(value, g_value_get_double(to));
    return nodeOf(value) != nullptr;
}

void valueInit(gpointer iface, gpointer)
{
    auto* value = static_cast<AtkValueIface*>(iface);
    value->get_value_and_text = valueAndText;
    value->get_range = valueRange;
    value->get_increment = valueIncrement;
    value->set_value = valueSet;
    value->get_current_value = valueCurrent;
    value->get_maximum_value = valueMaximum;
    value->get_minimum_value = valueMinimum;
    value->get_minimum_increment = valueMinimumIncrement;
    value->set_current_value = valueSetCurrent;
}

// AtkAction

gint actionCount(AtkAction* action)
{
    AccessibleNode* node = nodeOf(action);
    return node != nullptr ? static_cast<gint>(node->actions().size()) : 0;
}

const gchar* actionName(AtkAction* action, gint index)
{
    AccessibleNode* node = nodeOf(action);
    if (node == nullptr || index < 0 || index >= actionCount(action)) {
        return nullptr;
    }
    return node->actions()[static_cast<std::size_t>(index)].c_str();
}

gboolean actionDo(AtkAction* action, gint index)
{
    AccessibleNode* node = nodeOf(action);
    const gchar* name = actionName(action, index);
    return node != nullptr && name != nullptr && node->tree().perform(*node, name);
}

const gchar* actionKeybinding(AtkAction*, gint)
{
    return nullptr;
}

void actionInit(gpointer iface, gpointer)
{
    auto* action = static_cast<AtkActionIface*>(iface);
    action->get_n_actions = actionCount;
    action->get_name = actionName;
    action->get_localized_name = actionName;
    action->get_description = actionName;
    action->get_keybinding = actionKeybinding;
    action->do_action = actionDo;
}

// AtkWindow has signals only.
void windowInit(gpointer, gpointer) {}

// One type for each set of interfaces, made on first use.
GType typeFor(unsigned interfaces)
{
    static std::mutex mutex;
    static std::map<unsigned, GType> types;
    std::lock_guard lock(mutex);
    if (auto found = types.find(interfaces); found != types.end()) {
        return found->second;
    }
    const std::string name = "TavrelAccessible" + std::to_string(interfaces);
    GType type = g_type_register_static_simple(baseType(), name.c_str(), sizeof(InstanceClass), nullptr,
                                               sizeof(Instance), nullptr, GTypeFlags{});
    static const std::pair<unsigned, std::pair<GType (*)(), GInterfaceInitFunc>> table[] = {
        {AccessibleNode::component, {atk_component_get_type, componentInit}},
        {AccessibleNode::text, {atk_text_get_type, textInit}},
        {AccessibleNode::editableText, {atk_editable_text_get_type, editableTextInit}},
        {AccessibleNode::value, {atk_value_get_type, valueInit}},
        {AccessibleNode::action, {atk_action_get_type, actionInit}},
        {AccessibleNode::window, {atk_window_get_type, windowInit}},
    };
    for (const auto& [bit, iface] : table) {
        if ((interfaces & bit) != 0) {
            const GInterfaceInfo info{iface.second, nullptr, nullptr};
            g_type_add_interface_static(type, iface.first(), &info);
        }
    }
    types.emplace(interfaces, type);
    return type;
}

} // namespace

AtkObject* AtkAccessible::make(AccessibleNode& node)
{
    auto* object = static_cast<AtkObject*>(g_object_new(typeFor(node.interfaces()), nullptr));
    reinterpret_cast<Instance*>(object)->node = &node;
    object->role = node.role();
    atk_object_initialize(object, nullptr);
    return object;
}

void AtkAccessible::forget(AtkObject* object)
{
    reinterpret_cast<Instance*>(object)->node = nullptr;
    atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, true);
}

AccessibleNode* AtkAccessible::node(gpointer object)
{
    if (object == nullptr || !G_TYPE_CHECK_INSTANCE_TYPE(object, baseType())) {
        return nullptr;
    }
    return static_cast<Instance*>(object)->node;
}

} // namespace Device
