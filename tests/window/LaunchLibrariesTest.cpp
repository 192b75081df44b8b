#include "support/ProgramRun.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using TestSupport::ProgramRun;

namespace {

// The shared objects the dynamic loader loaded during a run, by the name it was asked for, from
// its record (LD_DEBUG=files) on standard error.
std::set<std::string> loaded(const std::string& record)
{
    std::set<std::string> names;
    std::istringstream lines(record);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.find("file=");
        if (at != std::string::npos && line.find("generating link map") != std::string::npos) {
            const std::size_t start = at + 5;
            std::string name = line.substr(start, line.find_first_of(" \t[", start) - start);
            names.insert(name.substr(name.rfind('/') + 1));
        }
    }
    return names;
}

// The app on SDL's offscreen driver, its loader's record kept: what a launch to the first frame
// maps, and what comes in only once something needs it.
TEST(LaunchLibrariesTest, LibrariesComeInOnlyWhenSomethingNeedsThem)
{
    const struct
    {
        const char* what;
        const char* script;
        std::vector<std::string> mapped;
        std::vector<std::string> notMapped;
    } cases[] = {
        // Fallback fonts (fontconfig) and ICU's number formatting are not run by the first frame.
        {"the first frame, then quit",
         "quit\n",
         {"libTavrelWindowDisplay.so", "libharfbuzz.so.0"},
         {"libfontconfig.so.1", "libicui18n.so.72"}},
        {"a slide: the readout is formatted without ICU's formatting",
         "slide slider[0] 0.5\nquit\n",
         {"libTavrelWindowDisplay.so"},
         {"libfontconfig.so.1", "libicui18n.so.72"}},
        // A character DejaVu Sans lacks asks fontconfig for a font that has it.
        {"a character DejaVu Sans lacks", "type entry[0] \"\u4E2D\"\nquit\n", {"libfontconfig.so.1"}, {}},
    };
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    for (const auto& c : cases) {
        const TestSupport::TempFolder folder("tavrel-libraries");
        std::ofstream(folder.path() / "s") << c.script;
        setenv("LD_DEBUG", "files", 1);
        const ProgramRun run = ProgramRun::withArguments(
            {"-AppleLocale", "de_DE", "-SimulatorDisplay", "window", "-SimulatorScript", "s"}, folder.path());
        unsetenv("LD_DEBUG");
        ASSERT_EQ(run.exitStatus, 0) << c.what << "\n" << run.err;
        const std::set<std::string> names = loaded(run.err);
        for (const std::string& name : c.mapped) {
            EXPECT_TRUE(names.count(name)) << c.what << ": " << name << " was not loaded";
        }
        for (const std::string& name : c.notMapped) {
            EXPECT_FALSE(names.count(name)) << c.what << ": " << name << " was loaded";
        }
    }
}

} // namespace
