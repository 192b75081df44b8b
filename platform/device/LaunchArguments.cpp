/*
 * Turns the process's arguments into a LaunchArguments and makes the texts for help and version.
 * parse goes through the list once: a known key takes the next argument as its value, checkedValue
 * vets it, and the branch for that key stores it, the clock by way of clockMinutes. Both checks
 * report a bad value by throwing; parse catches that inside its loop, keeps the first mistake and
 * throws it at the end, unless help or version was asked for.
 */
#include "device/LaunchArguments.h"

#include "core/QuotedText.h"
#include "device/LaunchArgumentError.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>

namespace Device {

namespace {

constexpr std::string_view localeKey = "-AppleLocale";
constexpr std::string_view displayKey = "-SimulatorDisplay";
constexpr std::string_view accessibilityKey = "-SimulatorAccessibility";
constexpr std::string_view clockKey = "-SimulatorClock";
constexpr std::array<std::string_view, 3> helpFlags = {"--help", "-h", "-help"};
constexpr std::string_view versionFlag = "--version";
// The error text in checkedValue and the help in usage spell these names out again, so a change
// here has to be made there too.
constexpr std::array<std::string_view, 3> displayNames = {"headless", "window", "terminal"};

bool isHelp(std::string_view argument)
{
    return std::find(helpFlags.begin(), helpFlags.end(), argument) != helpFlags.end();
}

// The keys whose value names a file: the field it goes in, and what the file is.
struct FileKey
{
    std::string_view key;
    // A pointer to member, which lets parse store any file key through one line. A new row is
    // thereby recognised, checked for an empty name and stored; only usage has to be extended by
    // hand.
    std::optional<std::string> LaunchArguments::*field;
    // Completes the message for an empty name, as in "the script's file name is empty".
    std::string_view what;
};
constexpr FileKey fileKeys[] = {
    {"-SimulatorScript", &LaunchArguments::script, "script"},
    {"-SimulatorRecord", &LaunchArguments::record, "recording"},
    {"-SimulatorReport", &LaunchArguments::report, "report"},
};

// The row for the argument, or nullptr when it is no file key, so callers use it both as a test
// and as the way to the field. The pointer goes into the constant table and stays valid.
const FileKey* fileKey(std::string_view argument)
{
    const auto* found = std::find_if(std::begin(fileKeys), std::end(fileKeys),
                                     [&](const FileKey& file) { return file.key == argument; });
    return found != std::end(fileKeys) ? found : nullptr;
}

// Answers two questions for parse: whether to act on an argument, and whether the argument after a
// key is another key rather than its value. A key left out here would be ignored and could also be
// taken for the value of the key before it.
bool isKnown(std::string_view argument)
{
    return argument == localeKey || argument == displayKey || argument == clockKey ||
           argument == accessibilityKey || fileKey(argument) != nullptr || isHelp(argument) ||
           argument == versionFlag;
}

bool isAlphanumeric(char c)
{
    // The cast is needed because a plain char may be negative for bytes above 127, and isalnum is
    // undefined for such values.
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// A locale identifier: a language of letters, then parts of letters and digits joined by '_' or
// '-', then an optional POSIX codeset ".UTF-8", then an optional "@keyword=value;..." or POSIX
// modifier (de_DE, en_US_POSIX, zh_Hans_CN, de_DE.UTF-8, ar_EG@numbers=arab, de_DE.UTF-8@euro).
bool isLocaleIdentifier(std::string_view id)
{
    std::size_t at = id.find('@');
    // Without an '@', at is npos and substr takes the whole id.
    std::string_view name = id.substr(0, at);
    // The codeset is checked and cut off first, because the loops below accept no '.'.
    // "de_DE.UTF-8" goes on as "de_DE", while "de_DE." fails on its empty codeset.
    if (std::size_t dot = name.find('.'); dot != std::string_view::npos) {
        std::string_view codeset = name.substr(dot + 1);
        bool wellFormed = !codeset.empty() && std::all_of(codeset.begin(), codeset.end(), [](char c) {
            return isAlphanumeric(c) || c == '-' || c == '_';
        });
        if (!wellFormed) {
            return false;
        }
        name = name.substr(0, dot);
    }
    std::size_t i = 0;
    while (i < name.size() && std::isalpha(static_cast<unsigned char>(name[i]))) {
        ++i;
    }
    // At least one letter must lead, so an empty id, "_DE" and "1de" all fail here.
    if (i == 0) {
        return false;
    }
    // Each pass takes one separator and the run after it: "zh_Hans_CN" gives "_Hans", then "_CN".
    // start marks where the run began, so "de_" and "de__DE" fail on an empty part.
    while (i < name.size()) {
        if (name[i] != '_' && name[i] != '-') {
            return false;
        }
        std::size_t start = ++i;
        while (i < name.size() && isAlphanumeric(name[i])) {
            ++i;
        }
        if (i == start) {
            return false;
        }
    }
    if (at == std::string_view::npos) {
        return true;
    }
    // Only the characters are checked, not the keyword=value shape, so "euro" passes as well as
    // "numbers=arab". A bare '@' at the end and a second '@' are refused.
    std::string_view keywords = id.substr(at + 1);
    if (keywords.empty()) {
        return false;
    }
    for (char c : keywords) {
        if (!isAlphanumeric(c) && c != '=' && c != ';' && c != '_' && c != '-') {
            return false;
        }
    }
    return true;
}

// Gives the value back unchanged when the key accepts it, else throws. A clock value passes
// through unchecked, because clockMinutes checks it while converting.
std::string checkedValue(std::string_view key, const std::string& value)
{
    std::string named = std::string(key) + " " + Platform::QuotedText::excerpt(value);
    if (key == localeKey && !isLocaleIdentifier(value)) {
        throw LaunchArgumentError(named + ": not a locale identifier (e.g. de_DE, en_US)");
    }
    if (key == displayKey) {
        for (std::string_view name : displayNames) {
            if (value == name) {
                return value;
            }
        }
        throw LaunchArgumentError(named + ": the display is one of headless, window, terminal");
    }
    if (key == accessibilityKey && value != "on" && value != "off") {
        throw LaunchArgumentError(named + ": accessibility is on or off");
    }
    // Only an empty name is refused; whether the file exists or opens is not looked at here.
    if (const FileKey* file = fileKey(key); file && value.empty()) {
        throw LaunchArgumentError(std::string(key) + ": the " + std::string(file->what) +
                                  "'s file name is empty");
    }
    return value;
}

// "HH:MM" on a 24-hour clock: minutes after midnight.
int clockMinutes(const std::string& value)
{
    // Gives the digit's value, or -1 for any other character. It indexes without a range check, so
    // the size test below has to come first in the && chain.
    auto digit = [&](std::size_t at) { return value[at] >= '0' && value[at] <= '9' ? value[at] - '0' : -1; };
    if (value.size() == 5 && value[2] == ':' && digit(0) >= 0 && digit(1) >= 0 && digit(3) >= 0 &&
        digit(4) >= 0) {
        int hour = digit(0) * 10 + digit(1);
        int minute = digit(3) * 10 + digit(4);
        // "07:30" becomes 7 * 60 + 30 = 450, and "23:59" the largest result, 1439. "24:00" and
        // "12:60" have the right shape but fail here and fall through to the throw.
        if (hour < 24 && minute < 60) {
            return hour * 60 + minute;
        }
    }
    throw LaunchArgumentError(std::string(clockKey) + " " + Platform::QuotedText::excerpt(value) +
                              ": the time of day is HH:MM from 00:00 to 23:59");
}

} // namespace

LaunchArguments LaunchArguments::parse(const std::vector<std::string>& arguments)
{
    LaunchArguments result;
    result.programName = programNameOf(arguments);
    // --help and --version win over any mistake in the other arguments, so the first mistake waits
    // until the end.
    std::optional<LaunchArgumentError> mistake;
    // Starts after the program name; with an empty list the loop does not run at all.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (isHelp(argument) || argument == versionFlag) {
            (isHelp(argument) ? result.help : result.version) = true;
            continue;
        }
        // Only this one argument is skipped, since it is not known whether an unknown key takes a
        // value. In "-Other --help" the flag after it still counts.
        if (!isKnown(argument)) {
            continue;
        }
        // A known key never stands for a value, so "-SimulatorScript -SimulatorDisplay x" is a
        // missing script rather than a script named "-SimulatorDisplay".
        if (i + 1 == arguments.size() || isKnown(arguments[i + 1])) {
            if (!mistake) {
                mistake.emplace(argument + ": missing value");
            }
            // i stays on the key, so the next pass reads the following argument as a key or flag
            // in its own right.
            continue;
        }
        // The increment consumes the value, so that the loop does not read it as an argument of
        // its own. When a key is repeated, the later accepted value replaces the earlier one.
        const std::string& raw = arguments[++i];
        // Catching inside the loop lets the remaining arguments be read, so a --help after a bad
        // value is still found.
        try {
            std::string value = checkedValue(argument, raw);
            if (argument == localeKey) {
                result.locale = value;
            } else if (argument == clockKey) {
                result.clock = clockMinutes(value);
            } else if (argument == displayKey) {
                result.display = value;
            } else if (argument == accessibilityKey) {
                result.accessibility = value == "on";
            } else {
                // Only file keys get this far: flags were handled above and the other known keys
                // have their branches, so fileKey is not null. A new key that is not in the file
                // table needs a branch before this one.
                result.*(fileKey(argument)->field) = value;
            }
        } catch (const LaunchArgumentError& error) {
            if (!mistake) {
                mistake = error;
            }
        }
    }
    // When help or version was asked for, the mistake is dropped and the field it concerned keeps
    // what it had before.
    if (mistake && !result.help && !result.version) {
        throw *mistake;
    }
    return result;
}

std::string LaunchArguments::programNameOf(const std::vector<std::string>& arguments)
{
    // front() on an empty list is undefined, so the emptiness test must come first.
    if (arguments.empty() || arguments.front().empty()) {
        return "TavreliOS";
    }
    auto slash = arguments.front().find_last_of('/');
    // "build/bin/App" gives "App"; a name without a slash is taken whole.
    return slash == std::string::npos ? arguments.front() : arguments.front().substr(slash + 1);
}

std::string LaunchArguments::usage(const std::string& programName)
{
    // The first + makes a std::string; the literals after it are joined into one at compile time.
    // Nothing ties this text to the tables above, so a change to a key or its accepted values has
    // to be repeated here.
    return "Usage: " + programName +
           " [-AppleLocale ID] [-SimulatorDisplay headless|window|terminal] [-SimulatorScript FILE]\n"
           "       [-SimulatorRecord FILE] [-SimulatorReport FILE.xml] [-SimulatorClock HH:MM]\n"
           "       [-SimulatorAccessibility on|off]\n"
           "\n"
           "  -AppleLocale ID        the current locale, e.g. de_DE. Without it: the first non-empty of\n"
           "                         LC_ALL, LC_NUMERIC, LANG; C and POSIX are en_US_POSIX\n"
           "  -SimulatorDisplay D    headless draws nothing, window is a window, terminal draws in the\n"
           "                         terminal. Default: window when a graphical display is reachable;\n"
           "                         else terminal when standard input and output are terminals and the\n"
           "                         script is not -; else headless\n"
           "  -SimulatorScript FILE  runs an automation script once launching has finished; - reads\n"
           "                         standard input\n"
           "  -SimulatorRecord FILE  writes what a person does in the window or the terminal to FILE\n"
           "                         as a script, as it happens; at the app's end, an expect line\n"
           "                         for each view and the alert. Replay it with -SimulatorScript\n"
           "  -SimulatorReport FILE.xml\n"
           "                         writes a JUnit XML report of the script's run: a test case for\n"
           "                         each expect; a failed expect on the window saves a screenshot\n"
           "                         beside the script, NAME.line-N.png\n"
           "  -SimulatorAccessibility on|off\n"
           "                         publishes the window's views to screen readers over AT-SPI;\n"
           "                         default: on when an accessibility bus is there\n"
           "  -SimulatorClock HH:MM  the status bar shows this time of day, which stays (for pictures\n"
           "                         that do not change from run to run); without it, the time now\n"
           "  --help, -h, -help      prints this and exits\n"
           "  --version              prints the name and version and exits\n"
           "\n"
           "Other arguments are ignored. The simulated screen is 375 x 667 points.\n"
           "\n"
           "Keys, in the window and in the terminal alike (the focus is marked: a ring in the window, a\n"
           "triangle in the terminal):\n"
           "  Tab, Shift+Tab         the next or the previous control: the entries, the slider, the button\n"
           "  Left, Right, Home, End, BackSpace, Delete (Ctrl: by words; Shift: selecting), Ctrl+A,\n"
           "  Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+Z (undo), Ctrl+Shift+Z and Ctrl+Y (redo), Ctrl+W and\n"
           "  Alt+BackSpace (the word before the caret), Ctrl+U (back to the start)\n"
           "                         edit the focused entry (typed text goes there); Return ends editing\n"
           "  Left/Down, Right/Up    move the focused slider by a hundredth of its range; Page_Down and\n"
           "                         Page_Up by a tenth; Home and End to its ends\n"
           "  Menu, Shift+F10        open the edit menu of the focused entry (so does a right click):\n"
           "                         Up and Down highlight, Return chooses, Escape closes\n"
           "  Space, Return          press the focused button\n"
           "  Return, Space, Escape  dismiss the alert\n"
           "A mouse click or drag is a touch on either display.\n"
           "Window: Alt+Left and Alt+Right turn the device; closing the window ends the app; losing its\n"
           "focus makes the app inactive, minimising it sends it to the background.\n"
           "Terminal: Ctrl+C ends the app (a key in raw mode) unless the focused entry has a selection,\n"
           "which it then copies; Ctrl+Z undoes in the focused entry and otherwise suspends the app (fg\n"
           "resumes it); Ctrl+Shift+Z only where the terminal tells it from Ctrl+Z. The last row lists\n"
           "the main keys where there is room; a terminal too small for the page says the size needed.\n"
           "\n"
           "The manual page tells more: man TavreliOS\n";
}

std::string LaunchArguments::versionLine()
{
    // The macro must expand to a string literal, because it is joined to its neighbours at compile
    // time.
    return "TavreliOS " TAVREL_VERSION "\n";
}

} // namespace Device
