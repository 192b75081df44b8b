/*
 * Checks that key presses and their written names translate into each other without loss. A table
 * fixes the spelling of the names scripts use, a sweep over the keys and modifiers shows that no
 * two presses share a name, and the last test covers what only the reading side meets: modifiers
 * in another order and names that must be refused.
 */
#include "device/KeyPress.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using Device::Key;
using Device::KeyPress;
using Device::Modifiers;

TEST(KeyPress, EveryNameAScriptMayUseReadsBackAsItIsWritten)
{
    const struct
    {
        const char* name;
        KeyPress press;
    } cases[] = {
        {"Tab", {Key::Tab}},
        {"shift+Tab", {Key::Tab, Modifiers::Shift}},
        {"Left", {Key::Left}},
        {"Right", {Key::Right}},
        {"ctrl+Left", {Key::Left, Modifiers::Ctrl}},
        {"ctrl+Right", {Key::Right, Modifiers::Ctrl}},
        {"shift+Left", {Key::Left, Modifiers::Shift}},
        {"shift+Right", {Key::Right, Modifiers::Shift}},
        {"shift+Home", {Key::Home, Modifiers::Shift}},
        {"shift+End", {Key::End, Modifiers::Shift}},
        {"ctrl+shift+Left", {Key::Left, Modifiers::Ctrl | Modifiers::Shift}},
        {"ctrl+shift+Right", {Key::Right, Modifiers::Ctrl | Modifiers::Shift}},
        {"Home", {Key::Home}},
        {"End", {Key::End}},
        {"BackSpace", {Key::BackSpace}},
        {"ctrl+BackSpace", {Key::BackSpace, Modifiers::Ctrl}},
        {"Delete", {Key::Delete}},
        {"ctrl+Delete", {Key::Delete, Modifiers::Ctrl}},
        {"Return", {Key::Return}},
        {"Escape", {Key::Escape}},
        {"space", {Key::Space}},
        {"Up", {Key::Up}},
        {"Down", {Key::Down}},
        {"Page_Up", {Key::PageUp}},
        {"Page_Down", {Key::PageDown}},
        {"ctrl+a", {Key::A, Modifiers::Ctrl}},
        {"ctrl+c", {Key::C, Modifiers::Ctrl}},
        {"ctrl+x", {Key::X, Modifiers::Ctrl}},
        {"ctrl+v", {Key::V, Modifiers::Ctrl}},
        {"ctrl+z", {Key::Z, Modifiers::Ctrl}},
        {"ctrl+shift+z", {Key::Z, Modifiers::Ctrl | Modifiers::Shift}},
        {"ctrl+y", {Key::Y, Modifiers::Ctrl}},
        {"alt+Left", {Key::Left, Modifiers::Alt}},
        {"alt+Right", {Key::Right, Modifiers::Alt}},
        {"Insert", {Key::Insert}},
        {"shift+Insert", {Key::Insert, Modifiers::Shift}},
        {"ctrl+Insert", {Key::Insert, Modifiers::Ctrl}},
        {"shift+Delete", {Key::Delete, Modifiers::Shift}},
        {"Menu", {Key::Menu}},
        {"shift+F10", {Key::F10, Modifiers::Shift}},
    };
    // Both directions are checked, so each spelling in the table has to be the one name() writes
    // and not merely one that named() accepts.
    for (const auto& c : cases) {
        EXPECT_EQ(KeyPress::named(c.name), c.press) << c.name;
        EXPECT_EQ(c.press.name(), c.name);
    }
}

TEST(KeyPress, EveryKeyWithEveryModifierHasANameOfItsOwn)
{
    std::set<std::string> names;
    // The sweep counts through the enumerators' values, so it relies on Key running from 0 to Z
    // without gaps. A key added after Z would be left out.
    for (int key = 0; key <= static_cast<int>(Key::Z); ++key) {
        // The values 0 to 7 are the combinations of three modifier bits, from none to ctrl, alt
        // and shift together.
        for (int modifiers = 0; modifiers < 8; ++modifiers) {
            KeyPress press{static_cast<Key>(key), static_cast<Modifiers>(modifiers)};
            std::string name = press.name();
            EXPECT_EQ(KeyPress::named(name), press) << name;
            // insert() reports false for a name already in the set, which means that two presses
            // are written alike.
            EXPECT_TRUE(names.insert(name).second) << name << " names two presses";
        }
    }
}

TEST(KeyPress, ModifiersReadInAnyOrderAndUnknownNamesNameNoKey)
{
    EXPECT_EQ(KeyPress::named("shift+ctrl+Left"), (KeyPress{Key::Left, Modifiers::Ctrl | Modifiers::Shift}));
    // Reading accepts the modifiers in any order, but writing has one order: ctrl, alt, shift,
    // then the key.
    EXPECT_EQ(KeyPress::named("shift+alt+ctrl+z")->name(), "ctrl+alt+shift+z");
    // Names are matched with their case, so "tab" and "A" are refused although "Tab" and "a"
    // exist. Also refused are a missing key, an empty or repeated modifier, and anything left over
    // after the key.
    for (const char* unknown : {"", "Foo", "tab", "TAB", "Enter", "A", "ctrl+", "+Tab", "ctrl++Tab",
                                "ctrl+ctrl+a", "super+a", "Ctrl+a", "ctrl+Tab+", "ctrl+aa", "key0"}) {
        EXPECT_EQ(KeyPress::named(unknown), std::nullopt) << unknown;
    }
}
