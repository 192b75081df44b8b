// Hostile input through the whole program on the window display (SDL's offscreen driver): texts no
// renderer takes, a pasted megabyte, screenshot targets that are not files, a closed standard
// output. Each ends with the documented status and message; the app never aborts.
#include "PngImage.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using TestSupport::ProgramRun;
using TestSupport::ProgramStreams;

namespace {

struct WindowCase
{
    const char* name;
    std::string script; // FOLDER stands for a fresh folder of the test's
    ProgramStreams streams;
    int exitStatus;
    std::string errHas;
};

class HostileWindow : public testing::TestWithParam<WindowCase>
{
protected:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path() /
                  ("tavrel-hostile-window-" + std::to_string(getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        ASSERT_EQ(symlink("/dev/full", (folder_ / "full.png").c_str()), 0);
        ASSERT_EQ(mkfifo((folder_ / "fifo.png").c_str(), 0600), 0);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string withFolder(std::string script) const
    {
        for (std::size_t at; (at = script.find("FOLDER")) != std::string::npos;) {
            script.replace(at, 6, folder_.string());
        }
        return script;
    }

    std::filesystem::path folder_;
};

// A megabyte of words of two to nine letters typed in pieces, then 30 characters after it one by
// one, two of them selected again.
std::string typedMegabyteOfWords()
{
    std::string text;
    for (unsigned word = 0; text.size() < 1000000; ++word) {
        text += std::string(2 + word * 7919 % 8, static_cast<char>('a' + word * 31 % 26)) + " ";
    }
    std::string script;
    for (std::size_t at = 0; at < text.size(); at += 60000) {
        script += "type entry[0] \"" + text.substr(at, 60000) + "\"\n";
    }
    for (int i = 0; i < 30; ++i) {
        script += "type entry[0] \"x\"\n";
    }
    return script + "key shift+Left\nkey shift+Left\nexpect selection entry[0] \"xx\"\n";
}

// e and 60,000 accents, typed in two pieces: one character, which one BackSpace takes out.
std::string typedAccents()
{
    std::string accents;
    for (int i = 0; i < 30000; ++i) {
        accents += "\u0301";
    }
    return "type entry[0] \"e\"\ntype entry[0] \"" + accents + "\"\ntype entry[0] \"" + accents +
           "\"\nscreenshot FOLDER/shot.png\nkey BackSpace\nexpect entry[0] \"\"\n";
}

std::string typedMegabyte()
{
    std::string script;
    for (int i = 0; i < 7; ++i) {
        script += "type entry[1] \"" + std::string(60000, 'w') + "\"\n";
    }
    return script;
}

TEST_P(HostileWindow, EndsWithTheDocumentedStatusAndMessage)
{
    const auto& c = GetParam();
    auto run = ProgramRun::withScript(withFolder(c.script), {"-SimulatorDisplay", "window"}, c.streams);
    EXPECT_EQ(run.signal, 0) << run.err;
    EXPECT_EQ(run.exitStatus, c.exitStatus) << run.err;
    if (!c.errHas.empty()) {
        EXPECT_NE(run.err.find(withFolder(c.errHas) + "\n"), std::string::npos) << run.err;
    }
    if (std::filesystem::exists(folder_ / "shot.png")) {
        EXPECT_EQ(PngImage::read((folder_ / "shot.png").string()).width, 750);
    }
    // Nothing that was there was touched, and nothing was left beside it.
    EXPECT_TRUE(std::filesystem::is_symlink(folder_ / "full.png"));
    EXPECT_TRUE(std::filesystem::is_fifo(folder_ / "fifo.png"));
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Program, HostileWindow,
    testing::Values(
        // Texts that render to nothing, or that start with a NUL, drew nothing: the render failed and
        // the frame aborted the app.
        WindowCase{"ZeroWidthText",
                   "type entry[0] \"\\u{200b}\"\nexpect entry[0] \"\\u{200b}\"\nscreenshot FOLDER/shot.png\n"
                   "expect no-alert within 0.2\n",
                   {},
                   0,
                   ""},
        WindowCase{"TextAfterANul", "type entry[0] \"\\u{0}abc\"\nscreenshot FOLDER/shot.png\n", {}, 0, ""},
        // A pasted megabyte: only what the field shows is rendered.
        WindowCase{"AMegabyteInAField", typedMegabyte() + "screenshot FOLDER/shot.png\n", {}, 0, ""},
        // Each key typed after a megabyte of words shaped all of it again and kept it (3.2 GB after
        // 30 keys); e with 60,000 accents held the window for seconds in HarfBuzz.
        WindowCase{
            "KeysAfterAMegabyteOfWords", typedMegabyteOfWords() + "screenshot FOLDER/shot.png\n", {}, 0, ""},
        WindowCase{"ACharacterWithSixtyThousandAccents", typedAccents(), {}, 0, ""},
        // A tap at a character scrolled out of the field tapped its edge, and the Delete after it took
        // out another character.
        WindowCase{"TapAtACharacterScrolledOut",
                   "type entry[0] \"x" + std::string(1999, 'y') + "\"\ntap entry[0] at 0\nkey Delete\n" +
                       "expect entry[0] \"" + std::string(1999, 'y') + "\"\nscreenshot FOLDER/shot.png\n",
                   {},
                   0,
                   ""},
        // Screenshot targets that are not regular files are refused untouched, and never opened.
        WindowCase{
            "ScreenshotIntoALinkToAFullDevice",
            "screenshot FOLDER/full.png\n",
            {},
            1,
            "TavreliOS: s:1: screenshot: \"FOLDER/full.png\": is not a regular file; nothing was written"},
        WindowCase{
            "ScreenshotIntoAFifoNobodyReads",
            "screenshot FOLDER/fifo.png\n",
            {},
            1,
            "TavreliOS: s:1: screenshot: \"FOLDER/fifo.png\": is not a regular file; nothing was written"},
        WindowCase{"ScreenshotIntoAFolder",
                   "screenshot FOLDER\n",
                   {},
                   2,
                   "TavreliOS: s:1: screenshot: \"FOLDER\": screenshots are PNG files, so the name must end "
                   "in .png"},
        // With standard output closed nothing else takes its place: dumps go nowhere, status 0.
        WindowCase{"StandardOutputClosed", "dump\ndump\n", {"/dev/null", "closed"}, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
