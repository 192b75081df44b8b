// A person's session on the real app, recorded as the displays' input passes the recorder: the line
// each kind of input becomes, and a recording replayed on a new launch reaching the same state.
#include "LaunchedApp.h"

#include "device/Person.h"
#include "device/RecordingFile.h"
#include "device/Script.h"
#include "device/ScriptRunner.h"
#include "device/SessionRecorder.h"
#include "support/TempFolder.h"
#include "support/TestDisplay.h"
#include "uikit/WindowScene.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Device::KeyPress;
using Device::LifecycleRequest;
using Device::ViewKind;
using Lines = std::vector<std::string>;

// The real app on a display that draws nothing, its input given through the recorder as a
// display gives it.
class RecordedApp
{
public:
    explicit RecordedApp(const std::filesystem::path& file) : file_(file.string()) {}

    Device::SessionRecorder& input() { return recorder_; }
    Device::Person& person() { return person_; }
    const Device::ExposedView& view(ViewKind kind, std::size_t index = 0)
    {
        const Device::ExposedView* found = person_.find({kind, index});
        if (found == nullptr) {
            throw std::runtime_error("no such view");
        }
        return *found;
    }
    void settle()
    {
        scene_.layoutIfNeeded();
        LaunchedApp::settle();
    }
    // Touches down at the slider's thumb, moves by way of half the value to where it takes the
    // value, and lifts there, as a mouse drags.
    void drag(double value)
    {
        const Device::ExposedView& slider = view(ViewKind::Slider);
        recorder_.touchBegan(slider.pointForValue(slider.value()));
        recorder_.touchMoved(slider.pointForValue(value / 2));
        recorder_.touchMoved(slider.pointForValue(value));
        recorder_.touchEnded(slider.pointForValue(value));
    }
    void finish() { recorder_.finish(); }

private:
    TestSupport::TestDisplay display_;
    LaunchedApp app_;
    UIKit::WindowScene scene_{[this](LifecycleRequest request) { app_.application().handle(request); }};
    Device::RecordingFile file_;
    Device::SessionRecorder recorder_{scene_, file_};
    Device::Person person_{recorder_};
};

// The file a session recorded: the app launched and settled, what `act` does, settled again.
std::string recorded(const std::function<void(RecordedApp&)>& act)
{
    TestSupport::TempFolder folder("recorder");
    const std::filesystem::path file = folder.path() / "session.script";
    {
        RecordedApp app(file);
        app.settle();
        act(app);
        app.settle();
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Lines linesOf(const std::string& text)
{
    std::istringstream in(text);
    Lines lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

struct InputCase
{
    const char* name;
    std::function<void(RecordedApp&)> act;
    Lines lines;
};

TEST(SessionRecorder, EachKindOfInputBecomesTheLineThatDoesItAgain)
{
    auto tapEntry = [](RecordedApp& app, std::size_t index) {
        app.person().tap(app.view(ViewKind::Entry, index));
        app.settle();
    };
    auto type = [](RecordedApp& app, std::initializer_list<const char*> pieces) {
        for (const char* piece : pieces) {
            app.input().textInput(piece);
            app.settle();
        }
    };
    auto press = [](RecordedApp& app, KeyPress key) {
        app.input().keyPressed(key);
        app.settle();
    };
    auto lifecycle = [](RecordedApp& app, std::initializer_list<LifecycleRequest> requests) {
        for (LifecycleRequest request : requests) {
            app.input().lifecycle(request);
            app.settle();
        }
    };
    using Device::Key;
    using Device::Modifiers;
    const InputCase cases[] = {
        {"a tap in an empty entry", [&](RecordedApp& app) { tapEntry(app, 1); }, {"tap entry[1] at 0"}},
        // The offset is in characters as a reader counts them: the family is one.
        {"a tap between characters",
         [&](RecordedApp& app) {
             tapEntry(app, 0);
             type(app, {"a👨‍👩‍👧bc"});
             const std::optional<Device::Point> at = app.view(ViewKind::Entry).pointForCharacter(2);
             ASSERT_TRUE(at);
             app.person().tap(*at);
         },
         {"tap entry[0] at 0", "type \"a👨‍👩‍👧bc\"", "tap entry[0] at 2"}},
        {"text typed in a row, one line, quoted as the script reads it",
         [&](RecordedApp& app) {
             tapEntry(app, 2);
             type(app, {"say ", "\"hi\"", "\\ \t\x1b"});
         },
         {"tap entry[2] at 0", R"(type "say \"hi\"\\ \t\e")"}},
        {"text, an editing key, text",
         [&](RecordedApp& app) {
             tapEntry(app, 0);
             type(app, {"ab", "c"});
             press(app, Key::BackSpace);
             press(app, KeyPress(Key::Left, Modifiers::Ctrl | Modifiers::Shift));
             type(app, {"d"});
         },
         {"tap entry[0] at 0", "type \"abc\"", "key BackSpace", "key ctrl+shift+Left", "type \"d\""}},
        {"Tab and the keys of the page",
         [&](RecordedApp& app) {
             press(app, Key::Tab);
             press(app, KeyPress(Key::Tab, Modifiers::Shift));
             press(app, Key::PageUp);
         },
         {"key Tab", "key shift+Tab", "key Page_Up"}},
        {"a drag of the slider, one line with the value it ended at",
         [](RecordedApp& app) { app.drag(0.625); },
         {"slide slider[0] 0.625"}},
        {"two notches of the wheel over the slider, a line for each with the value it took",
         [](RecordedApp& app) {
             const Device::Point over = app.view(ViewKind::Slider).frameOnScreen().center();
             app.input().wheelTurned(over, 1);
             app.settle();
             app.input().wheelTurned(over, 1);
             app.settle();
         },
         {"slide slider[0] 0.1", "slide slider[0] 0.2"}},
        {"a tap on the button, then on the alert's",
         [](RecordedApp& app) {
             app.person().tap(app.view(ViewKind::Button));
             app.settle();
             // A touch on the alert beside its button touches nothing.
             app.person().tap(Device::Point{5, 5});
             app.settle();
             ASSERT_TRUE(app.person().tapAlertCancel());
         },
         {"tap button[0]", "dismiss"}},
        {"a touch that leaves the button before it lifts",
         [](RecordedApp& app) {
             const Device::Rect button = app.view(ViewKind::Button).frameOnScreen();
             app.input().touchBegan(button.center());
             app.input().touchEnded({button.maxX() + 40, button.maxY() + 40});
         },
         {}},
        // The edit menu as the keys that do the same: a right click opens it (on an entry it
        // focused, after a tap where its caret is), a touch on an item goes to it from the first
        // over those that can be chosen, a touch elsewhere closes it.
        {"the edit menu by the mouse",
         [&](RecordedApp& app) {
             tapEntry(app, 0);
             type(app, {"ab"});
             press(app, {Key::A, Modifiers::Ctrl});
             app.input().secondaryClick(app.view(ViewKind::Entry, 0).frameOnScreen().center());
             app.settle();
             const std::optional<Device::ExposedMenu> menu = app.input().menu();
             ASSERT_TRUE(menu);
             app.person().tap(menu->items.at(3).frame.center());
             app.settle();
             app.input().secondaryClick(app.view(ViewKind::Entry, 1).frameOnScreen().center());
             app.settle();
             app.input().secondaryClick(app.view(ViewKind::Entry, 1).frameOnScreen().center());
             app.settle();
             app.person().tap({5, 600});
         },
         {"tap entry[0] at 0", "type \"ab\"", "key ctrl+a", "key Menu", "key Home", "key Down", "key Down",
          "key Return", "tap entry[1] at 0", "key Menu", "key Escape", "key Menu", "key Escape"}},
        // The pointer's highlight is written as the keys that bring it there, before the key that
        // acts from it.
        {"the edit menu's item under the pointer, then Return",
         [&](RecordedApp& app) {
             tapEntry(app, 0);
             type(app, {"ab"});
             press(app, {Key::A, Modifiers::Ctrl});
             press(app, Key::Menu);
             const std::optional<Device::ExposedMenu> menu = app.input().menu();
             ASSERT_TRUE(menu);
             app.input().pointerMoved(menu->items.at(1).frame.center());
             app.input().pointerMoved(menu->items.at(1).frame.center());
             press(app, Key::Return);
         },
         {"tap entry[0] at 0", "type \"ab\"", "key ctrl+a", "key Menu", "key Home", "key Down",
          "key Return"}},
        {"a turn each way",
         [](RecordedApp& app) {
             app.input().rotate(Device::Rotation::Left);
             app.input().rotate(Device::Rotation::Right);
         },
         {"rotate left", "rotate right"}},
        // Only what changes the app's state is a line: a resign while inactive is nothing, and the
        // terminal's return from a suspension (to the foreground, then active) is one foreground.
        {"the lifecycle",
         [&](RecordedApp& app) {
             lifecycle(app, {LifecycleRequest::ResignActive, LifecycleRequest::ResignActive,
                             LifecycleRequest::BecomeActive, LifecycleRequest::BecomeActive,
                             LifecycleRequest::EnterBackground, LifecycleRequest::EnterForeground,
                             LifecycleRequest::BecomeActive, LifecycleRequest::ResignActive,
                             LifecycleRequest::EnterBackground, LifecycleRequest::BecomeActive});
         },
         {"resign", "activate", "background", "foreground", "resign", "background", "activate"}},
        // As on a device, an app that is not active takes no input: nothing to do again.
        {"input while inactive",
         [&](RecordedApp& app) {
             lifecycle(app, {LifecycleRequest::ResignActive});
             app.person().tap(app.view(ViewKind::Button));
             type(app, {"x"});
             press(app, Key::Tab);
         },
         {"resign"}},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(linesOf(recorded(c.act)), c.lines);
    }
}

// The end of a session: what each counted view shows and the alert, in the script's own form.
TEST(SessionRecorder, TheEndExpectsWhatEveryViewAndTheAlertShow)
{
    const std::string text = recorded([](RecordedApp& app) {
        app.person().tap(app.view(ViewKind::Entry, 1));
        app.settle();
        app.input().textInput("tab\there");
        app.drag(0.25);
        app.settle();
        app.person().tap(app.view(ViewKind::Button));
        app.settle();
        app.finish();
        // Nothing after the end is recorded.
        app.input().keyPressed(Device::Key::Return);
        app.settle();
        app.finish();
    });
    EXPECT_EQ(linesOf(text), (Lines{
                                 "tap entry[1] at 0",
                                 R"(type "tab\there")",
                                 "slide slider[0] 0.25",
                                 "tap button[0]",
                                 R"(expect entry[0] "")",
                                 R"(expect entry[1] "tab here")",
                                 R"(expect entry[2] "")",
                                 R"(expect label[0] "0.25")",
                                 "expect slider[0] 0.25",
                                 R"(expect button[0] "Show alert")",
                                 R"(expect alert "Alert" "You tapped Show alert." "OK")",
                             }));
}

// What was recorded, replayed on a new launch of the app, passes: the same state is reached by
// the same input.
TEST(SessionRecorder, ARecordingReplayedReachesTheSameState)
{
    const std::string script = recorded([](RecordedApp& app) {
        app.person().tap(app.view(ViewKind::Entry, 0));
        app.settle();
        app.input().textInput("héllo");
        app.settle();
        app.input().keyPressed(Device::Key::Home);
        app.input().textInput(">");
        app.input().keyPressed(Device::Key::Tab);
        app.input().textInput("world");
        app.settle();
        // Select All and Cut from the second entry's menu, Paste from the third's.
        const auto choose = [&app](std::size_t entry, std::size_t item) {
            app.input().secondaryClick(app.view(ViewKind::Entry, entry).frameOnScreen().center());
            app.settle();
            app.person().tap(app.input().menu().value().items.at(item).frame.center());
            app.settle();
        };
        choose(1, 4);
        choose(1, 0);
        choose(2, 2);
        app.drag(0.7314159);
        app.settle();
        app.input().rotate(Device::Rotation::Left);
        app.settle();
        app.person().tap(app.view(ViewKind::Button));
        app.settle();
        app.input().keyPressed(Device::Key::Return);
        app.settle();
        app.finish();
    });
    ASSERT_NE(script.find("expect entry[0] \">héllo\""), std::string::npos) << script;
    ASSERT_NE(script.find("expect entry[1] \"\""), std::string::npos) << script;
    ASSERT_NE(script.find("expect entry[2] \"world\""), std::string::npos) << script;

    TestSupport::TestDisplay display;
    LaunchedApp app;
    UIKit::WindowScene scene{[&app](LifecycleRequest request) { app.application().handle(request); }};
    std::optional<int> exitStatus;
    Device::ScriptRunner runner(
        Device::Script::parse(script, "session.script"), scene, display,
        [&exitStatus](int status) { exitStatus = status; }, [](std::string_view) { return true; });
    testing::internal::CaptureStderr();
    runner.start();
    LaunchedApp::settle();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(exitStatus, 0) << errors << script;
}

} // namespace
