/*
 * Covers the script language in both directions. Script::parse and Script::read turn text into
 * commands, each tied to the ScriptVerb of its form, or throw a LaunchArgumentError that names the
 * file and line; large tables pair a line with its expected fields or its exact message.
 * ScriptFormat and QuotedText write numbers and strings, and the last tests feed what they write
 * back into the parser to show that nothing is lost. No command is executed here. Some tests
 * change the process locale or standard input and have to put them back, since both outlive the
 * test.
 */
#include "device/Script.h"
#include "core/QuotedText.h"
#include "device/LaunchArgumentError.h"
#include "device/ScriptFormat.h"
#include "device/ScriptVerb.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <unicode/utf8.h>

#include <clocale>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

using Device::LaunchArgumentError;
using Device::Script;
using Device::ScriptCommand;
using Device::ScriptFormat;
using Device::ScriptVerb;
using Device::ViewKind;

namespace {

// One script line with the fields it must parse to. A field left out of a table row keeps its
// default, which stands for what the parser leaves in a command that has no such part.
struct CommandCase
{
    std::string line;
    // The command's name and the word that picked its form.
    std::string form;
    // Other means that the command names no view; the view is then not compared.
    ViewKind kind = ViewKind::Other;
    std::size_t index = 0;
    // Also 0 for commands without a number, and this is checked, so the parser must not leave it
    // unset.
    double value = 0;
    std::vector<std::string> strings = {};
    // Kept apart from 0, because "within 0" is a suffix that was written and differs from none at
    // all.
    std::optional<double> within = std::nullopt;
    // Set only by "at", as in "tap entry[0] at 3"; a tap without it must leave this empty and not
    // 0.
    std::optional<std::size_t> offset = std::nullopt;
};

struct ErrorCase
{
    std::string text;
    std::string message;
};

// Gives the message as a plain string, so a table can compare it. A text that parses after all
// returns "(parsed)", which matches no expected message and shows in the failure. Other kinds of
// exceptions are not caught and fail the test.
std::string parseError(const std::string& text, const std::string& file = "s")
{
    try {
        Script::parse(text, file);
    } catch (const LaunchArgumentError& error) {
        return error.what();
    }
    return "(parsed)";
}

std::string formOf(const ScriptVerb& verb)
{
    // The space is added only with a selector, so the results are "tap entry" for one form and
    // "tap", without a trailing blank, for the other.
    return std::string(verb.name) + (verb.selector.empty() ? "" : " ") + std::string(verb.selector);
}

std::string formOf(const ScriptCommand& command)
{
    // The verb is followed without a check, so a parsed command must have one.
    return formOf(*command.verb);
}

// Sets the process locale for one test and puts "C" back after it.
class ProcessLocale
{
public:
    // setlocale returns null and changes nothing when the locale is not installed, so ok() tells
    // whether the test means anything.
    explicit ProcessLocale(const char* name) : ok_(std::setlocale(LC_ALL, name) != nullptr) {}
    // The locale belongs to the whole process. As a destructor this also runs when the test is
    // skipped or an assertion leaves it early, so later tests are not affected.
    ~ProcessLocale() { std::setlocale(LC_ALL, "C"); }
    bool ok() const { return ok_; }

private:
    bool ok_;
};

} // namespace

TEST(Script, ParsesEveryCommand)
{
    // Rows give the line, its form, then the kind, index, value, strings, wait and offset. Each
    // line holds exactly one command, and the loop below depends on that. Blanks, comments and
    // line ends have rows of their own, since they must vanish without a trace in the command.
    // "expect focus slider[007]" has to yield "slider[7]", because the index is read as a number
    // and written again before it is compared.
    const CommandCase cases[] = {
        {"tap button[0]", "tap", ViewKind::Button, 0},
        {"tap button[12]", "tap", ViewKind::Button, 12},
        {"tap entry[1]", "tap entry", ViewKind::Entry, 1},
        {"tap entry[0] at 3", "tap entry", ViewKind::Entry, 0, 0, {}, std::nullopt, 3},
        {"expect selection entry[2] \"ab\"", "expect selection", ViewKind::Entry, 2, 0, {"ab"}},
        {"expect selection entry[0] \"\" within 2", "expect selection", ViewKind::Entry, 0, 0, {""}, 2},
        {"expect clipboard \"x y\"", "expect clipboard", ViewKind::Other, 0, 0, {"x y"}},
        {"slide slider[0] 0.5", "slide", ViewKind::Slider, 0, 0.5},
        {"slide slider[1] -3", "slide", ViewKind::Slider, 1, -3},
        {"slide slider[0] +2.5e-1", "slide", ViewKind::Slider, 0, 0.25},
        {"slide slider[0] .75", "slide", ViewKind::Slider, 0, 0.75},
        {"type entry[2] \"hello world\"", "type entry", ViewKind::Entry, 2, 0, {"hello world"}},
        {"type entry[0] \"\"", "type entry", ViewKind::Entry, 0, 0, {""}},
        // Typed where the focus is, without a tap first.
        {"type \"hello\"", "type", ViewKind::Other, 0, 0, {"hello"}},
        {"key Tab", "key"},
        {"rotate right", "rotate"},
        {"dismiss", "dismiss"},
        {"resign", "resign"},
        {"background", "background"},
        {"foreground", "foreground"},
        {"activate", "activate"},
        {"expect label[0] \"0.50\"", "expect label", ViewKind::Label, 0, 0, {"0.50"}},
        {"expect entry[1] \"x\"", "expect entry", ViewKind::Entry, 1, 0, {"x"}},
        {"expect button[0] \"Show alert\"", "expect button", ViewKind::Button, 0, 0, {"Show alert"}},
        {"expect slider[0] 0.501628664495114", "expect slider", ViewKind::Slider, 0, 0.501628664495114},
        {"expect slider[1] -1e3 within 2", "expect slider", ViewKind::Slider, 1, -1000, {}, 2},
        {"expect alert \"Alert\" \"You tapped Show alert.\" \"OK\"",
         "expect alert",
         ViewKind::Other,
         0,
         0,
         {"Alert", "You tapped Show alert.", "OK"}},
        {"expect no-alert", "expect no-alert"},
        {"expect menu \"Select All\" within 2", "expect menu", ViewKind::Other, 0, 0, {"Select All"}, 2},
        {"expect menu \"\"", "expect menu", ViewKind::Other, 0, 0, {""}},
        {"expect no-menu", "expect no-menu"},
        {"dump", "dump"},
        {"screenshot out.png", "screenshot", ViewKind::Other, 0, 0, {"out.png"}},
        {"screenshot \"my shot.png\"", "screenshot", ViewKind::Other, 0, 0, {"my shot.png"}},
        {"quit", "quit"},
        // Blanks around and between tokens, a comment after them, a CRLF line end.
        {"\t tap   button[3]  # the last one\r", "tap", ViewKind::Button, 3},
        // A '#' inside a word or a string is no comment.
        {"screenshot shot#1.png", "screenshot", ViewKind::Other, 0, 0, {"shot#1.png"}},
        {"type entry[0] \"# not a comment\" # a comment",
         "type entry",
         ViewKind::Entry,
         0,
         0,
         {"# not a comment"}},
        // Escapes; other characters, UTF-8 included, stay as they are.
        {R"(type entry[0] "say \"hi\"\\ \n done")",
         "type entry",
         ViewKind::Entry,
         0,
         0,
         {"say \"hi\"\\ \n done"}},
        {"type entry[0] \"grüße\ttab\"", "type entry", ViewKind::Entry, 0, 0, {"grüße\ttab"}},
        // Everything a dump writes: controls, characters by number, bytes that are not UTF-8.
        {R"(type entry[0] "\t\r\e\u{0}\u{e9}\u{1F600}\xff\x41")",
         "type entry",
         ViewKind::Entry,
         0,
         0,
         {std::string("\t\r\x1b\0\xc3\xa9\xf0\x9f\x98\x80", 10) + "\xff" + "A"}},
        // An expectation that waits; "within" as the text itself is no suffix.
        {"expect label[0] \"0.50\" within 20", "expect label", ViewKind::Label, 0, 0, {"0.50"}, 20},
        {"expect entry[2] \"x\" within 0.25", "expect entry", ViewKind::Entry, 2, 0, {"x"}, 0.25},
        {"expect alert \"A\" \"B\" \"OK\" within 0",
         "expect alert",
         ViewKind::Other,
         0,
         0,
         {"A", "B", "OK"},
         0},
        {"expect no-alert within 1.5 # soon", "expect no-alert", ViewKind::Other, 0, 0, {}, 1.5},
        {"expect label[0] \"within\"", "expect label", ViewKind::Label, 0, 0, {"within"}},
        // What has the focus, by the name the check compares with (its index as a number).
        {"expect focus slider[007]", "expect focus", ViewKind::Other, 0, 0, {"slider[7]"}},
        {"expect focus alert within 2", "expect focus", ViewKind::Other, 0, 0, {"alert"}, 2},
        {"expect focus none", "expect focus", ViewKind::Other, 0, 0, {"none"}},
    };
    // Collects the forms that the table has covered, to be held against the full list of verbs
    // after the loop.
    std::set<std::string> parsed;
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.line);
        Script script = Script::parse(c.line, "s");
        const std::vector<ScriptCommand> commands = script.commands();
        // The next line takes the first element, so the test must end here if there is none.
        ASSERT_EQ(commands.size(), 1u);
        const ScriptCommand& command = commands[0];
        EXPECT_EQ(formOf(command), c.form);
        parsed.insert(c.form);
        EXPECT_EQ(command.line, 1u);
        // Rows with kind Other cover commands without a view, and also "expect focus", which keeps
        // its target as a string.
        if (c.kind != ViewKind::Other) {
            EXPECT_EQ(command.view.kind, c.kind);
            EXPECT_EQ(command.view.index, c.index);
        }
        // Compared without a tolerance: the parser must find the very double that the compiler
        // makes of the same digits, so "+2.5e-1" is exactly 0.25.
        EXPECT_EQ(command.value, c.value);
        EXPECT_EQ(command.strings, c.strings);
        // Comparing the optionals covers both the presence of the suffix and its number.
        EXPECT_EQ(command.within, c.within);
        EXPECT_EQ(command.offset, c.offset);
    }
    // Every form the language has is read above: a new one comes with its case.
    for (const ScriptVerb& verb : ScriptVerb::all()) {
        EXPECT_TRUE(parsed.contains(formOf(verb))) << formOf(verb) << " has no case";
    }
}

TEST(Script, KeyReadsOneKeyPressByName)
{
    // The third line is written shift first and comes back as "ctrl+shift+z". The key is thus
    // stored in a form of its own and named in a fixed order of modifiers, not kept as the text of
    // the script.
    Script script = Script::parse("key ctrl+shift+Left\nkey   Page_Up # soon\nkey shift+ctrl+z", "s");
    ASSERT_EQ(script.commands().size(), 3u);
    std::vector<std::string> names;
    for (const ScriptCommand& command : script.commands()) {
        EXPECT_EQ(formOf(command), "key");
        names.push_back(command.key.name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"ctrl+shift+Left", "Page_Up", "ctrl+shift+z"}));
}

TEST(Script, RotateReadsItsDirection)
{
    // The comment behind the second direction must not count as a further word, since rotate takes
    // just one.
    Script script = Script::parse("rotate left\nrotate right # back", "s");
    ASSERT_EQ(script.commands().size(), 2u);
    EXPECT_EQ(formOf(script.commands()[0]), "rotate");
    EXPECT_EQ(script.commands()[0].rotation, Device::Rotation::Left);
    EXPECT_EQ(script.commands()[1].rotation, Device::Rotation::Right);
}

TEST(Script, SkipsBlankLinesAndCommentsButCountsThem)
{
    Script script = Script::parse("# a script\n\n   \ntap button[0]\n  # indented comment\ndump", "s");
    ASSERT_EQ(script.commands().size(), 2u);
    EXPECT_EQ(script.commands()[0].line, 4u);
    EXPECT_EQ(script.commands()[1].line, 6u);
    EXPECT_EQ(script.fileName(), "s");
    // A script without commands is valid and not a mistake.
    EXPECT_TRUE(Script::parse("", "s").commands().empty());
    EXPECT_TRUE(Script::parse("\n\n# only comments\n", "s").commands().empty());
}

TEST(Script, NamesFileAndLineOfEachMistake)
{
    // A wrong number of words is answered with the usage, narrowed to one form once the words have
    // picked it: "tap" alone lists both forms, "tap entry[0] at" only that of the entry. A word of
    // the wrong sort is quoted, and called "the string" if it stood in double quotes, as quotes
    // alone can make it wrong. An index too large for its type gets the same message as one that
    // is no number, while 1e999 is told apart from text that is no number and from nan.
    const ErrorCase cases[] = {
        {"dump\nfly away", "s:2: unknown command \"fly\""},
        {"Tap button[0]", "s:1: unknown command \"Tap\""},
        {"\"tap\" button[0]", "s:1: expected a command, got the string \"tap\""},
        {"tap", "s:1: usage: tap button[N] | entry[N] [at OFFSET]"},
        {"tap entry[0] at", "s:1: usage: tap entry[N] [at OFFSET]"},
        {"tap entry[0] near 2", "s:1: usage: tap entry[N] [at OFFSET]"},
        {"tap entry[0] at -1", "s:1: tap: \"-1\" is not a whole number from 0"},
        {"tap entry[0] at 1.5", "s:1: tap: \"1.5\" is not a whole number from 0"},
        {"tap entry[0] at \"1\"", "s:1: tap: the string \"1\" is not a whole number from 0"},
        {"expect selection entry[0]", "s:1: usage: expect selection entry[N] \"TEXT\" [within SECONDS]"},
        {"expect selection label[0] \"x\"", "s:1: expect: expected entry[N], got \"label[0]\""},
        {"expect clipboard", "s:1: usage: expect clipboard \"TEXT\" [within SECONDS]"},
        {"expect clipboard x", "s:1: expect: expected a string in double quotes, got \"x\""},
        {"tap button[0] button[1]", "s:1: usage: tap button[N]"},
        {"tap label[0]", "s:1: tap: expected button[N], got \"label[0]\""},
        {"tap button", "s:1: tap: expected button[N], got \"button\""},
        {"tap \"button[0]\"", "s:1: tap: expected button[N], got the string \"button[0]\""},
        {"tap button[]", "s:1: tap: \"button[]\": the index must be a whole number from 0"},
        {"tap button[-1]", "s:1: tap: \"button[-1]\": the index must be a whole number from 0"},
        {"tap button[x]", "s:1: tap: \"button[x]\": the index must be a whole number from 0"},
        {"tap button[99999999999999999999999]",
         "s:1: tap: \"button[99999999999999999999999]\": the index must be a whole number from 0"},
        {"slide slider[0]", "s:1: usage: slide slider[N] VALUE"},
        {"slide slider[0] abc", "s:1: slide: \"abc\" is not a number"},
        {"slide slider[0] 0,5", "s:1: slide: \"0,5\" is not a number"},
        {"slide slider[0] 0.5x", "s:1: slide: \"0.5x\" is not a number"},
        {"slide slider[0] 0x1p3", "s:1: slide: \"0x1p3\" is not a number"},
        {"slide slider[0] \"0.5\"", "s:1: slide: the string \"0.5\" is not a number"},
        {"slide slider[0] 1e999", "s:1: slide: \"1e999\" is out of range"},
        {"slide slider[0] nan", "s:1: slide: \"nan\" is not a finite number"},
        {"slide slider[0] -inf", "s:1: slide: \"-inf\" is not a finite number"},
        {"type entry[0] hello", "s:1: type: expected a string in double quotes, got \"hello\""},
        {"type entry[0]", "s:1: usage: type entry[N] \"TEXT\""},
        {"type", "s:1: usage: type entry[N] \"TEXT\" | \"TEXT\""},
        {"type hello", "s:1: type: expected a string in double quotes, got \"hello\""},
        {"type \"a\" \"b\"", "s:1: usage: type \"TEXT\""},
        {"expect slider[0]", "s:1: usage: expect slider[N] VALUE [within SECONDS]"},
        {"expect slider[0] \"0.5\"", "s:1: expect: the string \"0.5\" is not a number"},
        {"expect button[0] 3", "s:1: expect: expected a string in double quotes, got \"3\""},
        {"type entry[0] \"unterminated", "s:1: unterminated string"},
        {"type entry[0] \"ends in a backslash\\", "s:1: unterminated string"},
        {"type entry[0] \"bell \\a\"",
         "s:1: unknown escape \\a in a string (known: \\\" \\\\ \\n \\t \\r \\e \\u{HEX} \\xHH)"},
        {"type entry[0] \"\\\x01\"",
         "s:1: unknown escape \\ before \"\\u{1}\" in a string (known: \\\" \\\\ \\n \\t \\r \\e \\u{HEX} "
         "\\xHH)"},
        {"type entry[0] \"\\u00e9\"",
         "s:1: \\u takes one to six hexadecimal digits in braces, as in \\u{e9}"},
        {"type entry[0] \"\\u{}\"", "s:1: \\u takes one to six hexadecimal digits in braces, as in \\u{e9}"},
        {"type entry[0] \"\\u{1234567}\"",
         "s:1: \\u takes one to six hexadecimal digits in braces, as in \\u{e9}"},
        {"type entry[0] \"\\u{e9\"", "s:1: \\u takes one to six hexadecimal digits in braces, as in \\u{e9}"},
        {"type entry[0] \"\\u{d800}\"", "s:1: \\u{d800} is not a Unicode character"},
        {"type entry[0] \"\\u{110000}\"", "s:1: \\u{110000} is not a Unicode character"},
        {"type entry[0] \"\\x7\"", "s:1: \\x takes two hexadecimal digits, as in \\x7f"},
        {"type entry[0] \"\\xg0\"", "s:1: \\x takes two hexadecimal digits, as in \\x7f"},
        // What the user wrote comes back escaped: nothing of it reaches a terminal raw.
        {"fly\x1b]0;TITLE\x07", "s:1: unknown command \"fly\\e]0;TITLE\\u{7}\""},
        {std::string("a\0b", 3), "s:1: unknown command \"a\\u{0}b\""},
        {"type entry[0] \"a\"\"b\"", "s:1: expected a space after the closing quote"},
        {"type entry[0] \"a\"b", "s:1: expected a space after the closing quote"},
        {"type entry[0] a\"b\"", "s:1: unexpected quote in \"a\\\"b\\\"\" (strings stand apart)"},
        {"key", "s:1: usage: key NAME"},
        {"rotate", "s:1: usage: rotate left|right"},
        {"rotate left right", "s:1: usage: rotate left|right"},
        {"rotate up", "s:1: rotate: expected left or right, got \"up\""},
        {"rotate \"left\"", "s:1: rotate: expected left or right, got the string \"left\""},
        {"key Tab Tab", "s:1: usage: key NAME"},
        {"key Enter", "s:1: key: \"Enter\" names no key (xdotool's names, modifiers first: Tab, shift+Tab, "
                      "ctrl+Left, BackSpace, Return, Page_Up, ctrl+a ...)"},
        {"key \"Tab\"", "s:1: key: the string \"Tab\" names no key (xdotool's names, modifiers first: Tab, "
                        "shift+Tab, ctrl+Left, BackSpace, Return, Page_Up, ctrl+a ...)"},
        {"expect", "s:1: usage: expect label[N] \"TEXT\" | entry[N] \"TEXT\" | button[N] \"TEXT\" | "
                   "slider[N] VALUE | selection entry[N] \"TEXT\" | clipboard \"TEXT\" | alert \"TITLE\" "
                   "\"MESSAGE\" \"CANCEL\" | no-alert | menu \"HIGHLIGHTED\" | no-menu | "
                   "focus entry[N]|slider[N]|button[N]|alert|none [within SECONDS]"},
        {"expect view[0] \"1\"", "s:1: expect: expected label[N], entry[N], button[N], slider[N], selection, "
                                 "clipboard, alert, no-alert, menu, no-menu or focus, got \"view[0]\""},
        {"expect focus", "s:1: usage: expect focus entry[N]|slider[N]|button[N]|alert|none [within SECONDS]"},
        {"expect focus label[0]",
         "s:1: usage: expect focus entry[N]|slider[N]|button[N]|alert|none [within SECONDS]"},
        {"expect focus \"none\"",
         "s:1: usage: expect focus entry[N]|slider[N]|button[N]|alert|none [within SECONDS]"},
        {"expect focus button[x]", "s:1: expect: \"button[x]\": the index must be a whole number from 0"},
        {"expect focus entry[0] entry[1]",
         "s:1: usage: expect focus entry[N]|slider[N]|button[N]|alert|none [within SECONDS]"},
        {"expect label[0]", "s:1: usage: expect label[N] \"TEXT\" [within SECONDS]"},
        {"expect labels[0] \"x\"", "s:1: expect: expected label[N], got \"labels[0]\""},
        {"expect alert \"A\" \"B\"",
         "s:1: usage: expect alert \"TITLE\" \"MESSAGE\" \"CANCEL\" [within SECONDS]"},
        {"expect alert \"A\" \"B\" C", "s:1: expect: expected a string in double quotes, got \"C\""},
        {"expect no-alert now", "s:1: usage: expect no-alert [within SECONDS]"},
        {"expect label[0] \"x\" within", "s:1: usage: expect label[N] \"TEXT\" [within SECONDS]"},
        {"expect label[0] \"x\" within soon", "s:1: expect: \"soon\" is not a number"},
        {"expect label[0] \"x\" within \"5\"", "s:1: expect: the string \"5\" is not a number"},
        {"expect no-alert within -1", "s:1: expect: within \"-1\": the time must be from 0 to 86400 seconds"},
        {"expect no-alert within 1e9",
         "s:1: expect: within \"1e9\": the time must be from 0 to 86400 seconds"},
        {"expect no-alert within 5 within 5", "s:1: usage: expect no-alert [within SECONDS]"},
        {"tap button[0] within 5", "s:1: usage: tap button[N]"},
        {"screenshot", "s:1: usage: screenshot FILE.png"},
        {"screenshot \"\"", "s:1: screenshot: the file name is empty"},
        {"screenshot x.jpg",
         "s:1: screenshot: \"x.jpg\": screenshots are PNG files, so the name must end in .png"},
        {"dismiss now", "s:1: usage: dismiss"},
        {"quit 0", "s:1: usage: quit"},
    };
    // The whole message is compared, so a change of wording in the parser, in a usage or in the
    // list of keys has to be made here as well.
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseError(c.text), c.message);
    }
    // Standard input is named "-"; the whole script is refused even when the mistake comes last.
    EXPECT_EQ(parseError("tap button[0]\ndump\n\nbogus", "-"), "-:4: unknown command \"bogus\"");
}

TEST(Script, SkipsAByteOrderMarkAtTheStartOnly)
{
    // The literal is split because a hexadecimal escape takes in as many digits as follow, and the
    // d of "dump" is one: "\xBFdump" would be read as a longer number.
    Script script = Script::parse("\xEF\xBB\xBF"
                                  "dump\n",
                                  "s");
    ASSERT_EQ(script.commands().size(), 1u);
    EXPECT_EQ(formOf(script.commands()[0]), "dump");
    EXPECT_EQ(parseError("dump\n\xEF\xBB\xBF"
                         "dump\n"),
              "s:2: unknown command \"\xEF\xBB\xBF"
              "dump\"");
}

TEST(Script, ReadsAWaitOfMinusZeroAsZero)
{
    // The value -0 passes the check for 0 to 86400, because it is not less than 0.
    Script script = Script::parse("expect no-alert within -0", "s");
    // Compared by its written form, since -0.0 == 0.0 is true and a comparison of the numbers
    // could not see the sign.
    EXPECT_EQ(ScriptFormat::number(*script.commands()[0].within), "0");
}

TEST(Script, RefusesOverlongLines)
{
    // One byte more than allowed. It stands between two valid lines, so the message must carry the
    // number 2.
    std::string longLine(Script::maxLineLength + 1, 'x');
    EXPECT_EQ(parseError("dump\n" + longLine + "\ndump"), "s:2: line too long (the limit is 65536 bytes)");
    // A line exactly at the limit is read (and then found wrong for what it says).
    std::string atLimit = "#" + std::string(Script::maxLineLength - 1, 'x');
    // The leading # makes the line a comment, so being read at full length shows as an empty list
    // of commands and no error.
    EXPECT_TRUE(Script::parse(atLimit + "\n", "s").commands().empty());
    // The line's end does not count, whichever it is.
    EXPECT_TRUE(Script::parse(atLimit + "\r\n", "s").commands().empty());
    // Here the carriage return is the last byte of the text, with no newline after it, and still
    // counts as part of the line's end.
    EXPECT_TRUE(Script::parse(atLimit + "\r", "s").commands().empty());
    // With the x the line has 65537 bytes before its end, so the two bytes of the line end are not
    // what makes it too long.
    EXPECT_EQ(parseError(atLimit + "x\r\n"), "s:1: line too long (the limit is 65536 bytes)");
}

TEST(Script, ReadsNumbersInTheCLocaleWhateverTheProcessLocale)
{
    // German writes a decimal comma. A number read through the process locale would stop at the
    // point in "0.25" and would accept "0,25", so both are checked under it.
    ProcessLocale german("de_DE.UTF-8");
    if (!german.ok()) {
        // Without the locale the checks would run under "C" and pass without proving anything.
        GTEST_SKIP() << "no de_DE.UTF-8 locale installed";
    }
    Script script = Script::parse("slide slider[0] 0.25\nslide slider[0] 1e3", "s");
    EXPECT_EQ(script.commands()[0].value, 0.25);
    EXPECT_EQ(script.commands()[1].value, 1000);
    EXPECT_EQ(parseError("slide slider[0] 0,25"), "s:1: slide: \"0,25\" is not a number");
    // Writing must be independent of the locale too, or a dump made under it could not be read
    // back.
    EXPECT_EQ(ScriptFormat::number(0.25), "0.25");
}

TEST(Script, ReadsAFileOrSaysWhyItCannot)
{
    TestSupport::TempFolder temp("device-script-test");
    const std::filesystem::path& directory = temp.path();
    std::filesystem::path path = directory / "script.txt";
    {
        // The inner block closes the stream, which puts the text on disk before it is read.
        std::ofstream file(path);
        file << "tap button[0]\nexpect no-alert\n";
    }
    Script script = Script::read(path.string());
    EXPECT_EQ(script.fileName(), path.string());
    EXPECT_EQ(script.commands().size(), 2u);

    // "-" is standard input, and errors name it "-".
    int savedInput = dup(STDIN_FILENO);
    // Standard input is exchanged at the level of descriptors: dup keeps the old one, and dup2
    // lets number 0 refer to the script. The assertion stands before dup2, so a failed open leaves
    // standard input as it was.
    int file = open(path.c_str(), O_RDONLY);
    ASSERT_GE(file, 0);
    dup2(file, STDIN_FILENO);
    // Descriptor 0 now refers to the same open file, so this one is no longer needed.
    close(file);
    Script fromInput = Script::read("-");
    // Put back before the checks, so a failed assertion cannot leave the next tests with the wrong
    // input.
    dup2(savedInput, STDIN_FILENO);
    close(savedInput);
    // Reading to the end can leave the end-of-file state on std::cin, and restoring the descriptor
    // does not reset it.
    std::cin.clear();
    EXPECT_EQ(fromInput.fileName(), "-");
    ASSERT_EQ(fromInput.commands().size(), 2u);
    EXPECT_EQ(formOf(fromInput.commands()[1]), "expect no-alert");
    // With the file gone, the same path serves below as the name that does not exist.
    std::filesystem::remove(path);

    // The counterpart of parseError for reading: "(read)" stands for a script that was accepted
    // and matches none of the expected messages.
    auto readError = [](const std::string& name) -> std::string {
        try {
            Script::read(name);
        } catch (const LaunchArgumentError& error) {
            return error.what();
        }
        return "(read)";
    };
    EXPECT_EQ(readError(path.string()),
              path.string() + ": cannot read the script: No such file or directory");
    // On Linux a folder can be opened for reading and only the read fails, so it takes a message
    // of its own to say what is wrong.
    EXPECT_EQ(readError(directory.string()),
              directory.string() + ": cannot read the script: it is a directory");
    // A read that fails is no end of the script.
    EXPECT_EQ(readError("/proc/self/mem"), "/proc/self/mem: cannot read the script: Input/output error");
    // The same exchange as above, now with a folder as standard input, as the shell does with a
    // redirection from one. O_DIRECTORY makes open fail if the path is anything else.
    savedInput = dup(STDIN_FILENO);
    int folder = open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    dup2(folder, STDIN_FILENO);
    close(folder);
    // Only stored here and compared after standard input has been restored.
    std::string fromFolder = readError("-");
    dup2(savedInput, STDIN_FILENO);
    close(savedInput);
    EXPECT_EQ(fromFolder, "-: cannot read the script: it is a directory");
}

// Any text a view may hold, dumped into a script line, reads back as the same text; and what the
// dump writes holds no control character, no bidi control and no byte that is not UTF-8.
TEST(ScriptFormat, EveryTextReadsBackAsItWasWrittenAndNoneOfItReachesTheTerminalRaw)
{
    // Pieces that meet every rule: plain, escaped, controls of both sets, bidi controls, wide and
    // combining characters, broken and overlong UTF-8, surrogates, the largest character.
    const std::vector<std::string> pieces = {"a",
                                             " ",
                                             "\"",
                                             "\\",
                                             "\n",
                                             "\t",
                                             "\r",
                                             "\x1b",
                                             std::string(1, '\0'),
                                             "\x7f",
                                             "\x07",
                                             "#",
                                             "\xc2\x9b",
                                             "\xc2\x85",
                                             "\xe2\x80\xae",
                                             "\xe2\x81\xa6",
                                             "\xd8\x9c",
                                             "\xe2\x80\x8b",
                                             "é",
                                             "日",
                                             "\xf0\x9f\x98\x80",
                                             "e\xcc\x81",
                                             "\xff",
                                             "\xc3",
                                             "\x80",
                                             "\xe2\x82",
                                             "\xc0\xaf",
                                             "\xed\xa0\x80",
                                             "\xf4\x8f\xbf\xbf",
                                             "\xf4\x90\x80\x80",
                                             "\\u{41}",
                                             "\\x41",
                                             "within"};
    // The seed is fixed and the standard defines the numbers this generator gives. With plain
    // remainders in place of library distributions, a failing text comes up again at every run.
    std::mt19937 random(14);
    for (int round = 0; round < 5000; ++round) {
        std::string text;
        // From 0 to 11 pieces, so the empty text is among them.
        const int length = static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i) {
            // About one piece in four is a single byte of any value. Neighbours can join: "\xc3"
            // followed by "\x80" is the valid character U+00C0, so the writer has to judge the
            // text as a whole and cannot treat its pieces one by one.
            text += random() % 4 == 0 ? std::string(1, static_cast<char>(random() % 256))
                                      : pieces[random() % pieces.size()];
        }
        // The result includes its double quotes and can be put into a script line as it is.
        const std::string written = Platform::QuotedText::quoted(text);
        SCOPED_TRACE(written);
        // The list is copied into a local vector, because the Script is a temporary that ends with
        // this statement.
        std::vector<ScriptCommand> commands = Script::parse("type entry[0] " + written, "s").commands();
        ASSERT_EQ(commands.size(), 1u);
        // Compared byte for byte, so broken UTF-8 must return unchanged too, and not as a
        // replacement character.
        ASSERT_EQ(commands[0].strings.at(0), text);

        const auto* bytes = reinterpret_cast<const std::uint8_t*>(written.data());
        const auto size = static_cast<std::int32_t>(written.size());
        // U8_NEXT moves i past the character it reads, so the loop has no step of its own. It sets
        // c to a negative value for a sequence that is not valid UTF-8.
        for (std::int32_t i = 0; i < size;) {
            std::int32_t c = 0;
            U8_NEXT(bytes, i, size, c);
            ASSERT_GE(c, 0) << "not UTF-8";
            // Below 0x20 are the first set of controls, and 0x7F to 0x9F are DEL and the second
            // set. A newline in the text, for example, must have become a backslash and an n.
            ASSERT_FALSE(c < 0x20 || (c >= 0x7F && c < 0xA0)) << "control U+" << std::hex << c;
            // These characters change the direction in which text is shown, so one of them left
            // raw could make a line look different from what it says. The zero-width space among
            // the pieces is not part of this check.
            ASSERT_FALSE(c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
                         (c >= 0x2066 && c <= 0x2069))
                << "bidi control U+" << std::hex << c;
        }
    }
}

TEST(ScriptFormat, AnExcerptQuotesTheStartOfALongTextAndSaysHowLongItIs)
{
    // A short text is given in full and without a length, but still escaped.
    EXPECT_EQ(Platform::QuotedText::excerpt("short\x1b"), "\"short\\e\"");
    // 47 + 3 + 400000 makes 400050 bytes. A cut at 48 bytes would fall inside the three bytes of
    // 日, so the excerpt has to end before it, at 47.
    const std::string longText = std::string(47, 'a') + "日" + std::string(400000, 'b');
    EXPECT_EQ(Platform::QuotedText::excerpt(longText), "\"" + std::string(47, 'a') + "\"… (400050 bytes)");
    // One byte over the limit is enough to shorten the text, and the length given is that of the
    // whole, not of what was left out.
    EXPECT_EQ(Platform::QuotedText::excerpt(std::string(49, 'x')),
              "\"" + std::string(48, 'x') + "\"… (49 bytes)");
}

TEST(ScriptFormat, QuotesWithTheScriptsEscapesAndWritesShortestNumbers)
{
    EXPECT_EQ(Platform::QuotedText::quoted(""), "\"\"");
    EXPECT_EQ(Platform::QuotedText::quoted("a \"b\" \\ c\nd\tü"), "\"a \\\"b\\\" \\\\ c\\nd\\tü\"");
    // Whole numbers have no decimal point, 1e21 switches to an exponent, and a third takes 16
    // digits, as many as it needs to be read back as the same double.
    const std::pair<double, const char*> numbers[] = {
        {0, "0"},     {1, "1"},     {0.5, "0.5"},    {-3, "-3"},
        {0.1, "0.1"}, {375, "375"}, {1e21, "1e+21"}, {1.0 / 3, "0.3333333333333333"},
    };
    for (const auto& [value, text] : numbers) {
        EXPECT_EQ(ScriptFormat::number(value), text);
    }
    // What a dump writes, a script reads back exactly.
    for (double value : {0.1, 1.0 / 3, 123456.789, std::numeric_limits<double>::denorm_min(),
                         std::numeric_limits<double>::max()}) {
        // The smallest and the largest double are among the values, so the parser must not call
        // them out of range as it does 1e999. The slide command serves only as a carrier, since it
        // takes any finite number.
        std::string line = "slide slider[0] " + ScriptFormat::number(value);
        EXPECT_EQ(Script::parse(line, "s").commands()[0].value, value) << line;
    }
}
