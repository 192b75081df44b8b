// The published tree over the real app in this process, read and operated through ATK as
// atk-bridge does for AT-SPI's clients (no bus here): what it shows, what it tells, and that what
// a client asks is done the way a person's input is.
#include "../app/LaunchedApp.h"

#include "core/AsyncVoid.h"
#include "core/RunLoop.h"
#include "device/HeadlessDisplay.h"
#include "device/Person.h"
#include "device/accessibility/AccessibleTree.h"
#include "device/accessibility/AtkToolkit.h"
#include "forms/Entry.h"
#include "forms/FindByName.h"
#include "forms/Label.h"
#include "forms/Slider.h"
#include "uikit/WindowScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Device::AccessibleTree;

std::string nameOf(AtkObject* object)
{
    const char* name = atk_object_get_name(object);
    return name != nullptr ? name : "";
}

std::string textOf(AtkObject* object)
{
    gchar* text = atk_text_get_text(ATK_TEXT(object), 0, -1);
    std::string result = text != nullptr ? text : "";
    g_free(text);
    return result;
}

bool has(AtkObject* object, AtkStateType state)
{
    AtkStateSet* states = atk_object_ref_state_set(object);
    const bool contained = atk_state_set_contains_state(states, state);
    g_object_unref(states);
    return contained;
}

// A child, held by the test as a client holds it.
struct Child
{
    AtkObject* object;
    explicit Child(AtkObject* parent, int index) : object(atk_object_ref_accessible_child(parent, index)) {}
    ~Child()
    {
        if (object != nullptr) {
            g_object_unref(object);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    operator AtkObject*() const { return object; }
};

class AccessibleTreeTest : public testing::Test
{
protected:
    AtkObject* frame() { return tree_.frame().atk(); }
    AtkObject* panel() { return panel_.object; }
    // The page's elements in order: three entries, the label, the slider, the button.
    AtkObject* element(int index) { return tree_.frame().children().at(0)->children().at(index)->atk(); }
    // Runs what the client asked, as the run loop does, and brings the tree in step, as the
    // window's wait does before it sleeps.
    void settle()
    {
        LaunchedApp::settle();
        tree_.sync();
    }
    Platform::Ptr<Forms::Entry> entry(const char* name)
    {
        return Forms::FindByName<Forms::Entry>(&app_.page(), name);
    }

    LaunchedApp app_;
    UIKit::WindowScene scene_{[](Device::LifecycleRequest) {}};
    Device::HeadlessDisplay display_;
    AccessibleTree tree_{scene_, display_, "TavreliOS"};
    Child panel_{tree_.frame().atk(), 0};
    std::size_t runningBefore_ = Platform::AsyncVoid::running();
};

TEST_F(AccessibleTreeTest, ThePageReadsAsAFrameAndAPanelOfItsElementsInOrder)
{
    EXPECT_EQ(atk_object_get_role(tree_.application().atk()), ATK_ROLE_APPLICATION);
    EXPECT_EQ(nameOf(tree_.application().atk()), "TavreliOS");
    EXPECT_EQ(atk_object_get_role(frame()), ATK_ROLE_FRAME);
    EXPECT_EQ(nameOf(frame()), "TavreliOS");
    ASSERT_EQ(atk_object_get_n_accessible_children(frame()), 1);
    EXPECT_EQ(atk_object_get_role(panel()), ATK_ROLE_PANEL);
    EXPECT_EQ(atk_object_get_parent(panel()), frame());

    const std::vector<std::pair<AtkRole, std::string>> expected = {
        {ATK_ROLE_ENTRY, "First"}, {ATK_ROLE_ENTRY, "Second"}, {ATK_ROLE_ENTRY, "Third"},
        {ATK_ROLE_LABEL, "0.00"},  {ATK_ROLE_SLIDER, ""},      {ATK_ROLE_PUSH_BUTTON, "Show alert"},
    };
    ASSERT_EQ(atk_object_get_n_accessible_children(panel()), static_cast<gint>(expected.size()));
    for (int i = 0; i < static_cast<int>(expected.size()); ++i) {
        Child child(panel(), i);
        EXPECT_EQ(atk_object_get_role(child), expected[i].first) << i;
        EXPECT_EQ(nameOf(child), expected[i].second) << i;
        EXPECT_EQ(atk_object_get_index_in_parent(child), i);
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(ATK_IS_EDITABLE_TEXT(element(i)) && ATK_IS_TEXT(element(i)));
        EXPECT_TRUE(has(element(i), ATK_STATE_EDITABLE) && has(element(i), ATK_STATE_FOCUSABLE));
        EXPECT_EQ(textOf(element(i)), "");
    }
    EXPECT_EQ(textOf(element(3)), "0.00");
    EXPECT_FALSE(has(element(3), ATK_STATE_FOCUSABLE));

    AtkRange* range = atk_value_get_range(ATK_VALUE(element(4)));
    EXPECT_EQ(atk_range_get_lower_limit(range), 0);
    EXPECT_EQ(atk_range_get_upper_limit(range), 1);
    atk_range_free(range);
    EXPECT_DOUBLE_EQ(atk_value_get_increment(ATK_VALUE(element(4))), 0.01);
    EXPECT_EQ(atk_action_get_n_actions(ATK_ACTION(element(5))), 1);
    EXPECT_STREQ(atk_action_get_name(ATK_ACTION(element(5)), 0), "click");
}

TEST_F(AccessibleTreeTest, TheSlidersValueSetIsADragWhoseHandlerFormatsTheReadout)
{
    atk_value_set_value(ATK_VALUE(element(4)), 0.5);
    EXPECT_EQ(textOf(element(3)), "0.00") << "done on the run loop's next turn, as input is";
    settle();
    EXPECT_EQ(textOf(element(3)), "0.50");
    gdouble value = 0;
    gchar* text = nullptr;
    atk_value_get_value_and_text(ATK_VALUE(element(4)), &value, &text);
    EXPECT_EQ(value, 0.5);
    EXPECT_STREQ(text, "0.5");
    g_free(text);
    EXPECT_EQ(Forms::FindByName<Forms::Slider>(&app_.page(), "readoutSlider")->Value(), 0.5);

    // Increment and decrement are the slider's own steps, a tenth of its range.
    atk_action_do_action(ATK_ACTION(element(4)), 0);
    settle();
    EXPECT_EQ(textOf(element(3)), "0.60");
    atk_action_do_action(ATK_ACTION(element(4)), 1);
    atk_action_do_action(ATK_ACTION(element(4)), 1);
    settle();
    EXPECT_EQ(textOf(element(3)), "0.40");
}

TEST_F(AccessibleTreeTest, TextSetInsertedAndDeletedIsTheEntrysOwnEditInCharacters)
{
    std::vector<std::string> changes;
    entry("secondEntry")->TextChanged.Subscribe([&](const auto&, const Forms::TextChangedEventArgs& e) {
        changes.push_back(e.NewTextValue().value_or(""));
    });
    AtkEditableText* second = ATK_EDITABLE_TEXT(element(1));
    atk_editable_text_set_text_contents(second, "Grüße");
    settle();
    gint at = 3;
    atk_editable_text_insert_text(second, "XY", 2, &at);
    EXPECT_EQ(at, 5) << "the position after the insertion, in characters";
    settle();
    atk_editable_text_delete_text(second, 1, 4);
    settle();
    EXPECT_EQ(entry("secondEntry")->Text(), "GYße");
    EXPECT_EQ(textOf(element(1)), "GYße");
    EXPECT_EQ(changes, (std::vector<std::string>{"Grüße", "GrüXYße", "GYße"}));
    EXPECT_EQ(atk_text_get_caret_offset(ATK_TEXT(element(1))), 1) << "the caret after the deletion";
    EXPECT_EQ(entry("firstEntry")->Text().value_or(""), "");
}

TEST_F(AccessibleTreeTest, TheButtonsClickOpensTheAlertAsAModalDialogWhoseButtonResumesTheHandler)
{
    ASSERT_TRUE(atk_action_do_action(ATK_ACTION(element(5)), 0));
    settle();
    ASSERT_EQ(atk_object_get_n_accessible_children(frame()), 2);
    Child dialog(frame(), 1);
    EXPECT_EQ(atk_object_get_role(dialog), ATK_ROLE_DIALOG);
    EXPECT_EQ(nameOf(dialog), "Alert");
    EXPECT_STREQ(atk_object_get_description(dialog), "You tapped Show alert.");
    EXPECT_TRUE(has(dialog, ATK_STATE_MODAL));
    ASSERT_EQ(atk_object_get_n_accessible_children(dialog), 3);
    Child title(dialog, 0), message(dialog, 1), ok(dialog, 2);
    EXPECT_EQ(textOf(title), "Alert");
    EXPECT_EQ(textOf(message), "You tapped Show alert.");
    EXPECT_EQ(atk_object_get_role(ok), ATK_ROLE_PUSH_BUTTON);
    EXPECT_EQ(nameOf(ok), "OK");
    EXPECT_TRUE(has(ok, ATK_STATE_FOCUSED)) << "the alert holds the keys";
    EXPECT_EQ(Platform::AsyncVoid::running(), runningBefore_ + 1) << "the handler waits for the alert";

    // Behind the modal alert the page is out of reach, as it is for a finger.
    atk_editable_text_set_text_contents(ATK_EDITABLE_TEXT(element(0)), "behind");
    atk_action_do_action(ATK_ACTION(element(5)), 0);
    settle();
    EXPECT_EQ(entry("firstEntry")->Text().value_or(""), "");
    EXPECT_EQ(app_.window().alerts().size(), 1U);

    ASSERT_TRUE(atk_action_do_action(ATK_ACTION(ok.object), 0));
    settle();
    EXPECT_EQ(atk_object_get_n_accessible_children(frame()), 1);
    EXPECT_EQ(Platform::AsyncVoid::running(), runningBefore_) << "the handler finished";
    EXPECT_TRUE(has(ok, ATK_STATE_DEFUNCT)) << "what a client still holds of the alert is defunct";
    EXPECT_FALSE(atk_action_do_action(ATK_ACTION(ok.object), 0));
}

// What the tree tells its clients, heard as atk-bridge hears it: through the toolkit's global event
// listeners, one line per signal: its name and detail, its arguments, and the name of the object
// ("state-change:focused=focused,1 on Second").
class AccessibleTreeEventsTest : public AccessibleTreeTest
{
protected:
    AccessibleTreeEventsTest()
    {
        Device::AtkToolkit::install(tree_.application().atk());
        for (const char* signal :
             {"TavreliOS:AtkObject:state-change", "TavreliOS:AtkObject:children-changed",
              "TavreliOS:AtkText:text-insert", "TavreliOS:AtkText:text-remove",
              "TavreliOS:AtkText:text-caret-moved", "TavreliOS:AtkValue:value-changed"}) {
            EXPECT_NE(atk_add_global_event_listener(&AccessibleTreeEventsTest::hear, signal), 0U) << signal;
        }
        heard().clear();
    }
    ~AccessibleTreeEventsTest() override { Device::AtkToolkit::uninstall(); }

    static std::vector<std::string>& heard()
    {
        static std::vector<std::string> lines;
        return lines;
    }

private:
    static gboolean hear(GSignalInvocationHint* hint, guint count, const GValue* values, gpointer)
    {
        std::string line = g_signal_name(hint->signal_id);
        if (hint->detail != 0) {
            line += std::string(":") + g_quark_to_string(hint->detail);
        }
        for (guint i = 1; i < count; ++i) {
            const GValue& value = values[i];
            line += i == 1 ? "=" : ",";
            if (G_VALUE_HOLDS_STRING(&value)) {
                line += g_value_get_string(&value) != nullptr ? g_value_get_string(&value) : "";
            } else if (G_VALUE_HOLDS_BOOLEAN(&value)) {
                line += std::to_string(g_value_get_boolean(&value));
            } else if (G_VALUE_HOLDS_INT(&value)) {
                line += std::to_string(g_value_get_int(&value));
            } else if (G_VALUE_HOLDS_UINT(&value)) {
                line += std::to_string(g_value_get_uint(&value));
            } else if (G_VALUE_HOLDS_DOUBLE(&value)) {
                line += std::to_string(g_value_get_double(&value)).substr(0, 4);
            } else {
                line += "object";
            }
        }
        heard().push_back(line + " on " + nameOf(ATK_OBJECT(g_value_get_object(&values[0]))));
        return true;
    }
};

TEST_F(AccessibleTreeEventsTest, FocusValueTextAndCaretChangesAreTold)
{
    // Focus moves with a person's tap on the first entry, then with Tab.
    Device::Person(scene_).tap(*tree_.frame().children()[0]->children()[0]->view());
    tree_.sync();
    scene_.keyPressed({Device::Key::Tab});
    tree_.sync();
    EXPECT_EQ(heard(), (std::vector<std::string>{"state-change:focused=focused,1 on First",
                                                 "state-change:focused=focused,0 on First",
                                                 "state-change:focused=focused,1 on Second"}));
    heard().clear();

    scene_.textInput("ab");
    tree_.sync();
    EXPECT_EQ(heard(),
              (std::vector<std::string>{"text-insert=0,2,ab on Second", "text-caret-moved=2 on Second"}));
    heard().clear();

    scene_.keyPressed({Device::Key::BackSpace});
    tree_.sync();
    EXPECT_EQ(heard(),
              (std::vector<std::string>{"text-remove=1,1,b on Second", "text-caret-moved=1 on Second"}));
    heard().clear();

    atk_value_set_value(ATK_VALUE(element(4)), 0.25);
    settle();
    EXPECT_EQ(heard(),
              (std::vector<std::string>{"state-change:focused=focused,0 on Second",
                                        "text-remove=2,2,00 on 0.25", "text-insert=2,2,25 on 0.25",
                                        "value-changed=0.25,0.25 on ", "state-change:focused=focused,1 on "}))
        << "a drag of the slider gives it the focus; the readout's text, the slider's value, then its focus";
}

TEST_F(AccessibleTreeEventsTest, TheAlertComesAndGoesAsAChildOfTheFrameWithTheFocus)
{
    atk_action_do_action(ATK_ACTION(element(5)), 0);
    settle();
    // The tap gave the button the focus, which the alert then took: the dialog is in the tree before
    // its button has the focus.
    const std::vector<std::string> shown = heard();
    ASSERT_GE(shown.size(), 2U);
    EXPECT_EQ(shown[shown.size() - 2], "children-changed:add=1,object on TavreliOS");
    EXPECT_EQ(shown.back(), "state-change:focused=focused,1 on OK");
    heard().clear();

    app_.window().dismissAlert();
    settle();
    // The dialog goes (its parts defunct), then the focus comes back to the button.
    const std::vector<std::string> gone = heard();
    ASSERT_GE(gone.size(), 2U);
    EXPECT_EQ(gone.front(), "children-changed:remove=1,object on TavreliOS");
    EXPECT_EQ(std::count(gone.begin(), gone.end(), "state-change:defunct=defunct,1 on "), 4);
    EXPECT_EQ(gone.back(), "state-change:focused=focused,1 on Show alert");
}

} // namespace
