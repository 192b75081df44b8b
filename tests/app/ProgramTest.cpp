// The program as a whole process, driven by automation scripts on the headless display.
#include "support/FirstPageDump.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

namespace {

using TestSupport::ProgramRun;

const std::string& firstPage = TestSupport::firstPageDump;

struct ScriptCase
{
    const char* name;
    std::string script;
    std::vector<std::string> arguments;
    int exitStatus;
    std::string out;    // exact standard output, when not null
    std::string errHas; // a line that standard error must hold, when not empty
};

class Script : public testing::TestWithParam<ScriptCase>
{
};

TEST_P(Script, EndsAsExpected)
{
    const auto& c = GetParam();
    auto run = ProgramRun::withScript(c.script, c.arguments);
    EXPECT_EQ(run.signal, 0) << run.err;
    EXPECT_EQ(run.exitStatus, c.exitStatus) << run.err;
    if (c.out != "*") {
        EXPECT_EQ(run.out, c.out);
    }
    if (!c.errHas.empty()) {
        EXPECT_NE(run.err.find(c.errHas), std::string::npos) << run.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Program, Script,
    testing::Values(
        ScriptCase{"FirstPage", "dump\nquit\n", {}, 0, firstPage, ""},
        ScriptCase{"EndIsAnImplicitQuit", "# nothing but a comment\n", {}, 0, "", ""},
        ScriptCase{"LifecycleCommands",
                   "resign\nbackground\nforeground\nactivate\nresign\nactivate\nbackground\n"
                   "activate\nquit\n",
                   {},
                   0,
                   "",
                   ""},
        ScriptCase{"SlideUnderGerman",
                   "slide slider[0] 0.5\nexpect label[0] \"0,50\"\n",
                   {"-AppleLocale", "de_DE"},
                   0,
                   "",
                   ""},
        // A numbering system in the locale id gives the readout its digits; without
        // one the digits stay Latin. A POSIX name is taken as LANG's would be.
        ScriptCase{"SlideInArabicIndicDigits",
                   "slide slider[0] 0.5\nexpect label[0] \"\u0660\u066b\u0665\u0660\"\n",
                   {"-AppleLocale", "ar_EG@numbers=arab"},
                   0,
                   "",
                   ""},
        ScriptCase{"SlideInThaiDigits",
                   "slide slider[0] 0.25\nexpect label[0] \"\u0e50.\u0e52\u0e55\"\n",
                   {"-AppleLocale", "th_TH@numbers=thai"},
                   0,
                   "",
                   ""},
        ScriptCase{"SlideUnderArabicInLatinDigits",
                   "slide slider[0] 0.5\nexpect label[0] \"0.50\"\n",
                   {"-AppleLocale", "ar_EG"},
                   0,
                   "",
                   ""},
        ScriptCase{"SlideUnderAPosixName",
                   "slide slider[0] 0.5\nexpect label[0] \"0,50\"\n",
                   {"-AppleLocale", "de_DE.UTF-8"},
                   0,
                   "",
                   ""},
        ScriptCase{"APosixNameKeepsItsNumberingSystem",
                   "slide slider[0] 0.5\nexpect label[0] \"\u0660\u066b\u0665\u0660\"\n",
                   {"-AppleLocale", "ar_EG.UTF-8@numbers=arab"},
                   0,
                   "",
                   ""},
        ScriptCase{"AnUnknownNumberingSystemIsLatinWithAWarning",
                   "slide slider[0] 0.5\nexpect label[0] \"0,50\"\n",
                   {"-AppleLocale", "de_DE@numbers=klingon"},
                   0,
                   "",
                   "unknown numbering system \"klingon\" in locale \"de_DE@numbers=klingon\": "
                   "using Latin digits"},
        ScriptCase{"WrongTextFails",
                   "slide slider[0] 0.5\nexpect label[0] \"0.50\"\n",
                   {"-AppleLocale", "de_DE"},
                   1,
                   "",
                   "s:2: expected label[0] \"0.50\", got \"0,50\""},
        ScriptCase{"SlideClampsIntoTheRange",
                   "slide slider[0] 7\nexpect label[0] \"1.00\"\ndump\n",
                   {"-AppleLocale", "en_US"},
                   0,
                   "*",
                   ""},
        ScriptCase{"TapShowsTheAlert",
                   "tap button[0]\nexpect alert \"Alert\" \"You tapped Show alert.\" \"OK\"\n"
                   "dismiss\nexpect no-alert\n",
                   {},
                   0,
                   "",
                   ""},
        ScriptCase{"DumpShowsTheAlert",
                   "tap button[0]\ndump\n",
                   {},
                   0,
                   firstPage + "alert title=\"Alert\" message=\"You tapped Show alert.\" cancel=\"OK\"\n",
                   ""},
        ScriptCase{"UnknownEscapeIsAParseError",
                   "type entry[1] \"h\\u00e9\"\ntype entry[1] \"llo \\\"x\\\"\"\n"
                   "expect entry[1] \"h\\u00e9llo \\\"x\\\"\"\n",
                   {},
                   2,
                   "",
                   "s:1:"},
        ScriptCase{"TypedUtf8Text",
                   "type entry[1] \"h\xc3\xa9\"\ntype entry[1] \"llo \\\"x\\\"\"\n"
                   "expect entry[1] \"h\xc3\xa9llo \\\"x\\\"\"\nexpect entry[0] \"\"\n",
                   {},
                   0,
                   "",
                   ""},
        ScriptCase{"NoSuchView", "tap button[3]\n", {}, 1, "", "s:1: no button[3]"},
        // Recording into the script would empty it.
        ScriptCase{"RecordIntoTheScript",
                   "dump\n",
                   {"-SimulatorRecord", "./s"},
                   2,
                   "",
                   "-SimulatorRecord \"./s\": that is the script being run; record into another file"},
        ScriptCase{"DismissWithoutAlert", "dismiss\n", {}, 1, "", "s:1: dismiss: no alert"},
        ScriptCase{"HeadlessHasNoPixels",
                   "screenshot x.png\n",
                   {},
                   1,
                   "",
                   "s:1: screenshot: the headless display has no pixels"},
        ScriptCase{"BadLineIsNamed", "dump\nfly away\n", {}, 2, "", "s:2:"},
        ScriptCase{"ExpectAlertWithoutOne",
                   "expect alert \"Alert\" \"x\" \"OK\"\n",
                   {},
                   1,
                   "",
                   "s:1: expected an alert, got no alert"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ArgumentsCase
{
    const char* name;
    std::vector<std::string> arguments;
    int exitStatus;
    std::string errHas;
};

class Arguments : public testing::TestWithParam<ArgumentsCase>
{
};

TEST_P(Arguments, EndAsExpected)
{
    const auto& c = GetParam();
    auto run = ProgramRun::withArguments(c.arguments);
    EXPECT_EQ(run.exitStatus, c.exitStatus) << run.err;
    EXPECT_NE(run.err.find(c.errHas), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Program, Arguments,
    testing::Values(ArgumentsCase{"Help", {"--help"}, 0, ""},
                    ArgumentsCase{"UnknownDisplay", {"-SimulatorDisplay", "paper"}, 2, "paper"},
                    ArgumentsCase{"MissingValue", {"-AppleLocale"}, 2, "-AppleLocale"},
                    ArgumentsCase{
                        "UnreadableScript",
                        {"-SimulatorDisplay", "headless", "-SimulatorScript", "/nonexistent/script"},
                        2,
                        "/nonexistent/script"},
                    // Nobody gives the headless display input to record.
                    ArgumentsCase{"RecordHeadless",
                                  {"-SimulatorDisplay", "headless", "-SimulatorRecord", "r"},
                                  2,
                                  "-SimulatorRecord: the headless display takes no input"},
                    ArgumentsCase{"ReportWithoutScript",
                                  {"-SimulatorDisplay", "headless", "-SimulatorReport", "r.xml"},
                                  2,
                                  "-SimulatorReport: there is no script to report on"},
                    ArgumentsCase{"ReportIntoNoFolder",
                                  {"-SimulatorDisplay", "headless", "-SimulatorScript", "/dev/null",
                                   "-SimulatorReport", "/nonexistent/r.xml"},
                                  1,
                                  "-SimulatorReport: \"/nonexistent/r.xml\": cannot create"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Program, EachHelpFlagPrintsTheArgumentsAndTheKeysAndDoesNotLaunch)
{
    for (const char* flag : {"--help", "-h", "-help"}) {
        SCOPED_TRACE(flag);
        // A display that does not exist would refuse a launch; help comes first.
        auto run = ProgramRun::withArguments({"-SimulatorDisplay", "paper", flag});
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_TRUE(run.out.starts_with("Usage: ")) << run.out;
        EXPECT_NE(run.out.find("Tab, Shift+Tab"), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "");
    }
}

TEST(Program, VersionPrintsTheNameAndTheProjectVersionAndDoesNotLaunch)
{
    auto run = ProgramRun::withArguments({"-SimulatorDisplay", "paper", "--version"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, "TavreliOS " TAVREL_VERSION "\n");
    EXPECT_EQ(run.err, "");
}

} // namespace

namespace {

// Hostile input through the whole program on the headless display: what a user may type, paste,
// send or point it at. Each row a finding that once crashed, lost output, went unreported or
// reached the terminal raw; now it ends with the documented status and one clear line.
struct HostileCase
{
    const char* name;
    std::string script;
    std::vector<std::string> arguments; // after -SimulatorDisplay headless -SimulatorScript s
    ProgramRun::Streams streams;
    int exitStatus;
    std::string errHas; // a line standard error must hold, when not empty
    std::string outHas; // what standard output must hold, when not empty
};

class Hostile : public testing::TestWithParam<HostileCase>
{
};

// Bytes that act on a terminal: ESC, BEL, the C1 CSI, DEL, a bidi override.
bool reachesATerminalRaw(const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\n') || c == 0x7F ||
            (c == 0xC2 && i + 1 < text.size() && (text[i + 1] & 0xE0) == 0x80) ||
            text.compare(i, 3, "\xe2\x80\xae") == 0) {
            return true;
        }
    }
    return false;
}

TEST_P(Hostile, EndsWithTheDocumentedStatusAndMessage)
{
    const auto& c = GetParam();
    auto run = ProgramRun::withScript(c.script, c.arguments, c.streams);
    EXPECT_EQ(run.signal, 0) << run.err;
    EXPECT_EQ(run.exitStatus, c.exitStatus) << run.err;
    if (!c.errHas.empty()) {
        EXPECT_NE(run.err.find(c.errHas + "\n"), std::string::npos) << run.err;
    }
    if (!c.outHas.empty()) {
        EXPECT_NE(run.out.find(c.outHas), std::string::npos) << run.out;
    }
    EXPECT_FALSE(reachesATerminalRaw(run.out)) << run.out;
    EXPECT_FALSE(reachesATerminalRaw(run.err)) << run.err;
}

const std::string injected = "\\e]0;TITLE\\u{7}\\e[2J\\e]52;c;aGVsbG8=\\u{7}\\u{9b}31m\\u{202e}";
// What of it a one-line field keeps: its controls dropped, the bidi override escaped when dumped.
const std::string keptOfInjected = "]0;TITLE[2J]52;c;aGVsbG8=31m\\u{202e}";

INSTANTIATE_TEST_SUITE_P(
    Program, Hostile,
    testing::Values(
        // Terminal injection: typed escape sequences never reach the terminal from dumps and failures
        // (a one-line field drops controls; what is left is escaped).
        HostileCase{"InjectionInADump",
                    "type entry[0] \"" + injected + "\"\ndump\n",
                    {},
                    {},
                    0,
                    "",
                    "  entry[0] text=\"" + keptOfInjected + "\" placeholder=\"First\"\n"},
        HostileCase{"InjectionInAFailure",
                    "type entry[0] \"" + injected + "\"\nexpect entry[0] \"x\"\n",
                    {},
                    {},
                    1,
                    "TavreliOS: s:2: expected entry[0] \"x\", got \"" + keptOfInjected + "\"",
                    ""},
        HostileCase{"InjectionInAParseError",
                    "\x1b]0;TITLE\x07\n",
                    {},
                    {},
                    2,
                    "TavreliOS: s:1: unknown command \"\\e]0;TITLE\\u{7}\"",
                    ""},
        HostileCase{"NulInAParseError",
                    std::string("fly\0away\n", 9),
                    {},
                    {},
                    2,
                    "TavreliOS: s:1: unknown command \"fly\\u{0}away\"",
                    ""},
        // A long text in an error is an excerpt.
        HostileCase{"LongTextInAFailure",
                    "type entry[0] \"" + std::string(60000, 'x') + "\"\nexpect entry[0] \"\"\n",
                    {},
                    {},
                    1,
                    "TavreliOS: s:2: expected entry[0] \"\", got \"" + std::string(48, 'x') +
                        "\"… (60000 bytes)",
                    ""},
        // Script reading: read errors are status 2 with the reason; a BOM and a CRLF line at the
        // limit are read.
        HostileCase{"ScriptFromAFolder",
                    "",
                    {"-SimulatorScript", "-"},
                    {"/"},
                    2,
                    "TavreliOS: -: cannot read the script: it is a directory",
                    ""},
        HostileCase{"ScriptThatFailsToRead",
                    "",
                    {"-SimulatorScript", "/proc/self/mem"},
                    {},
                    2,
                    "TavreliOS: /proc/self/mem: cannot read the script: Input/output error",
                    ""},
        HostileCase{"ByteOrderMark",
                    "\xEF\xBB\xBF"
                    "dump\n",
                    {},
                    {},
                    0,
                    "",
                    "window 375x667\n"},
        HostileCase{"CrLfLineAtTheLimit",
                    "#" + std::string(65535, 'x') + "\r\ndump\r\n",
                    {},
                    {},
                    0,
                    "",
                    "window 375x667\n"},
        // Details of the language.
        HostileCase{"WithinMinusZero",
                    "expect label[0] \"x\" within -0\n",
                    {},
                    {},
                    1,
                    "TavreliOS: s:1: expected label[0] \"x\", got \"0.00\" (waited 0 s)",
                    ""},
        HostileCase{
            "ScreenshotOfAnotherKind",
            "screenshot x.jpg\n",
            {},
            {},
            2,
            "TavreliOS: s:1: screenshot: \"x.jpg\": screenshots are PNG files, so the name must end in "
            ".png",
            ""},
        // Output: a dump that cannot be written is a failed command; a closed standard output or
        // a standard error nobody reads ends nothing.
        HostileCase{"DumpIntoAFullDisk",
                    "dump\ndump\n",
                    {},
                    {"/dev/null", "/dev/full"},
                    1,
                    "TavreliOS: s:1: dump: cannot write to standard output: No space left on device",
                    ""},
        // The environment: a locale name is quoted as any outside text, escaped and cut.
        HostileCase{"InjectionInTheLocaleName",
                    "slide slider[0] 0.5\n",
                    {},
                    {.environment = {"LC_ALL=", "LC_NUMERIC=", "LANG=x\x1b]0;pwn\x07\x1b[2J"}},
                    0,
                    "unknown locale \"x\\e]0;pwn\\u{7}\\e[2J\": using the root locale",
                    ""},
        HostileCase{"LongLocaleName",
                    "slide slider[0] 0.5\n",
                    {},
                    {.environment = {"LC_ALL=" + std::string(100000, 'a')}},
                    0,
                    "unknown locale \"" + std::string(48, 'a') + "\"… (100000 bytes): using the root locale",
                    ""},
        HostileCase{"StandardOutputClosed", "dump\ndump\n", {}, {"/dev/null", "closed"}, 0, "", ""},
        HostileCase{
            "StandardErrorNobodyReads", "expect label[0] \"x\"\n", {}, {"/dev/null", "", true}, 1, "", ""},
        // A tap at a character scrolled out of the field tapped its edge: the Delete after it took
        // out a character far from the one named, and the script went on.
        HostileCase{"TapAtACharacterScrolledOut",
                    "type entry[0] \"x" + std::string(1999, 'y') +
                        "\"\ntap entry[0] at 0\nkey Delete\nexpect entry[0] \"" + std::string(1999, 'y') +
                        "\"\n",
                    {},
                    {},
                    0,
                    "",
                    ""},
        HostileCase{"TapAtACharacterUnderAnAlert",
                    "type entry[0] \"" + std::string(2000, 'y') + "\"\ntap button[0]\ntap entry[0] at 1000\n",
                    {},
                    {},
                    1,
                    "TavreliOS: s:3: tap: entry[0] is not on screen",
                    ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
