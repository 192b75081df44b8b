/*
 * Checks how the program's command line becomes a set of options, and what is said when it cannot.
 * Tables of argument lists go through LaunchArguments::parse(), whose result is compared field by
 * field, or whose LaunchArgumentError is compared by the start of its message. The first element
 * stands for the program's name in each list, so options begin at the second. Separate tests cover
 * the recording and report files, the clock and the usage text.
 */
#include "device/LaunchArguments.h"
#include "device/LaunchArgumentError.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using Device::LaunchArgumentError;
using Device::LaunchArguments;

namespace {

// An argument list that must be accepted, with the fields expected from it. An empty optional
// means that the option was not given, and rows leave out the trailing fields that keep their
// defaults.
struct GoodCase
{
    std::vector<std::string> arguments;
    std::optional<std::string> locale;
    std::optional<std::string> display;
    std::optional<std::string> script;
    bool help = false;
    bool version = false;
    // Three states: on, off, and not given. Off must stay distinct from not given, which is why
    // the last row of the table expects false and not an empty optional.
    std::optional<bool> accessibility = std::nullopt;
};

// An argument list that must be refused, with the text its error message has to begin with.
struct BadCase
{
    std::vector<std::string> arguments;
    // What the message names.
    std::string named;
};

} // namespace

TEST(LaunchArguments, ReadsTheKeysItKnowsAndIgnoresTheRest)
{
    // Keys are matched with their case, so "-simulatordisplay" counts as unknown and its bad value
    // does no harm. A help or version switch is noticed even where a key expects its value:
    // "-AppleLocale -h" asks for help and sets no locale. A lone "-" is an ordinary value for the
    // script, although it begins like a key.
    const GoodCase cases[] = {
        {{"app"}, {}, {}, {}},
        {{"app", "-AppleLocale", "de_DE"}, "de_DE", {}, {}},
        {{"app", "-AppleLocale", "en_US_POSIX", "-SimulatorDisplay", "headless"},
         "en_US_POSIX",
         "headless",
         {}},
        {{"app", "-AppleLocale", "zh_Hans_CN"}, "zh_Hans_CN", {}, {}},
        {{"app", "-AppleLocale", "de-DE"}, "de-DE", {}, {}},
        {{"app", "-AppleLocale", "de_DE@currency=EUR"}, "de_DE@currency=EUR", {}, {}},
        // POSIX names as LANG has them, and ICU's numbering-system keyword.
        {{"app", "-AppleLocale", "de_DE.UTF-8"}, "de_DE.UTF-8", {}, {}},
        {{"app", "-AppleLocale", "de_DE.UTF-8@euro"}, "de_DE.UTF-8@euro", {}, {}},
        {{"app", "-AppleLocale", "ar_EG@numbers=arab"}, "ar_EG@numbers=arab", {}, {}},
        {{"app", "-SimulatorDisplay", "window"}, {}, "window", {}},
        {{"app", "-SimulatorDisplay", "terminal"}, {}, "terminal", {}},
        {{"app", "-SimulatorScript", "-"}, {}, {}, "-"},
        {{"app", "-SimulatorScript", "my script.txt"}, {}, {}, "my script.txt"},
        // The program name is never read as a key.
        {{"-SimulatorDisplay", "-SimulatorScript", "s"}, {}, {}, "s"},
        // Unknown arguments and their values are ignored, wherever they stand.
        {{"app", "-NSDebug", "YES", "-SimulatorDisplay", "headless", "stray", "-x"}, {}, "headless", {}},
        {{"app", "-simulatordisplay", "nonsense"}, {}, {}, {}},
        // The last of a repeated key wins.
        {{"app", "-AppleLocale", "de_DE", "-AppleLocale", "fr_FR"}, "fr_FR", {}, {}},
        {{"app", "--help"}, {}, {}, {}, true},
        {{"app", "-h"}, {}, {}, {}, true},
        {{"app", "-help"}, {}, {}, {}, true},
        {{"app", "-AppleLocale", "-h"}, {}, {}, {}, true},
        // --help wins over a mistake elsewhere: asking for help never ends in an error.
        {{"app", "-SimulatorDisplay", "nonsense", "--help"}, {}, {}, {}, true},
        {{"app", "--help", "-SimulatorScript"}, {}, {}, {}, true},
        {{"app", "-SimulatorDisplay", "--help"}, {}, {}, {}, true},
        // So does --version.
        {{"app", "--version"}, {}, {}, {}, false, true},
        {{"app", "-SimulatorDisplay", "nonsense", "--version", "-AppleLocale"}, {}, {}, {}, false, true},
        {{"app", "-SimulatorScript", "--version"}, {}, {}, {}, false, true},
        {{"app", "-SimulatorAccessibility", "on"}, {}, {}, {}, false, false, true},
        {{"app", "-SimulatorAccessibility", "off", "-SimulatorDisplay", "window"},
         {},
         "window",
         {},
         false,
         false,
         false},
    };
    for (const GoodCase& c : cases) {
        // Adds the argument list to a failure's message, since the rows carry no names of their
        // own.
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        LaunchArguments parsed = LaunchArguments::parse(c.arguments);
        EXPECT_EQ(parsed.locale, c.locale);
        EXPECT_EQ(parsed.display, c.display);
        EXPECT_EQ(parsed.script, c.script);
        EXPECT_EQ(parsed.help, c.help);
        EXPECT_EQ(parsed.version, c.version);
        EXPECT_EQ(parsed.accessibility, c.accessibility);
    }
}

TEST(LaunchArguments, NamesAKnownKeyWithoutAValueOrWithABadOne)
{
    // A missing value and an empty one are different mistakes: the first is reported as "missing
    // value", the second gets a message about the value itself. Values are matched with their
    // case, so "Headless" and "On" are refused. In a locale the parts must not be empty, which
    // rules out "_DE", "de__DE" and "de_DE@".
    const BadCase cases[] = {
        {{"app", "-AppleLocale"}, "-AppleLocale: missing value"},
        {{"app", "-SimulatorDisplay"}, "-SimulatorDisplay: missing value"},
        {{"app", "-SimulatorScript"}, "-SimulatorScript: missing value"},
        // A known key is never taken as another key's value.
        {{"app", "-SimulatorScript", "-SimulatorDisplay", "headless"}, "-SimulatorScript: missing value"},
        {{"app", "-SimulatorDisplay", "sdl"}, "-SimulatorDisplay \"sdl\""},
        {{"app", "-SimulatorDisplay", "Headless"}, "-SimulatorDisplay \"Headless\""},
        {{"app", "-SimulatorDisplay", ""}, "-SimulatorDisplay \"\""},
        {{"app", "-AppleLocale", ""}, "-AppleLocale \"\""},
        {{"app", "-AppleLocale", "de DE"}, "-AppleLocale \"de DE\""},
        {{"app", "-AppleLocale", "_DE"}, "-AppleLocale \"_DE\""},
        {{"app", "-AppleLocale", "de__DE"}, "-AppleLocale \"de__DE\""},
        {{"app", "-AppleLocale", "de_DE@"}, "-AppleLocale \"de_DE@\""},
        {{"app", "-AppleLocale", "de_DE."}, "-AppleLocale \"de_DE.\""},
        {{"app", "-AppleLocale", "de_DE.UTF 8"}, "-AppleLocale \"de_DE.UTF 8\""},
        {{"app", "-AppleLocale", ".UTF-8"}, "-AppleLocale \".UTF-8\""},
        {{"app", "-SimulatorScript", ""}, "-SimulatorScript"},
        {{"app", "-SimulatorAccessibility"}, "-SimulatorAccessibility: missing value"},
        {{"app", "-SimulatorAccessibility", "yes"},
         "-SimulatorAccessibility \"yes\": accessibility is on or off"},
        {{"app", "-SimulatorAccessibility", "On"}, "-SimulatorAccessibility \"On\""},
        {{"app", "-SimulatorRecord"}, "-SimulatorRecord: missing value"},
        {{"app", "-SimulatorRecord", ""}, "-SimulatorRecord: the recording's file name is empty"},
        {{"app", "-SimulatorReport", "-SimulatorScript", "s"}, "-SimulatorReport: missing value"},
        {{"app", "-SimulatorReport", ""}, "-SimulatorReport: the report's file name is empty"},
        // The first mistake is the one reported.
        {{"app", "-AppleLocale", "", "-SimulatorDisplay", "x"}, "-AppleLocale \"\""},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        try {
            LaunchArguments::parse(c.arguments);
            // Reached only when parse() returned without throwing, which is the failure this row
            // looks for.
            ADD_FAILURE() << "accepted";
        } catch (const LaunchArgumentError& error) {
            // Only the beginning is compared, so a message may go on to explain what is allowed
            // without every row repeating it. An exception of another type is not caught here and
            // fails the test.
            EXPECT_TRUE(std::string(error.what()).starts_with(c.named)) << error.what();
        }
    }
}

// A recording's and a report's files: any name, and each independent of the script's.
TEST(LaunchArguments, TakesTheFilesOfARecordingAndOfAReport)
{
    const struct
    {
        std::vector<std::string> arguments;
        std::optional<std::string> record;
        std::optional<std::string> report;
    } cases[] = {
        {{"app"}, {}, {}},
        {{"app", "-SimulatorRecord", "session.script"}, "session.script", {}},
        {{"app", "-SimulatorRecord", "my session", "-SimulatorDisplay", "window"}, "my session", {}},
        {{"app", "-SimulatorScript", "s", "-SimulatorReport", "out/report.xml"}, {}, "out/report.xml"},
        {{"app", "-SimulatorReport", "r.xml", "-SimulatorRecord", "rec"}, "rec", "r.xml"},
    };
    // Both fields are compared in every row, so a file name that ended up in the other field would
    // show. The last row gives the report first and the recording second: their order does not
    // matter.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const LaunchArguments parsed = LaunchArguments::parse(c.arguments);
        EXPECT_EQ(parsed.record, c.record);
        EXPECT_EQ(parsed.report, c.report);
    }
}

TEST(LaunchArguments, AClockIsATimeOfDayOnATwentyFourHourClock)
{
    // The clock is held as minutes since midnight: 09:41 is 9 * 60 + 41 = 581, and the last minute
    // of the day is 23 * 60 + 59 = 1439.
    const std::pair<const char*, int> good[] = {
        {"00:00", 0}, {"09:41", 9 * 60 + 41}, {"23:59", 23 * 60 + 59}};
    for (const auto& [value, minutes] : good) {
        EXPECT_EQ(LaunchArguments::parse({"app", "-SimulatorClock", value}).clock, minutes) << value;
    }
    // Not given is an empty optional and not 0, because 0 is midnight, a time that can be asked
    // for.
    EXPECT_EQ(LaunchArguments::parse({"app"}).clock, std::nullopt);
    // Two digits, a colon and two digits are required. "24:00" and "12:60" have that shape but lie
    // just past the ranges, "9:41" lacks a digit, " 9:41" fills its place with a space, and
    // "09:41:00" goes on after the minutes.
    for (const char* bad : {"24:00", "12:60", "9:41", "09:41:00", "09.41", "0a:41", " 9:41", ""}) {
        SCOPED_TRACE(bad);
        try {
            LaunchArguments::parse({"app", "-SimulatorClock", bad});
            ADD_FAILURE() << "accepted";
        } catch (const LaunchArgumentError& error) {
            // The opening quote after the key shows that the message repeats the refused value,
            // even an empty one; its end must state the form and the range allowed.
            EXPECT_TRUE(std::string(error.what()).starts_with("-SimulatorClock \"")) << error.what();
            EXPECT_TRUE(std::string(error.what()).ends_with("HH:MM from 00:00 to 23:59")) << error.what();
        }
    }
    // With no value after the key there is nothing to quote, so only the type of the error is
    // checked.
    EXPECT_THROW(LaunchArguments::parse({"app", "-SimulatorClock"}), LaunchArgumentError);
}

TEST(LaunchArguments, UsageNamesTheProgramEveryArgumentTheKeysAndTheManualPage)
{
    // The program's name is passed in, and must turn up both in the first line and in the
    // reference to the manual page.
    std::string usage = LaunchArguments::usage("TavreliOS");
    EXPECT_TRUE(usage.starts_with("Usage: TavreliOS ")) << usage;
    // Each entry is looked for as an exact piece of the text, so rewording the usage, or changing
    // a placeholder such as FILE.xml, means changing this list too. The order of the entries is
    // not checked.
    for (const char* key :
         {"-AppleLocale ID", "-SimulatorDisplay", "headless|window|terminal", "-SimulatorScript FILE",
          "-SimulatorRecord FILE", "-SimulatorReport FILE.xml", "-SimulatorAccessibility on|off",
          "--help, -h, -help", "--version", "Tab, Shift+Tab", "Page_Up", "Space, Return", "Escape",
          "Alt+Left", "Ctrl+C ends the app", "Ctrl+Z", "man TavreliOS"}) {
        // find() gives npos when the piece is absent; the message then names the entry that is
        // missing.
        EXPECT_NE(usage.find(key), std::string::npos) << key;
    }
}
