/*
 * Turns a line of a script into a command and later carries that command out, both driven by one
 * table of verb forms. ScriptVerb::read() finds the rows with the line's name, lets the first
 * argument pick one, and has that row's parse function fill a ScriptCommand or raise
 * ScriptLineError. The row's perform function then works on a ScriptStage and raises ScriptFailure
 * when the command fails. Expectations look once and do not wait themselves; the runner calls them
 * again, so they must not change the app.
 */
#include "device/ScriptVerb.h"

#include "core/QuotedText.h"
#include "device/ScriptFormat.h"
#include "device/ScriptLine.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <optional>

namespace Device {

namespace {

// ---- Reading the arguments.

void noArguments(ScriptLine& line, ScriptCommand&)
{
    line.require(0);
}

// An expectation whose selector is all it says.
void selectorOnly(ScriptLine& line, ScriptCommand&)
{
    line.require(1);
}

// Reads a view at token viewAt and a string right after it. The command's name is token 0 and is
// not an argument, so with viewAt 1 the line needs 2 arguments, and with viewAt 2, behind a
// selector word, 3.
void viewThenText(ScriptLine& line, ScriptCommand& command, std::size_t viewAt, ViewKind kind)
{
    line.require(viewAt + 1);
    command.view = line.view(viewAt, kind);
    command.strings.push_back(line.string(viewAt + 1));
}

void readTapButton(ScriptLine& line, ScriptCommand& command)
{
    line.require(1);
    command.view = line.view(1, ViewKind::Button);
}

// "tap entry[0]" has 2 tokens and leaves the offset empty; "tap entry[0] at 5" has 4 and sets it
// to 5. Token 1 is there, because formOf() has refused a shorter line for a name with several
// forms.
void readTapEntry(ScriptLine& line, ScriptCommand& command)
{
    command.view = line.view(1, ViewKind::Entry);
    if (line.size() == 2) {
        return;
    }
    if (line.size() != 4 || !line.isWord(2, "at")) {
        line.failUsage();
    }
    command.offset = line.wholeNumber(3);
}

// A slider and a value: where to slide it, or the value it is to have.
void readSliderValue(ScriptLine& line, ScriptCommand& command)
{
    line.require(2);
    command.view = line.view(1, ViewKind::Slider);
    command.value = line.number(2);
}

// A view of the kind and a text: what to type into it, or the text it is to show.
template <ViewKind kind> void readViewText(ScriptLine& line, ScriptCommand& command)
{
    viewThenText(line, command, 1, kind);
}

void readTypeFocused(ScriptLine& line, ScriptCommand& command)
{
    line.require(1);
    command.strings.push_back(line.string(1));
}

void readKey(ScriptLine& line, ScriptCommand& command)
{
    line.require(1);
    command.key = line.keyPress(1);
}

void readRotate(ScriptLine& line, ScriptCommand& command)
{
    line.require(1);
    command.rotation = line.rotation(1);
}

// Looks at the last four characters with only A to Z lowered, so "Shot.PNG" passes whatever the
// locale. A shorter name is turned down first, as the start given to substr() would wrap around.
bool isPngName(std::string_view name)
{
    if (name.size() < 4) {
        return false;
    }
    std::string suffix(name.substr(name.size() - 4));
    for (char& c : suffix) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return suffix == ".png";
}

void readScreenshot(ScriptLine& line, ScriptCommand& command)
{
    line.require(1);
    // The token's text is taken with or without quotes. Checking it here stops a bad name when the
    // line is read, not when the screenshot is due.
    const std::string& file = line.token(1).text;
    if (file.empty()) {
        throw ScriptLineError{"screenshot: the file name is empty"};
    }
    if (!isPngName(file)) {
        // A file name in whole, as the other errors about files name them.
        throw ScriptLineError{"screenshot: " + Platform::QuotedText::quoted(file) +
                              ": screenshots are PNG files, so the name must end in .png"};
    }
    command.strings.push_back(file);
}

void readExpectSelection(ScriptLine& line, ScriptCommand& command)
{
    viewThenText(line, command, 2, ViewKind::Entry);
}

void readExpectClipboard(ScriptLine& line, ScriptCommand& command)
{
    line.require(2);
    command.strings.push_back(line.string(2));
}

void readExpectAlert(ScriptLine& line, ScriptCommand& command)
{
    // Four arguments: the word "alert", then the title, message and cancel texts, kept in that
    // order because expectAlert() takes them by index.
    line.require(4);
    for (std::size_t i = 2; i < 5; ++i) {
        command.strings.push_back(line.string(i));
    }
}

void readExpectMenu(ScriptLine& line, ScriptCommand& command)
{
    line.require(2);
    command.strings.push_back(line.string(2));
}

// A view that can take the focus, the alert, or nothing; kept by the name the check compares with.
void readExpectFocus(ScriptLine& line, ScriptCommand& command)
{
    line.require(2);
    if (line.isWord(2, "alert") || line.isWord(2, "none")) {
        command.strings.push_back(line.token(2).text);
        return;
    }
    // The token's beginning, such as "entry[", settles the kind; view() then reads all of it, so a
    // bad index gets view()'s error rather than the usage. A quoted token matches nothing here and
    // ends in the usage error.
    for (ViewKind kind : {ViewKind::Entry, ViewKind::Slider, ViewKind::Button}) {
        const ScriptLine::Token& what = line.token(2);
        if (!what.quoted && what.text.starts_with(ViewReference::kindName(kind) + "[")) {
            command.strings.push_back(line.view(2, kind).name());
            return;
        }
    }
    line.failUsage();
}

// ---- Doing it.

const ExposedView& view(const ScriptStage& stage, const ViewReference& reference)
{
    // Looked up anew for each command, since the views may have changed in between. A missing view
    // is a ScriptFailure, so an expectation with time left tries again until the view turns up.
    if (const ExposedView* found = stage.person.find(reference)) {
        return *found;
    }
    throw ScriptFailure{"no " + reference.name()};
}

// A touch off the app's window (the screen) reaches nothing: the command would silently do
// nothing, and a later expectation fail for a reason nobody could see.
ScriptFailure notOnScreen(const ScriptCommand& command)
{
    return {std::string(command.verb->name) + ": " + command.view.name() + " is not on screen"};
}

std::string alertText(const ExposedAlert& alert)
{
    return "alert " + Platform::QuotedText::excerpt(alert.title) + " " +
           Platform::QuotedText::excerpt(alert.message) + " " + Platform::QuotedText::excerpt(alert.cancel);
}

// Raises ScriptFailure unless what was read is the text the script expects.
void requireText(const std::string& what, const std::string& expected, const std::string& actual)
{
    if (actual != expected) {
        throw ScriptFailure{"expected " + what + " " + Platform::QuotedText::excerpt(expected) + ", got " +
                            Platform::QuotedText::excerpt(actual)};
    }
}

void tap(ScriptStage& stage, const ScriptCommand& command)
{
    const ExposedView& tapped = view(stage, command.view);
    // The choice rests on whether an offset was given, so offset 0 still counts as one. An offset
    // past the text and a place out of reach get separate messages, to show which of the two went
    // wrong.
    if (!command.offset) {
        if (!stage.person.tap(tapped)) {
            throw notOnScreen(command);
        }
        return;
    }
    switch (stage.person.tapCharacter(tapped, *command.offset)) {
    case Person::CharacterTap::Tapped:
        return;
    case Person::CharacterTap::PastTheEnd:
        throw ScriptFailure{"tap: " + command.view.name() + " has no character offset " +
                            std::to_string(*command.offset) + " (its text is " +
                            Platform::QuotedText::excerpt(tapped.text()) + ")"};
    case Person::CharacterTap::OutOfReach:
        throw notOnScreen(command);
    }
}

void slide(ScriptStage& stage, const ScriptCommand& command)
{
    if (!stage.person.slide(view(stage, command.view), command.value)) {
        throw notOnScreen(command);
    }
}

// As a person would: a tap on the entry, End, then the text.
void type(ScriptStage& stage, const ScriptCommand& command)
{
    const ExposedView& entry = view(stage, command.view);
    if (!stage.person.tap(entry)) {
        throw notOnScreen(command);
    }
    // keyPressed() goes to the scene, not to this entry, so End is sent only when the tap has
    // given the entry the focus; otherwise it would act on whatever else holds it.
    if (entry.isFocused()) {
        stage.scene.keyPressed(Key::End);
    }
    stage.scene.textInput(command.strings.at(0));
}

// As a keyboard does: the text goes to whatever has the focus, where its caret is.
void typeFocused(ScriptStage& stage, const ScriptCommand& command)
{
    stage.scene.textInput(command.strings.at(0));
}

void key(ScriptStage& stage, const ScriptCommand& command)
{
    stage.scene.keyPressed(command.key);
}

void rotate(ScriptStage& stage, const ScriptCommand& command)
{
    stage.person.rotate(command.rotation);
}

void dismiss(ScriptStage& stage, const ScriptCommand&)
{
    // Looks once, as this verb takes no time limit. An alert not shown yet and one without a
    // cancel button fail with their own messages, so a dismiss that tapped nothing does not pass.
    const std::optional<ExposedAlert> front = stage.person.frontAlert();
    if (!front) {
        throw ScriptFailure{"dismiss: no alert"};
    }
    if (!front->shown) {
        throw ScriptFailure{"dismiss: the " + alertText(*front) + " is not shown yet"};
    }
    if (!stage.person.tapAlertCancel()) {
        throw ScriptFailure{"dismiss: the " + alertText(*front) + " shows no cancel button"};
    }
}

template <LifecycleRequest request> void lifecycle(ScriptStage& stage, const ScriptCommand&)
{
    stage.scene.lifecycle(request);
}

void expectText(ScriptStage& stage, const ScriptCommand& command)
{
    requireText(command.view.name(), command.strings.at(0), view(stage, command.view).text());
}

void expectSliderValue(ScriptStage& stage, const ScriptCommand& command)
{
    const double actual = view(stage, command.view).value();
    // Compared exactly, with no tolerance: a slider that has added up 0.1 and 0.2 holds
    // 0.30000000000000004 and does not match a script's 0.3.
    if (actual != command.value) {
        throw ScriptFailure{"expected " + command.view.name() + " " + ScriptFormat::number(command.value) +
                            ", got " + ScriptFormat::number(actual)};
    }
}

void expectSelection(ScriptStage& stage, const ScriptCommand& command)
{
    requireText("the selection of " + command.view.name(), command.strings.at(0),
                view(stage, command.view).selectedText());
}

void expectClipboard(ScriptStage& stage, const ScriptCommand& command)
{
    requireText("the clipboard", command.strings.at(0), stage.display.clipboard());
}

void expectAlert(ScriptStage& stage, const ScriptCommand& command)
{
    // Built so that alertText() can show both sides the same way. Only the three texts are
    // compared, so an alert not yet shown can match too.
    const ExposedAlert expected{
        command.strings.at(0), command.strings.at(1), command.strings.at(2), {}, true};
    const std::optional<ExposedAlert> front = stage.person.frontAlert();
    if (!front) {
        throw ScriptFailure{"expected an alert, got no alert"};
    }
    if (front->title != expected.title || front->message != expected.message ||
        front->cancel != expected.cancel) {
        throw ScriptFailure{"expected " + alertText(expected) + ", got " + alertText(*front)};
    }
}

void expectNoAlert(ScriptStage& stage, const ScriptCommand&)
{
    if (const std::optional<ExposedAlert> front = stage.person.frontAlert()) {
        throw ScriptFailure{"expected no alert, got " + alertText(*front)};
    }
}

// The menu as an expectation names it: by its highlighted item, "" for none.
std::string menuText(const std::optional<ExposedMenu>& menu)
{
    if (!menu) {
        return "no menu";
    }
    return "the menu with " +
           (menu->highlighted ? Platform::QuotedText::excerpt(menu->items.at(*menu->highlighted).title)
                              : std::string("nothing")) +
           " highlighted";
}

void expectMenu(ScriptStage& stage, const ScriptCommand& command)
{
    const std::string& expected = command.strings.at(0);
    const std::optional<ExposedMenu> menu = stage.scene.menu();
    // Without a menu this is false. With an item highlighted its title must equal the text; with
    // none, the text must be empty, so "" passes for an open menu that highlights nothing and
    // fails when "Copy" is highlighted.
    const bool holds =
        menu && (menu->highlighted ? menu->items.at(*menu->highlighted).title == expected : expected.empty());
    if (!holds) {
        throw ScriptFailure{
            "expected the menu with " +
            (expected.empty() ? std::string("nothing") : Platform::QuotedText::excerpt(expected)) +
            " highlighted, got " + menuText(menu)};
    }
}

void expectNoMenu(ScriptStage& stage, const ScriptCommand&)
{
    if (const std::optional<ExposedMenu> menu = stage.scene.menu()) {
        throw ScriptFailure{"expected no menu, got " + menuText(menu)};
    }
}

void expectFocus(ScriptStage& stage, const ScriptCommand& command)
{
    const std::string& expected = command.strings.at(0);
    const std::string actual = stage.person.focusName();
    if (actual != expected) {
        throw ScriptFailure{"expected focus " + expected + ", got " + actual};
    }
}

void dump(ScriptStage& stage, const ScriptCommand&)
{
    std::string text;
    const ExposedView* root = stage.scene.rootView();
    if (root == nullptr) {
        text += "no window\n";
    } else {
        const Size size = root->frameOnScreen().size;
        text += "window " + ScriptFormat::number(size.width) + "x" + ScriptFormat::number(size.height) + "\n";
    }
    for (const auto& [reference, counted] : stage.person.countedViews()) {
        text += "  " + reference.name();
        if (counted->kind() == ViewKind::Entry) {
            text += " text=" + Platform::QuotedText::quoted(counted->text()) +
                    " placeholder=" + Platform::QuotedText::quoted(counted->placeholder());
        } else if (counted->kind() == ViewKind::Slider) {
            text += " value=" + ScriptFormat::number(counted->value()) +
                    " min=" + ScriptFormat::number(counted->minimumValue()) +
                    " max=" + ScriptFormat::number(counted->maximumValue());
        } else {
            text += " text=" + Platform::QuotedText::quoted(counted->text());
        }
        text += "\n";
    }
    for (const ExposedAlert& alert : stage.scene.alerts()) {
        text += "alert title=" + Platform::QuotedText::quoted(alert.title) +
                " message=" + Platform::QuotedText::quoted(alert.message) +
                " cancel=" + Platform::QuotedText::quoted(alert.cancel) + "\n";
    }
    if (const std::optional<ExposedMenu> menu = stage.scene.menu()) {
        text += "menu";
        for (std::size_t i = 0; i < menu->items.size(); ++i) {
            text += " item=" + Platform::QuotedText::quoted(menu->items[i].title);
            text += menu->items[i].enabled ? "" : " dimmed";
            // highlighted is optional: when empty it equals no index, so no item is marked.
            text += menu->highlighted == i ? " highlighted" : "";
        }
        text += "\n";
    }
    // An output may fail without setting errno, so it is cleared first; a value left from an
    // earlier call would otherwise be given as the reason. It is copied right after the call,
    // before building the message can change it.
    errno = 0;
    if (!stage.output(text)) {
        const int error = errno;
        throw ScriptFailure{"dump: cannot write to standard output" +
                            (error != 0 ? ": " + std::string(std::strerror(error)) : std::string())};
    }
}

void screenshot(ScriptStage& stage, const ScriptCommand& command)
{
    // The runner catches ScriptFailure and nothing else around a command, so a display error is
    // turned into one here; otherwise it would escape without a failure line or an exit status.
    try {
        stage.display.screenshot(command.strings.at(0));
    } catch (const std::exception& error) {
        throw ScriptFailure{std::string("screenshot: ") + error.what()};
    }
}

// name, selector, arguments, waits, acts on a view, parse, perform. The forms of one name stand
// together, in the order their usage lists them.
constexpr ScriptVerb verbs[] = {
    {"tap", "", "button[N]", false, true, readTapButton, tap},
    {"tap", "entry", "entry[N] [at OFFSET]", false, true, readTapEntry, tap},
    {"slide", "", "slider[N] VALUE", false, true, readSliderValue, slide},
    {"type", "entry", "entry[N] \"TEXT\"", false, true, readViewText<ViewKind::Entry>, type},
    {"type", "", "\"TEXT\"", false, true, readTypeFocused, typeFocused},
    {"key", "", "NAME", false, true, readKey, key},
    {"dismiss", "", "", false, true, noArguments, dismiss},
    {"resign", "", "", false, false, noArguments, lifecycle<LifecycleRequest::ResignActive>},
    {"background", "", "", false, false, noArguments, lifecycle<LifecycleRequest::EnterBackground>},
    {"foreground", "", "", false, false, noArguments, lifecycle<LifecycleRequest::EnterForeground>},
    {"activate", "", "", false, false, noArguments, lifecycle<LifecycleRequest::BecomeActive>},
    {"rotate", "", "left|right", false, false, readRotate, rotate},
    {"expect", "label", "label[N] \"TEXT\"", true, false, readViewText<ViewKind::Label>, expectText},
    {"expect", "entry", "entry[N] \"TEXT\"", true, false, readViewText<ViewKind::Entry>, expectText},
    {"expect", "button", "button[N] \"TEXT\"", true, false, readViewText<ViewKind::Button>, expectText},
    {"expect", "slider", "slider[N] VALUE", true, false, readSliderValue, expectSliderValue},
    {"expect", "selection", "selection entry[N] \"TEXT\"", true, false, readExpectSelection, expectSelection},
    {"expect", "clipboard", "clipboard \"TEXT\"", true, false, readExpectClipboard, expectClipboard},
    {"expect", "alert", "alert \"TITLE\" \"MESSAGE\" \"CANCEL\"", true, false, readExpectAlert, expectAlert},
    {"expect", "no-alert", "no-alert", true, false, selectorOnly, expectNoAlert},
    {"expect", "menu", "menu \"HIGHLIGHTED\"", true, false, readExpectMenu, expectMenu},
    {"expect", "no-menu", "no-menu", true, false, selectorOnly, expectNoMenu},
    {"expect", "focus", "focus entry[N]|slider[N]|button[N]|alert|none", true, false, readExpectFocus,
     expectFocus},
    {"dump", "", "", false, false, noArguments, dump},
    {"screenshot", "", "FILE.png", false, false, readScreenshot, screenshot},
    {"quit", "", "", false, false, noArguments, nullptr},
};

// The forms of a name stand together, and at most one of them is taken when none is picked.
constexpr bool formsStandTogether()
{
    // Evaluated by the static_assert below, so a misplaced row stops the build. formsNamed()
    // depends on this: it takes one unbroken run of rows and would miss a form standing elsewhere.
    const std::size_t count = std::size(verbs);
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t fallbacks = 0;
        for (std::size_t j = i; j < count; ++j) {
            if (verbs[j].name == verbs[i].name) {
                fallbacks += verbs[j].selector.empty() ? 1 : 0;
                // A later row of the same name must directly follow another of that name. For rows
                // tap, slide, tap, with i at 0 and j at 2, the row before j is slide, so the check
                // fails.
                if (j > i + 1 && verbs[j - 1].name != verbs[i].name) {
                    return false;
                }
            }
        }
        if (fallbacks > 1) {
            return false;
        }
    }
    return true;
}
static_assert(formsStandTogether(), "the forms of a command stand together, one of them at most unpicked");

// Returns the run of rows with this name, straight from the static table, so pointers to them stay
// valid while commands hold them. For an unknown name both ends stop at the table's end and the
// span is empty.
std::span<const ScriptVerb> formsNamed(std::string_view name)
{
    const ScriptVerb* first = std::begin(verbs);
    while (first != std::end(verbs) && first->name != name) {
        ++first;
    }
    const ScriptVerb* last = first;
    while (last != std::end(verbs) && last->name == name) {
        ++last;
    }
    return {first, last};
}

bool picks(const ScriptVerb& verb, const ScriptLine::Token& token)
{
    // A quoted token picks no form, so a line that types the string "entry" goes to the focused
    // form instead of naming an entry.
    if (verb.selector.empty() || token.quoted) {
        return false;
    }
    // A selector followed by [ in the arguments names a view, so the token's beginning is enough:
    // "label[0]" picks the label form, and so does "label[x", which that form's own reader then
    // refuses. "selection" is followed by a space, so that word has to match in full.
    const bool byKind = verb.arguments.starts_with(std::string(verb.selector) + "[");
    return byKind ? token.text.starts_with(verb.selector) : token.text == verb.selector;
}

// The form of the line's command that its first argument picks.
const ScriptVerb& formOf(const ScriptLine& line, std::span<const ScriptVerb> forms)
{
    // A name with one form needs no choice; the argument count is left to its parse function, so
    // "quit" alone on a line passes here.
    if (forms.size() == 1) {
        return forms.front();
    }
    // Gathers two texts for the errors. For tap they are "tap button[N] | entry[N] [at OFFSET]" as
    // the usage and "button[N] or entry[N]" as the choices, each choice being the arguments up to
    // the first space.
    std::string usage(forms.front().name);
    std::string choices;
    bool waits = false;
    for (std::size_t i = 0; i < forms.size(); ++i) {
        usage += (i == 0 ? " " : " | ") + std::string(forms[i].arguments);
        const std::string_view choice = forms[i].arguments.substr(0, forms[i].arguments.find(' '));
        choices += (i == 0 ? "" : i + 1 == forms.size() ? " or " : ", ") + std::string(choice);
        waits = waits || forms[i].waits;
    }
    if (line.size() < 2) {
        throw ScriptLineError{"usage: " + usage + (waits ? " [within SECONDS]" : "")};
    }
    // The form without a selector is taken only after the others have turned the token down,
    // wherever it stands in the table: first for tap, last for type. So "tap entry[0]" passes over
    // the button form, while "tap button[0]" ends up with it.
    const ScriptVerb* fallback = nullptr;
    for (const ScriptVerb& form : forms) {
        if (picks(form, line.token(1))) {
            return form;
        }
        if (form.selector.empty()) {
            fallback = &form;
        }
    }
    // expect has no form without a selector, so an unknown word after it is answered with the list
    // of choices.
    if (fallback == nullptr) {
        throw ScriptLineError{line.name() + ": expected " + choices + ", got " + line.shown(1)};
    }
    return *fallback;
}

} // namespace

std::string ScriptVerb::usage() const
{
    return std::string(name) + (arguments.empty() ? "" : " ") + std::string(arguments) +
           (waits ? " [within SECONDS]" : "");
}

std::span<const ScriptVerb> ScriptVerb::all()
{
    return verbs;
}

// The command keeps a pointer to its table row, which the runner later uses to perform it.
// readAs() comes before the arguments are read, so that a wrong count can quote the form's usage.
ScriptCommand ScriptVerb::read(ScriptLine& line)
{
    const std::span<const ScriptVerb> forms = formsNamed(line.name());
    if (forms.empty()) {
        throw ScriptLineError{"unknown command " + line.shown(0)};
    }
    const ScriptVerb& verb = formOf(line, forms);
    line.readAs(verb);
    ScriptCommand command;
    command.verb = &verb;
    if (verb.waits) {
        // Taken off before parse(), whose argument counts leave the time out: expect label[0] "Hi"
        // within 2 shrinks from 5 tokens to 3, a name and the 2 arguments required. Verbs that
        // don't wait keep those words, so "tap button[0] within 2" fails its count.
        command.within = line.takeWaitingTime();
    }
    verb.parse(line, command);
    return command;
}

} // namespace Device
