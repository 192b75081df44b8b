/*
 * Builds the GObject types through which ATK calls reach an AccessibleNode, and fills their
 * function tables. A call comes in on an AtkObject, nodeOf turns it into the node behind it, and
 * the answer is read from the node's snapshot or asked of its tree; edits, selections, focus,
 * values and actions are passed to the tree and not applied here. make ties an object to its node,
 * and forget cuts that tie while clients may still hold the object. So a null node is an ordinary
 * case, and the functions that look one up have a harmless answer for it, such as an empty string,
 * zero, false or null.
 */
#include "device/accessibility/AtkAccessible.h"

#include "core/TextBoundaries.h"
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

// GObject allocates this block by the size given at registration and hands it round as an
// AtkObject pointer, so parent must stay the first field for the casts between the two to hold.
struct Instance
{
    AtkObject parent;
    // Not owned. It is null before make sets it and again after forget, and null is what marks the
    // object as defunct.
    AccessibleNode* node;
};

// Adds nothing to ATK's class struct; it is there to give the registrations a class size.
struct InstanceClass
{
    AtkObjectClass parent;
};

AccessibleNode* nodeOf(gpointer object)
{
    return AtkAccessible::node(object);
}

// The pointer leads into the node's own snapshot, so use it within the call and don't keep it.
// Null means the object is defunct or not one of these types.
const AccessibleNode::Snapshot* snapshotOf(gpointer object)
{
    AccessibleNode* node = nodeOf(object);
    return node != nullptr ? &node->snapshot() : nullptr;
}

// Where an output is asked for, it is set, whatever else happens.
template <typename T> void put(T* out, T value)
{
    if (out != nullptr) {
        *out = value;
    }
}

// An enum from a client, which may be any number: read as the number, never loaded as the enum
// until it is known to be one of its values.
template <typename Enum> int numberOf(const Enum& value)
{
    // The copy below takes the size of an int, so an enum of another size has to fail the build
    // and not read too much or too little.
    static_assert(sizeof(Enum) == sizeof(int));
    int number = 0;
    std::memcpy(&number, &value, sizeof number);
    return number;
}

// Coordinates other than the screen's and the parent's are the window's.
AtkCoordType coordinatesFrom(const AtkCoordType& given)
{
    const int number = numberOf(given);
    // A number that ATK does not define, such as 57, ends up as ATK_XY_WINDOW, so the tree gets
    // one of three known values.
    return number == ATK_XY_SCREEN ? ATK_XY_SCREEN : number == ATK_XY_PARENT ? ATK_XY_PARENT : ATK_XY_WINDOW;
}

// An offset from a client, which may be any number, as a long; and an offset back to a client.
long offsetFrom(gint offset)
{
    return offset;
}

gint offsetTo(long offset)
{
    // Where long is 64 bits, a plain cast could wrap a large offset into a negative one. Here
    // 3000000000 becomes 2147483647.
    return static_cast<gint>(std::clamp<long>(offset, G_MININT, G_MAXINT));
}

// AtkObject

const gchar* objectName(AtkObject* object)
{
    // The string returned still belongs to the snapshot: the caller must not free it, and it lasts
    // no longer than the snapshot's own text does.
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

// The caller gets a reference of its own and must release it, unlike parentOf, whose result is
// only borrowed.
AtkObject* refChild(AtkObject* object, gint index)
{
    AccessibleNode* node = nodeOf(object);
    // With three children, indexes 0 to 2 pass, while 3 and -1 give null. The sign is tested
    // before the cast because a negative index would turn into a huge unsigned one.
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
    // ATK uses -1 for an object that has no place in a parent, which also fits a defunct one.
    return node != nullptr ? node->indexInParent() : -1;
}

AtkStateSet* refStateSet(AtkObject* object)
{
    AccessibleNode* node = nodeOf(object);
    // A client may still hold the object after its node is gone. It then gets a new set with
    // DEFUNCT alone, which tells it to drop the object.
    if (node == nullptr) {
        AtkStateSet* states = atk_state_set_new();
        atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
        return states;
    }
    return node->stateSet();
}

AtkAttributeSet* attributes(AtkObject*)
{
    // The struct and both strings come from GLib's allocator because the caller frees the whole
    // set with GLib's functions. Literals put in directly would be freed as if they were heap
    // memory.
    auto* attribute = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
    attribute->name = g_strdup("toolkit");
    attribute->value = g_strdup("TavreliOS");
    return g_slist_append(nullptr, attribute);
}

const gchar* objectLocale(AtkObject* object)
{
    AccessibleNode* node = nodeOf(object);
    return node != nullptr ? node->tree().locale().c_str() : "";
}

// Runs for the base type. The types made by typeFor pass no class function of their own and
// inherit this table, so an override added here reaches them all.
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
    object->get_object_locale = objectLocale;
}

// Runs inside g_object_new, before make can set the node, so the object counts as defunct until
// then and never holds a stray pointer.
void instanceInit(GTypeInstance* instance, gpointer)
{
    reinterpret_cast<Instance*>(instance)->node = nullptr;
}

GType baseType()
{
    // GLib allows a type name to be registered once per process. The function's static makes the
    // first call register it and later calls reuse the result, also when threads race here.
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
    const AtkRectangle box = node != nullptr
                                 ? node->tree().extents(*node, node->snapshot().frame, coordinates)
                                 : AtkRectangle{0, 0, 0, 0};
    put(x, box.x);
    put(y, box.y);
    put(width, box.width);
    put(height, box.height);
}

gboolean componentGrabFocus(AtkComponent* component)
{
    AccessibleNode* node = nodeOf(component);
    return node != nullptr && node->tree().focus(*node);
}

AtkLayer componentLayer(AtkComponent* component)
{
    AccessibleNode* node = nodeOf(component);
    // Dialogs and menus are drawn over other content, so they report the popup layer. The other
    // parts, and a defunct object, report the widget layer.
    const bool popup = node != nullptr && (node->part() == AccessibleNode::Part::Dialog ||
                                           node->part() == AccessibleNode::Part::Menu);
    return popup ? ATK_LAYER_POPUP : ATK_LAYER_WIDGET;
}

void componentInit(gpointer iface, gpointer)
{
    auto* component = static_cast<AtkComponentIface*>(iface);
    component->get_extents = componentExtents;
    component->get_layer = componentLayer;
    component->grab_focus = componentGrabFocus;
}

// AtkText

const AccessibleText* textOf(gpointer object)
{
    const auto* now = snapshotOf(object);
    return now != nullptr ? &now->text : nullptr;
}

// Gives a new string even when there is no text, so the caller can free the result without asking
// which case it was.
gchar* textCopy(const AccessibleText* text, AccessibleText::Run run)
{
    return g_strdup(text != nullptr ? text->slice(run).c_str() : "");
}

// A run handed to a client: its text, its ends set.
gchar* textRun(const AccessibleText* text, AccessibleText::Run run, gint* start, gint* end)
{
    // Both ends are character offsets, not bytes, and are set even for the empty run that stands
    // for a refused call.
    put(start, offsetTo(run.start));
    put(end, offsetTo(run.end));
    return textCopy(text, run);
}

gchar* textGet(AtkText* object, gint start, gint end)
{
    const AccessibleText* text = textOf(object);
    return textCopy(text, text != nullptr ? text->range(start, end) : AccessibleText::Run{});
}

gint textLength(AtkText* object)
{
    const AccessibleText* text = textOf(object);
    return text != nullptr ? offsetTo(text->length()) : 0;
}

gunichar textCharacter(AtkText* object, gint offset)
{
    const AccessibleText* text = textOf(object);
    // The offset just past the last character is refused too: in a text of 5 characters, 0 to 4
    // are valid and 5 gives 0.
    if (text == nullptr || offset < 0 || offset >= text->length()) {
        return 0;
    }
    // Offsets count characters while the string is UTF-8, so byteAt has to translate first. After
    // "é", offset 1 is byte 2. The -1 lets GLib read up to the terminating zero.
    return g_utf8_get_char_validated(text->utf8().c_str() + text->byteAt(offset), -1);
}

gint textCaret(AtkText* object)
{
    const auto* now = snapshotOf(object);
    return now != nullptr ? offsetTo(now->caret) : 0;
}

gint textSelectionCount(AtkText* object)
{
    const auto* now = snapshotOf(object);
    // An anchor equal to the caret is a bare caret, not an empty selection, so the count is 0.
    // There is never more than one selection, which is why other indexes are refused elsewhere.
    return now != nullptr && now->anchor != now->caret ? 1 : 0;
}

gchar* textSelection(AtkText* object, gint index, gint* start, gint* end)
{
    const auto* now = snapshotOf(object);
    if (now == nullptr || index != 0 || now->anchor == now->caret) {
        put(start, 0);
        put(end, 0);
        return nullptr;
    }
    // The anchor stays where the selection began and may lie after the caret. Anchor 7 and caret 3
    // are reported as the run from 3 to 7.
    const AccessibleText::Run run{std::min(now->anchor, now->caret), std::max(now->anchor, now->caret)};
    return textRun(&now->text, run, start, end);
}

// The run around an offset for the boundaries ATK has; an empty run for any other number.
gchar* textAround(AtkText* object, gint offset, AtkTextBoundary boundary, AccessibleText::Side side,
                  gint* start, gint* end)
{
    const AccessibleText* text = textOf(object);
    const int kind = numberOf(boundary);
    // The test is made on the plain number, and the cast to the enum below is reached only for
    // numbers within ATK's range.
    if (text == nullptr || kind < ATK_TEXT_BOUNDARY_CHAR || kind > ATK_TEXT_BOUNDARY_LINE_END) {
        return textRun(nullptr, {}, start, end);
    }
    return textRun(text, text->segment(static_cast<AtkTextBoundary>(kind), offsetFrom(offset), side), start,
                   end);
}

gchar* textAtOffset(AtkText* object, gint offset, AtkTextBoundary boundary, gint* start, gint* end)
{
    return textAround(object, offset, boundary, AccessibleText::Side::At, start, end);
}

gchar* textBeforeOffset(AtkText* object, gint offset, AtkTextBoundary boundary, gint* start, gint* end)
{
    return textAround(object, offset, boundary, AccessibleText::Side::Before, start, end);
}

gchar* textAfterOffset(AtkText* object, gint offset, AtkTextBoundary boundary, gint* start, gint* end)
{
    return textAround(object, offset, boundary, AccessibleText::Side::After, start, end);
}

gchar* textStringAtOffset(AtkText* object, gint offset, AtkTextGranularity granularity, gint* start,
                          gint* end)
{
    const AccessibleText* text = textOf(object);
    if (text == nullptr || granularity < ATK_TEXT_GRANULARITY_CHAR ||
        granularity > ATK_TEXT_GRANULARITY_PARAGRAPH) {
        return textRun(nullptr, {}, start, end);
    }
    return textRun(text, text->granule(granularity, offsetFrom(offset)), start, end);
}

// Takes over the list passed in and returns its new head, which the caller must use from then on.
// Prepending avoids a walk to the end, so the attributes come out in the reverse of the order they
// were added.
AtkAttributeSet* withAttribute(AtkAttributeSet* set, AtkTextAttribute attribute, std::string value)
{
    auto* added = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
    added->name = g_strdup(atk_text_attribute_get_name(attribute));
    added->value = g_strdup(value.c_str());
    return g_slist_prepend(set, added);
}

std::string colour(Color color)
{
    // ATK's colours are three 16-bit channels.
    const auto wide = [](std::uint8_t channel) { return std::to_string(channel * 257); };
    return wide(color.red) + "," + wide(color.green) + "," + wide(color.blue);
}

// How the whole text is drawn: one run of these.
AtkAttributeSet* textDefaults(AtkText* object)
{
    AccessibleNode* node = nodeOf(object);
    if (node == nullptr) {
        return nullptr;
    }
    AtkAttributeSet* set = nullptr;
    const std::optional<ExposedView::TextStyle> style = node->tree().textStyle(*node);
    // The tree may have no style for the node. Font and colours are then left out instead of being
    // made up, while the attributes further down are still given.
    if (style) {
        if (const std::string family = node->tree().fontFamily(); !family.empty()) {
            set = withAttribute(set, ATK_TEXT_ATTR_FAMILY_NAME, family);
        }
        set = withAttribute(set, ATK_TEXT_ATTR_SIZE,
                            std::to_string(static_cast<int>(std::lround(style->font.size))));
        set =
            withAttribute(set, ATK_TEXT_ATTR_WEIGHT, style->font.weight == FontWeight::Bold ? "700" : "400");
        set = withAttribute(set, ATK_TEXT_ATTR_FG_COLOR, colour(style->color));
        set = withAttribute(set, ATK_TEXT_ATTR_BG_COLOR, colour(style->background));
    }
    // The direction is worked out from the text itself, not from the locale, so it can change as
    // the text does.
    const bool rightToLeft = Platform::TextBoundaries::isRightToLeft(node->snapshot().text.utf8());
    set = withAttribute(set, ATK_TEXT_ATTR_DIRECTION, rightToLeft ? "rtl" : "ltr");
    set = withAttribute(set, ATK_TEXT_ATTR_EDITABLE, node->snapshot().editable ? "true" : "false");
    set = withAttribute(set, ATK_TEXT_ATTR_STYLE, "normal");
    set = withAttribute(set, ATK_TEXT_ATTR_UNDERLINE, "none");
    set = withAttribute(set, ATK_TEXT_ATTR_STRIKETHROUGH, "false");
    set = withAttribute(set, ATK_TEXT_ATTR_INVISIBLE, "false");
    set = withAttribute(set, ATK_TEXT_ATTR_LANGUAGE, node->tree().locale());
    return set;
}

// The offset has no name because it makes no difference: one style covers the whole text, so the
// run reaches from 0 to the text's length whatever was asked.
AtkAttributeSet* textRunAttributes(AtkText* object, gint, gint* start, gint* end)
{
    put(start, 0);
    put(end, textLength(object));
    return textDefaults(object);
}

void textCharacterExtents(AtkText* object, gint offset, gint* x, gint* y, gint* width, gint* height,
                          AtkCoordType coordinates)
{
    AccessibleNode* node = nodeOf(object);
    const AtkRectangle box =
        node != nullptr ? node->tree().textExtents(*node, node->snapshot().text.character(offsetFrom(offset)),
                                                   coordinates)
                        : AtkRectangle{0, 0, 0, 0};
    put(x, box.x);
    put(y, box.y);
    put(width, box.width);
    put(height, box.height);
}

void textRangeExtents(AtkText* object, gint start, gint end, AtkCoordType coordinates, AtkTextRectangle* out)
{
    AccessibleNode* node = nodeOf(object);
    const AtkRectangle box = node != nullptr
                                 ? node->tree().textExtents(*node, node->snapshot().text.range(start, end),
                                                            coordinatesFrom(coordinates))
                                 : AtkRectangle{0, 0, 0, 0};
    if (out != nullptr) {
        *out = {box.x, box.y, box.width, box.height};
    }
}

gint textOffsetAtPoint(AtkText* object, gint x, gint y, AtkCoordType coordinates)
{
    AccessibleNode* node = nodeOf(object);
    return node != nullptr ? offsetTo(node->tree().textOffsetAt(*node, x, y, coordinatesFrom(coordinates)))
                           : -1;
}

// The caret and the selection, set as a person sets them; only an entry's.
bool textSelect(AtkText* object, long anchor, long caret)
{
    AccessibleNode* node = nodeOf(object);
    // Other nodes may have readable text but no caret to move, so they get false and the tree is
    // not called.
    if (node == nullptr || node->role() != ATK_ROLE_ENTRY) {
        return false;
    }
    const AccessibleText& text = node->snapshot().text;
    // Both offsets come from the client and are clamped against the current snapshot before the
    // tree is called, so they are fixed before the selection moves.
    node->tree().selectText(*node, text.clamp(anchor), text.clamp(caret));
    return true;
}

gboolean textSetCaret(AtkText* object, gint offset)
{
    return textSelect(object, offset, offset);
}

gboolean textAddSelection(AtkText* object, gint start, gint end)
{
    // A negative end stands for the end of the text. It is replaced by the largest offset, which
    // textSelect then clamps, so 2 and -1 select from the third character onwards.
    return textSelect(object, start, end < 0 ? G_MAXINT : end);
}

gboolean textSetSelection(AtkText* object, gint index, gint start, gint end)
{
    // This can share textAddSelection because there is one selection at most, so adding one
    // replaces what was there.
    return index == 0 && textAddSelection(object, start, end);
}

gboolean textRemoveSelection(AtkText* object, gint index)
{
    const auto* now = snapshotOf(object);
    // Removing a selection leaves the caret in place and brings the anchor to it: anchor 2 and
    // caret 6 become 6 and 6. With nothing selected, it reports false.
    return now != nullptr && index == 0 && now->anchor != now->caret &&
           textSelect(object, now->caret, now->caret);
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
    text->get_text_at_offset = textAtOffset;
    text->get_text_before_offset = textBeforeOffset;
    text->get_text_after_offset = textAfterOffset;
    text->get_string_at_offset = textStringAtOffset;
    text->get_run_attributes = textRunAttributes;
    text->get_default_attributes = textDefaults;
    text->get_character_extents = textCharacterExtents;
    text->get_range_extents = textRangeExtents;
    text->get_offset_at_point = textOffsetAtPoint;
    text->set_caret_offset = textSetCaret;
    text->add_selection = textAddSelection;
    text->set_selection = textSetSelection;
    text->remove_selection = textRemoveSelection;
}

// AtkEditableText: each edit is made by the tree as the entry's own, as typing makes it.

void editSetContents(AtkEditableText* text, const gchar* contents)
{
    if (AccessibleNode* node = nodeOf(text)) {
        // A null string is treated as an empty one and clears the entry.
        node->tree().replaceText(*node, 0, -1, contents != nullptr ? contents : "");
    }
}

void editInsert(AtkEditableText* text, const gchar* string, gint length, gint* position)
{
    AccessibleNode* node = nodeOf(text);
    // The position is both input and output, so without it there is no place to insert at and
    // nothing is done.
    if (node == nullptr || string == nullptr || position == nullptr) {
        return;
    }
    // The length is the client's word, in bytes: never past the string's end, and only the
    // characters that are whole.
    const std::size_t bytes =
        length < 0 ? std::strlen(string) : strnlen(string, static_cast<std::size_t>(length));
    const gchar* validEnd = nullptr;
    // The result is not needed, only where the valid part ends. For "aé" with a length of 2 bytes,
    // the cut falls inside "é", so validEnd stops after "a" and only "a" is inserted.
    g_utf8_validate(string, static_cast<gssize>(bytes), &validEnd);
    const std::string inserted(string, static_cast<std::size_t>(validEnd - string));
    const AccessibleText& now = node->snapshot().text;
    // Clamped before the edit, while the snapshot still describes the text that the client's
    // position refers to. The new position is counted from this value in characters, so inserting
    // "é" moves it by 1, not by 2.
    const long at = now.clamp(*position);
    node->tree().replaceText(*node, at, at, inserted);
    *position = offsetTo(at + AccessibleText::characterCount(inserted));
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
    // The extra byte is the terminating zero, which c_str guarantees.
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

void valueAndText(AtkValue* value, gdouble* current, gchar** text)
{
    const auto* now = snapshotOf(value);
    if (current != nullptr) {
        *current = now != nullptr ? now->value : 0;
    }
    // Tested here and not left to put, since put's argument is evaluated first: the copy would be
    // made, and lost, even when no text was asked for.
    if (text != nullptr) {
        *text = valueTextCopy(now != nullptr ? now->valueText : std::string());
    }
}

AtkRange* valueRange(AtkValue* value)
{
    const auto* now = snapshotOf(value);
    // A new range that the caller frees. Null tells the client that there is no range, which 0 to
    // 0 would not.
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
    // g_value_init needs a zeroed GValue, so the caller must not pass one that already holds a
    // type. It is set for a defunct object too, so the caller can read a double either way.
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
    // Only a double is taken, with no conversion: a GValue that holds an int is refused and the
    // value stays as it was.
    if (!G_VALUE_HOLDS_DOUBLE(to)) {
        return false;
    }
    valueSet(value, g_value_get_double(to));
    // The node is looked up again after the call. True says that there is still a node to take the
    // value, not that the tree accepted the number.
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

// Serves as name, localized name and description alike, and its null for a bad index is what
// actionDo relies on for its own range check.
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
    // The tree is given the action's name, not its index. With two actions, index 2 has no name,
    // so nothing is performed and the answer is false.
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
    // Held until the interfaces are added and the type is stored. Otherwise a second thread could
    // register the same name again or create an object from a type that is still incomplete.
    std::lock_guard lock(mutex);
    if (auto found = types.find(interfaces); found != types.end()) {
        return found->second;
    }
    // The number keeps the names unique, as GLib requires: a set of 5 gives "TavrelAccessible5",
    // and a set of 0 gives "TavrelAccessible0", which still differs from the base type's name.
    const std::string name = "TavrelAccessible" + std::to_string(interfaces);
    GType type = g_type_register_static_simple(baseType(), name.c_str(), sizeof(InstanceClass), nullptr,
                                               sizeof(Instance), nullptr, GTypeFlags{});
    // Pairs an interface bit with its ATK type and the function that fills its table. A new
    // interface needs a row here, or its bit only changes the type's name.
    static const std::pair<unsigned, std::pair<GType (*)(), GInterfaceInitFunc>> table[] = {
        {AccessibleNode::component, {atk_component_get_type, componentInit}},
        {AccessibleNode::text, {atk_text_get_type, textInit}},
        {AccessibleNode::editableText, {atk_editable_text_get_type, editableTextInit}},
        {AccessibleNode::value, {atk_value_get_type, valueInit}},
        {AccessibleNode::action, {atk_action_get_type, actionInit}},
        {AccessibleNode::window, {atk_window_get_type, windowInit}},
    };
    for (const auto& [bit, iface] : table) {
        // This must be done before the first object of the type exists, so the interfaces are
        // settled here and an object cannot gain one later.
        if ((interfaces & bit) != 0) {
            const GInterfaceInfo info{iface.second, nullptr, nullptr};
            g_type_add_interface_static(type, iface.first(), &info);
        }
    }
    types.emplace(interfaces, type);
    return type;
}

} // namespace

// The node must outlive the object's use of it, or call forget first, since only a plain pointer
// is kept. The interfaces are read once, at this point, and decide the object's type for good.
AtkObject* AtkAccessible::make(AccessibleNode& node)
{
    auto* object = static_cast<AtkObject*>(g_object_new(typeFor(node.interfaces()), nullptr));
    reinterpret_cast<Instance*>(object)->node = &node;
    // classInit installs no get_role, so ATK's default function answers from this field.
    object->role = node.role();
    atk_object_initialize(object, nullptr);
    return object;
}

void AtkAccessible::forget(AtkObject* object)
{
    // Cleared before the signal goes out, so a listener that queries the object while handling it
    // already gets the defunct answers. The cast is unchecked: pass only objects that came from
    // make.
    reinterpret_cast<Instance*>(object)->node = nullptr;
    atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, true);
}

AccessibleNode* AtkAccessible::node(gpointer object)
{
    // Checking against the base type accepts the types built by typeFor as well. An object of
    // another type has no Instance layout, so it must be turned away before the cast below.
    if (object == nullptr || !G_TYPE_CHECK_INSTANCE_TYPE(object, baseType())) {
        return nullptr;
    }
    return static_cast<Instance*>(object)->node;
}

} // namespace Device
