/*
 * Drives a WindowDisplay as a user and a run loop would, and checks the pixels of its window and
 * screenshots, the calls a recording scene gets, and the files and messages it leaves. All but the
 * last two tests share a fixture that opens the display on SDL's offscreen driver and attaches the
 * scene, which draws one frame at once. A turn there is a commit, which draws pending changes,
 * then a wait, which handles queued events; so what an event changes is drawn by the commit of the
 * turn after. The last two tests set up the environment themselves.
 */
#include "PngImage.h"

#include "core/InvalidOperationError.h"
#include "core/RunLoop.h"
#include "core/Timer.h"
#include "device/DisplayCommit.h"
#include "device/LaunchArgumentError.h"
#include "device/window/WindowDisplay.h"
#include "support/RecordingScene.h"
#include "support/Watchdog.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Last, for X's key events: Xlib's macros (None, KeyPress) would break the headers above.
#include <SDL_syswm.h>
// The value of X's KeyPress is kept under another name before the macro goes. KeyRelease stays a
// macro and is used as one further down.
constexpr int xKeyPress = KeyPress;
#undef KeyPress

using namespace Device;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

class WindowDisplayTest : public testing::Test
{
protected:
    // Windows of the tests stay off the developer's screen.
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

    // Made anew for each test. Google Test runs SetUpTestSuite before it constructs the fixture,
    // so the driver is already chosen when the window opens.
    std::unique_ptr<WindowDisplay> display = std::make_unique<WindowDisplay>();
    TestSupport::RecordingScene scene;
    TestSupport::Watchdog watchdog;

    // Attaching draws the scene, so a test starts with scene.draws() at 1 and counts from there.
    void SetUp() override { display->attach(scene); }

    // The run loop's wait, with a wake queued so that it returns.
    void turnWithoutCommit()
    {
        display->waiter()->wake();
        display->waiter()->wait(Platform::RunLoopWaiter::forever);
    }
    // One turn of the run loop going idle: the commit, then the wait.
    void turn()
    {
        display->commit();
        turnWithoutCommit();
    }

    // Returns the scene calls that these events alone cause. The first turn uses up what was
    // queued before, and its calls are cleared; the second handles all the pushed events in one
    // wait.
    std::vector<std::string> deliver(const std::vector<SDL_Event>& events)
    {
        turn();
        scene.clearEvents();
        // A copy, because SDL_PushEvent takes a pointer to an event that is not const. Its result
        // is 1 when the event was queued, 0 when a filter dropped it.
        for (SDL_Event event : events) {
            EXPECT_EQ(SDL_PushEvent(&event), 1);
        }
        turn();
        return scene.events();
    }

    // The process ID in the name keeps test processes that run side by side from writing the same
    // file.
    static std::string temporaryPath(const char* name)
    {
        return testing::TempDir() + name + std::to_string(getpid()) + ".png";
    }
};

SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT)
{
    SDL_Event event{};
    event.type = type;
    // SDL_Event is a union in which motion and button events place x and y differently, so only
    // the member that belongs to the type may be filled. The button is ignored for a motion.
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
    }
    return event;
}

SDL_Event key(SDL_Keycode sym, Uint16 mod = KMOD_NONE)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    return event;
}

SDL_Event text(const char* utf8)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // The event holds its text in an array of fixed size. A longer text is cut to fit and still
    // ends in a NUL.
    std::snprintf(event.text.text, sizeof event.text.text, "%s", utf8);
    return event;
}

SDL_Event window(SDL_WindowEventID id)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = id;
    return event;
}

SDL_Event quit()
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    return event;
}

} // namespace

TEST_F(WindowDisplayTest, ScreenshotHasTheFramePixelsAtScaleTwo)
{
    scene.drawing = [](Canvas& canvas) {
        canvas.fillRect({{0, 0}, {375, 667}}, {240, 240, 240, 255});
        canvas.fillRect({{10, 10}, {100, 50}}, {255, 0, 0, 255});
        canvas.fillRoundedRect({{10, 100}, {100, 50}}, 10, {0, 0, 255, 255});
        canvas.drawText("Show alert", {20, 200}, {17, FontWeight::Regular}, {0, 0, 0, 255});
    };
    // The frame of attaching was drawn before this drawing was set, so the display must be told of
    // the change. The screenshot then draws the pending frame itself, without a turn of the loop.
    display->setNeedsDisplay();
    const std::string path = temporaryPath("window-screenshot");
    display->screenshot(path);
    const PngImage png = PngImage::read(path);
    // Removed before the checks, so that a failing ASSERT, which leaves the test, does not leave
    // the file behind.
    std::remove(path.c_str());

    ASSERT_EQ(png.width, 750);
    ASSERT_EQ(png.height, 1334);
    const auto is = [](Color c, int r, int g, int b) { return c.red == r && c.green == g && c.blue == b; };
    EXPECT_TRUE(is(png.at(120, 70), 255, 0, 0));
    EXPECT_TRUE(is(png.at(120, 250), 0, 0, 255));
    EXPECT_TRUE(is(png.at(700, 1300), 240, 240, 240));
    const Size box = display->textMetrics().measure("Show alert", {17, FontWeight::Regular});
    int dark = 0;
    // The text's corner at points (20,200) is pixel (40,400), and its box is twice the measured
    // size in points.
    for (int y = 400; y < 400 + 2 * box.height; ++y) {
        for (int x = 40; x < 40 + 2 * box.width; ++x) {
            dark += png.at(x, y).red < 128;
        }
    }
    EXPECT_GT(dark, 200) << "text is drawn in its box";
    EXPECT_EQ(scene.draws(), 2) << "the screenshot drew the pending frame once, after the frame of attaching";
}

TEST_F(WindowDisplayTest, TheWindowShowsTheFrameAtItsOwnPixelSize)
{
    scene.drawing = [](Canvas& canvas) {
        canvas.fillRect({{0, 0}, {375, 667}}, {0, 0, 0, 255});
        canvas.fillRect({{10, 10}, {100, 50}}, {255, 0, 0, 255});
        canvas.fillRect({{10.5, 100}, {100, 50}}, {255, 255, 255, 255});
    };
    display->setNeedsDisplay();
    turn();
    // SDL counts window IDs from 1, so this is the first window opened since its video part was
    // started.
    SDL_Window* shown = SDL_GetWindowFromID(1);
    ASSERT_NE(shown, nullptr);
    SDL_Surface* surface = SDL_GetWindowSurface(shown);
    ASSERT_NE(surface, nullptr);
    int width = 0, height = 0;
    SDL_GetWindowSize(shown, &width, &height);
    ASSERT_EQ(width, 375);
    ASSERT_EQ(height, 667);
    // Pixels of the window for each point. A window's surface can have more pixels than the window
    // has points, so the checks below are made in points and converted.
    const double scale = surface->w / 375.0;
    const auto at = [&](double x, double y) {
        Uint8 r = 0, g = 0, b = 0;
        const int px = static_cast<int>(x * scale), py = static_cast<int>(y * scale);
        const auto value = static_cast<const Uint32*>(surface->pixels)[py * surface->pitch / 4 + px];
        // The window's surface has whatever format the driver chose, so the channels are taken
        // through it and not by fixed shifts.
        SDL_GetRGB(value, surface->format, &r, &g, &b);
        return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
    };
    EXPECT_EQ(at(60, 35), "255,0,0");
    EXPECT_EQ(at(200, 300), "0,0,0");
    // The white box starts at point 10.5, which is pixel 21 at scale 2. Point 10 is thus one black
    // and one white pixel, whose mean of 127.5 is shown as 128.
    if (scale == 1) {
        // A point half covered at scale 2 is an even grey when halved.
        EXPECT_EQ(at(10, 120), "128,128,128");
    }
}

namespace {

// The window's own pixels, as the display last drew them.
class WindowPixels
{
public:
    WindowPixels() : window_(SDL_GetWindowFromID(1)) {}

    SDL_Window& window() { return *window_; }
    // Asked for anew at each use: after the window changes its size, SDL makes another surface and
    // the old pointer is no longer valid.
    SDL_Surface& surface() { return *SDL_GetWindowSurface(window_); }
    std::string at(int x, int y)
    {
        SDL_Surface& shown = surface();
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(row(y)[x], shown.format, &r, &g, &b);
        return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
    }
    // Writes into the window's surface without the display knowing. The pixel keeps this colour
    // until the display draws over it, which is what makes it a marker.
    void set(int x, int y, Uint8 r, Uint8 g, Uint8 b) { row(y)[x] = SDL_MapRGB(surface().format, r, g, b); }
    // Every pixel of the box, row by row.
    std::vector<Uint32> box(int x0, int y0, int x1, int y1)
    {
        std::vector<Uint32> pixels;
        for (int y = y0; y < y1; ++y) {
            // The box leaves out column x1 and row y1. The raw pixel values are kept, so comparing
            // two boxes demands equality and allows no tolerance.
            pixels.insert(pixels.end(), row(y) + x0, row(y) + x1);
        }
        return pixels;
    }

private:
    Uint32* row(int y)
    {
        SDL_Surface& shown = surface();
        // The pitch counts bytes, so the row is found on a byte pointer before the cast to pixels
        // of four bytes.
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(shown.pixels) + y * shown.pitch);
    }

    SDL_Window* window_;
};

} // namespace

// A change redraws its area alone: what lies outside it stays as it was, even a pixel that is no
// longer what the scene would draw there; inside, the pixels are exactly those that drawing the
// whole screen gives, edges half covered included.
TEST_F(WindowDisplayTest, AChangeRedrawsOnlyItsAreaAndExactlyAsAWholeFrameWould)
{
    // The drawing holds this by reference, so that giving it another colour later changes what the
    // next frame draws.
    Color box{255, 0, 0, 255};
    scene.drawing = [&](Canvas& canvas) {
        canvas.fillRect({{0, 0}, {375, 667}}, {0, 0, 0, 255});
        canvas.fillRoundedRect({{10.5, 10.25}, {100, 50}}, 8, box);
        canvas.drawText("0.50", {20, 100}, {17, FontWeight::Regular}, box);
    };
    display->setNeedsDisplay();
    turn();
    const int drawn = scene.draws();
    WindowPixels pixels;
    // The checks below use the same numbers as points for the areas and as pixels for the window,
    // which works only while the two are equal.
    ASSERT_EQ(pixels.surface().w, 375) << "the offscreen window shows one pixel a point";
    // Three pixels in a colour the scene does not use: one far from the areas, the other two
    // touching the first area's corners from outside.
    pixels.set(200, 300, 255, 0, 255);
    pixels.set(9, 9, 255, 0, 255);
    pixels.set(111, 61, 255, 0, 255);

    box = {0, 0, 255, 255};
    // The area reaches from (10.5,10.25) to (110.5,60.25), so it touches columns 10 to 110 and
    // rows 10 to 60. Pixels (9,9) and (111,61) are the nearest ones diagonally outside it.
    display->setNeedsDisplay(Rect{{10.5, 10.25}, {100, 50}});
    display->setNeedsDisplay(Rect{{20, 100}, {60, 25}});
    turn();
    EXPECT_EQ(scene.draws(), drawn + 2) << "each area drawn once";
    EXPECT_EQ(pixels.at(60, 35), "0,0,255");
    EXPECT_EQ(pixels.at(200, 300), "255,0,255") << "outside the areas nothing is drawn";
    EXPECT_EQ(pixels.at(9, 9), "255,0,255") << "not even next to one";
    EXPECT_EQ(pixels.at(111, 61), "255,0,255");
    // The pixels that any part of the first area touches.
    const std::vector<Uint32> partly = pixels.box(10, 10, 111, 61);
    const std::vector<Uint32> text = pixels.box(20, 100, 80, 125);

    // Now everything is drawn again. The markers must go, and the two boxes saved from the partial
    // drawing must come out the same, value for value.
    display->setNeedsDisplay();
    turn();
    EXPECT_EQ(pixels.at(200, 300), "0,0,0");
    EXPECT_EQ(pixels.box(10, 10, 111, 61), partly) << "the same edges as the whole frame's";
    EXPECT_EQ(pixels.box(20, 100, 80, 125), text) << "the same text";
}

// However many areas a change has, it is shown in one present, and the turns after it show nothing
// again. SDL's offscreen driver saves a picture at each present when asked to.
TEST_F(WindowDisplayTest, AChangeIsShownInOnePresent)
{
    const std::string folder = testing::TempDir() + "window-presents-" + std::to_string(getpid());
    ASSERT_EQ(system(("rm -rf '" + folder + "' && mkdir '" + folder + "'").c_str()), 0);
    char previous[4096];
    // The pictures are saved in the current folder, so the test moves into an empty one and has to
    // remember the way back.
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(folder.c_str()), 0);
    // Uses up whatever is still to be shown before the saving is switched on, so that only the
    // presents of the change are counted.
    turn();
    setenv("SDL_VIDEO_OFFSCREEN_SAVE_FRAMES", "1", 1);
    display->setNeedsDisplay(Rect{{10, 10}, {50, 20}});
    display->setNeedsDisplay(Rect{{200, 500}, {50, 20}});
    // This turn shows both areas. The two after it have nothing to show and would add a file each
    // if they presented again.
    turn();
    turn();
    turn();
    unsetenv("SDL_VIDEO_OFFSCREEN_SAVE_FRAMES");
    // Back before the folder is removed, or the process would be left in a folder that no longer
    // exists.
    ASSERT_EQ(chdir(previous), 0);
    const int presents = system(("test $(ls '" + folder + "' | wc -l) -eq 1").c_str());
    std::filesystem::remove_all(folder);
    EXPECT_EQ(presents, 0) << "one present";
}

// The window takes any size: the screen keeps its points, scaled to fit with its aspect kept and
// centred on a neutral background, and a click lands on the point that is drawn under it. A click
// beside the screen touches nothing.
TEST_F(WindowDisplayTest, AResizedWindowScalesTheScreenToFitAndMapsClicksBack)
{
    scene.drawing = [](Canvas& canvas) {
        canvas.fillRect({{0, 0}, {375, 667}}, {0, 0, 0, 255});
        canvas.fillRect({{10, 10}, {100, 50}}, {255, 0, 0, 255});
    };
    WindowPixels pixels;
    int width = 0, height = 0;
    SDL_GetWindowMinimumSize(&pixels.window(), &width, &height);
    // A quarter of 375 is 93.75 and of 667 is 166.75; both are rounded up.
    EXPECT_EQ(width, 94) << "a quarter of the screen's width at least";
    EXPECT_EQ(height, 167);

    const struct
    {
        int width, height;
        int screenX, screenY; // the screen's top left corner in the window
        // The smaller of the two ratios of window to screen. At 200 by 200 that is 200 / 667,
        // about 0.3: the screen is 112.4 pixels wide and leaves 43.8 on each side, cut to 43.
        double scale;
    } sizes[] = {
        {750, 1334, 0, 0, 2},   // twice the points each way
        {1000, 667, 312, 0, 1}, // wider than the screen: margins left and right
        {375, 1000, 0, 166, 1}, // taller: margins above and below
        {200, 200, 43, 0, 200.0 / 667},
    };
    for (const auto& size : sizes) {
        SDL_SetWindowSize(&pixels.window(), size.width, size.height);
        SDL_Event resized = window(SDL_WINDOWEVENT_SIZE_CHANGED);
        SDL_PushEvent(&resized);
        // Two turns, because a turn commits before it waits: the first takes the resize event in
        // its wait, and the commit of the second draws at the new size.
        turn();
        turn();
        const std::string where = std::to_string(size.width) + "x" + std::to_string(size.height);
        ASSERT_EQ(pixels.surface().w, size.width) << where;
        const auto inScreen = [&](double x, double y) {
            return pixels.at(size.screenX + static_cast<int>(x * size.scale),
                             size.screenY + static_cast<int>(y * size.scale));
        };
        EXPECT_EQ(inScreen(60, 35), "255,0,0") << where;
        EXPECT_EQ(inScreen(200, 300), "0,0,0") << where;
        // The last column before the screen and one just after it. At 1000 by 667 the screen fills
        // columns 312 to 686, so 311 and 688 are margin.
        if (size.screenX > 0) {
            EXPECT_EQ(pixels.at(size.screenX - 1, size.height / 2), "96,96,100") << where << ": the margin";
            EXPECT_EQ(pixels.at(size.width - size.screenX, size.height / 2), "96,96,100") << where;
        }
        if (size.screenY > 0) {
            EXPECT_EQ(pixels.at(size.width / 2, size.screenY - 1), "96,96,100") << where;
        }
        // The click falls on a whole pixel, so the touch is compared with the point worked back
        // from that pixel. At 200 / 667, 30 points are 8.99 pixels, cut to 8, and the touch begins
        // at 26.68.
        const int clickX = size.screenX + static_cast<int>(30 * size.scale);
        const int clickY = size.screenY + static_cast<int>(40 * size.scale);
        const std::vector<std::string> touched =
            deliver({mouse(SDL_MOUSEBUTTONDOWN, clickX, clickY), mouse(SDL_MOUSEBUTTONUP, clickX, clickY)});
        ASSERT_EQ(touched.size(), 2u) << where;
        Point began;
        ASSERT_EQ(std::sscanf(touched[0].c_str(), "began %lf,%lf", &began.x, &began.y), 2) << touched[0];
        EXPECT_NEAR(began.x, (clickX - size.screenX) / size.scale, 1e-9) << where;
        EXPECT_NEAR(began.y, (clickY - size.screenY) / size.scale, 1e-9) << where;
    }
    // The window still has the last size of the table, 200 by 200, with a left margin of 43 pixels
    // that column 5 lies in.
    EXPECT_THAT(deliver({mouse(SDL_MOUSEBUTTONDOWN, 5, 100), mouse(SDL_MOUSEBUTTONUP, 5, 100)}), IsEmpty())
        << "a click in the margin";
}

// Turned, the window takes the turned screen's shape at the scale it showed it, and screenshots
// are of the turned screen.
TEST_F(WindowDisplayTest, TurnedTheWindowTakesTheTurnedShape)
{
    WindowPixels pixels;
    // Twice the screen's points each way. Turned, the screen has 667 by 375 points, and the same
    // scale of 2 makes the window 1334 by 750.
    SDL_SetWindowSize(&pixels.window(), 750, 1334);
    display->setNeedsDisplay();
    turn();
    EXPECT_THAT(deliver({key(SDLK_RIGHT, KMOD_LALT)}), ElementsAre("rotate right"));
    turn();
    int width = 0, height = 0;
    SDL_GetWindowSize(&pixels.window(), &width, &height);
    EXPECT_EQ(width, 1334);
    EXPECT_EQ(height, 750);
    SDL_GetWindowMinimumSize(&pixels.window(), &width, &height);
    EXPECT_EQ(width, 167);
    EXPECT_EQ(height, 94);
    const std::string path = temporaryPath("window-turned");
    display->screenshot(path);
    const PngImage png = PngImage::read(path);
    std::remove(path.c_str());
    // A screenshot has two pixels for each point: 667 by 375 points give 1334 by 750.
    EXPECT_EQ(png.width, 1334);
    EXPECT_EQ(png.height, 750);
}

TEST_F(WindowDisplayTest, ScreenshotToAnUnwritablePathNamesIt)
{
    try {
        display->screenshot("/nonexistent-dir/shot.png");
        FAIL() << "no error";
    } catch (const Platform::InvalidOperationError& error) {
        EXPECT_THAT(error.what(), HasSubstr("/nonexistent-dir/shot.png"));
    }
}

// Screenshots are written beside their target and renamed over it: what is not a regular file is
// refused untouched and unopened (a FIFO would block the open), a failed write leaves the target
// as it was, and a link to a file replaces the file, which keeps its permissions.
TEST_F(WindowDisplayTest, ScreenshotsReplaceOnlyRegularFilesAndOnlyOnceWritten)
{
    const std::string folder = testing::TempDir() + "window-targets-" + std::to_string(getpid());
    ASSERT_EQ(system(("rm -rf '" + folder + "' && mkdir '" + folder + "'").c_str()), 0);
    // Gives the message of the error, or "(written)" when the screenshot returned without one, so
    // that both outcomes can be compared as text.
    const auto error = [&](const std::string& name) -> std::string {
        try {
            display->screenshot(folder + "/" + name);
        } catch (const Platform::InvalidOperationError& e) {
            return e.what();
        }
        return "(written)";
    };
    // The link leads to a device: what counts is the target behind the link, not that the link
    // itself is no regular file. The device is there on Linux and answers each write as a full
    // disk would.
    ASSERT_EQ(symlink("/dev/full", (folder + "/full.png").c_str()), 0);
    ASSERT_EQ(mkfifo((folder + "/fifo.png").c_str(), 0600), 0);
    ASSERT_EQ(mkdir((folder + "/folder.png").c_str(), 0700), 0);
    ASSERT_EQ(symlink("nothing.png", (folder + "/dangling.png").c_str()), 0);
    for (const char* name : {"full.png", "fifo.png", "folder.png"}) {
        EXPECT_EQ(error(name), "\"" + folder + "/" + name + "\": is not a regular file; nothing was written");
    }
    EXPECT_EQ(error("dangling.png"),
              "\"" + folder + "/dangling.png\": is a link to nothing; nothing was written");
    struct stat status
    {
    };
    // lstat looks at the link itself and does not follow it, so it shows whether the link was
    // replaced by a file.
    EXPECT_EQ(lstat((folder + "/full.png").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));

    {
        std::FILE* old = std::fopen((folder + "/shot.png").c_str(), "w");
        std::fputs("old", old);
        std::fclose(old);
    }
    // Under the common umask of 022 a new file would get 0644, so 0640 at the end shows that the
    // mode was carried over from the old file.
    chmod((folder + "/shot.png").c_str(), 0640);
    // The sixth name in the folder, after full.png, fifo.png, folder.png, dangling.png and
    // shot.png. The count at the end expects these six, so a temporary file left behind would
    // show.
    ASSERT_EQ(symlink("shot.png", (folder + "/link.png").c_str()), 0);
    // Even root cannot write past the file size limit.
    std::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process.
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit tiny = previous;
    // Only the soft limit is lowered. The hard one stays, so that the process may raise the limit
    // again without special rights.
    tiny.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    const std::string failed = error("link.png");
    // Put back before anything else is written, since the limit holds for every file of the
    // process.
    setrlimit(RLIMIT_FSIZE, &previous);
    EXPECT_THAT(failed, HasSubstr("link.png\": cannot write: "));
    std::ifstream old(folder + "/shot.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "old") << "the target as it was";

    EXPECT_EQ(error("link.png"), "(written)");
    EXPECT_EQ(PngImage::read(folder + "/shot.png").width, 750);
    // stat follows links and lstat does not: the file must have the old mode, and link.png must
    // still be a link.
    EXPECT_EQ(stat((folder + "/shot.png").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(lstat((folder + "/link.png").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode)) << "the link stays a link";
    // Nothing else was left in the folder.
    EXPECT_EQ(system(("test $(ls -A '" + folder + "' | wc -l) -eq 6").c_str()), 0);
    std::filesystem::remove_all(folder);
}

// A frame that cannot be drawn (a font that cannot be opened, no window surface) ends nothing: it
// is said once, and the next change draws again.
TEST_F(WindowDisplayTest, AFrameThatCannotBeDrawnIsLoggedOnceAndTriedAgainAtTheNextChange)
{
    scene.drawing = [](Canvas&) { throw Platform::InvalidOperationError("window canvas: no font"); };
    testing::internal::CaptureStderr();
    // Each round asks for a frame and fails to draw it. Three failures in a row must give one line
    // in the log, not three.
    for (int i = 0; i < 3; ++i) {
        display->setNeedsDisplay();
        turn();
    }
    // A screenshot hands the error on to its caller, who asked for the picture, and adds no line
    // to the log.
    EXPECT_THROW(
        {
            display->setNeedsDisplay();
            display->screenshot(temporaryPath("window-failed"));
        },
        Platform::InvalidOperationError);
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(logged, "window canvas: no font; the window is drawn again at the next change\n");
    // One frame from attaching, three failed ones in the turns and one in the screenshot. A failed
    // frame counts too, since the scene was asked to draw it.
    EXPECT_EQ(scene.draws(), 5);

    scene.drawing = [](Canvas& canvas) { canvas.fillRect({{0, 0}, {375, 667}}, {255, 0, 0, 255}); };
    display->setNeedsDisplay();
    const std::string path = temporaryPath("window-recovered");
    // The earlier failures must not keep the display from drawing: with a drawing that works, the
    // next change gives a whole picture.
    display->screenshot(path);
    EXPECT_EQ(PngImage::read(path).at(10, 10).red, 255);
    std::remove(path.c_str());
}

TEST_F(WindowDisplayTest, DrawsOnlyWhenSomethingChanged)
{
    EXPECT_EQ(scene.draws(), 1) << "attaching shows the scene at once";
    turn();
    EXPECT_EQ(scene.draws(), 1);
    // The turn after delivery matters: a redraw asked for while the events were handled would be
    // drawn only by its commit.
    deliver({mouse(SDL_MOUSEMOTION, 5, 5), window(SDL_WINDOWEVENT_EXPOSED)});
    turn();
    EXPECT_EQ(scene.draws(), 1) << "input and exposure alone do not redraw the scene";
    // Two requests before one commit make one frame.
    display->setNeedsDisplay();
    display->setNeedsDisplay();
    turn();
    EXPECT_EQ(scene.draws(), 2);
    display->detach();
    display->setNeedsDisplay();
    turn();
    EXPECT_EQ(scene.draws(), 2) << "a detached display draws nothing";
}

TEST_F(WindowDisplayTest, SdlEventsArriveAsSceneCalls)
{
    // The cases run in order on one display, so a touch or a focus change left open by one would
    // carry over into the next. The window has a pixel for each point, so mouse positions arrive
    // unchanged.
    const struct
    {
        const char* what;
        std::vector<SDL_Event> events;
        std::vector<std::string> calls;
    } cases[] = {
        {"left drag",
         {mouse(SDL_MOUSEBUTTONDOWN, 30, 40), mouse(SDL_MOUSEMOTION, 35, 45),
          mouse(SDL_MOUSEBUTTONUP, 36, 46)},
         {"began 30,40", "moved 35,45", "ended 36,46"}},
        {"motion without a press", {mouse(SDL_MOUSEMOTION, 35, 45)}, {"pointer 35,45"}},
        // The right button is a secondary click as it goes down, its release nothing; during a
        // touch it is nothing at all.
        {"right button",
         {mouse(SDL_MOUSEBUTTONDOWN, 30, 40, SDL_BUTTON_RIGHT),
          mouse(SDL_MOUSEBUTTONUP, 30, 40, SDL_BUTTON_RIGHT)},
         {"secondary 30,40"}},
        {"right button during a touch",
         {mouse(SDL_MOUSEBUTTONDOWN, 30, 40), mouse(SDL_MOUSEBUTTONDOWN, 32, 40, SDL_BUTTON_RIGHT),
          mouse(SDL_MOUSEBUTTONUP, 30, 40)},
         {"began 30,40", "ended 30,40"}},
        {"focus lost during a touch",
         {mouse(SDL_MOUSEBUTTONDOWN, 1, 2), window(SDL_WINDOWEVENT_FOCUS_LOST),
          mouse(SDL_MOUSEBUTTONUP, 1, 2)},
         {"began 1,2", "cancelled", "lifecycle ResignActive"}},
        {"text", {text("aé€")}, {"text aé€"}},
        {"editing keys",
         {key(SDLK_BACKSPACE), key(SDLK_DELETE), key(SDLK_LEFT), key(SDLK_RIGHT), key(SDLK_HOME),
          key(SDLK_END), key(SDLK_UP), key(SDLK_DOWN), key(SDLK_PAGEUP), key(SDLK_PAGEDOWN)},
         {"key BackSpace", "key Delete", "key Left", "key Right", "key Home", "key End", "key Up", "key Down",
          "key Page_Up", "key Page_Down"}},
        {"focus and form keys",
         {key(SDLK_TAB), key(SDLK_TAB, KMOD_LSHIFT), key(SDLK_RETURN), key(SDLK_KP_ENTER), key(SDLK_ESCAPE)},
         {"key Tab", "key shift+Tab", "key Return", "key Return", "key Escape"}},
        {"modified keys, either key of a pair",
         {key(SDLK_LEFT, KMOD_LCTRL), key(SDLK_RIGHT, KMOD_RCTRL | KMOD_LSHIFT), key(SDLK_HOME, KMOD_RSHIFT),
          key(SDLK_UP, KMOD_LALT), key(SDLK_BACKSPACE, KMOD_LCTRL), key(SDLK_END, KMOD_CAPS | KMOD_NUM)},
         {"key ctrl+Left", "key ctrl+shift+Right", "key shift+Home", "key alt+Up", "key ctrl+BackSpace",
          "key End"}},
        {"the device's own keys turn it, whatever has the focus; with more held they are keys",
         {key(SDLK_LEFT, KMOD_LALT), key(SDLK_RIGHT, KMOD_RALT), key(SDLK_LEFT, KMOD_LALT | KMOD_LCTRL)},
         {"rotate left", "rotate right", "key ctrl+alt+Left"}},
        {"letters with control",
         {key(SDLK_c, KMOD_LCTRL), key(SDLK_x, KMOD_RCTRL), key(SDLK_v, KMOD_LCTRL),
          key(SDLK_z, KMOD_LCTRL | KMOD_LSHIFT)},
         {"key ctrl+c", "key ctrl+x", "key ctrl+v", "key ctrl+shift+z"}},
        {"letters and space without control are text, not keys",
         {key(SDLK_c), key(SDLK_v, KMOD_LSHIFT), key(SDLK_SPACE), key(SDLK_F1)},
         {}},
        {"focus",
         {window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {"lifecycle ResignActive", "lifecycle BecomeActive"}},
        {"minimise and restore",
         {window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_RESTORED)},
         {"lifecycle EnterBackground", "lifecycle EnterForeground"}},
        {"window closed", {quit()}, {"lifecycle Terminate"}},
    };
    // Each list must match exactly, in order and without extra calls. A release after a cancelled
    // touch must therefore add nothing, and Caps Lock and Num Lock must not show up as modifiers.
    for (const auto& c : cases) {
        EXPECT_THAT(deliver(c.events), ElementsAreArray(c.calls)) << c.what;
    }
}

SDL_Event release(SDL_Keycode sym, Uint16 mod = KMOD_NONE)
{
    SDL_Event event = key(sym, mod);
    event.type = SDL_KEYUP;
    return event;
}

TEST_F(WindowDisplayTest, EveryKeyStrokeGoesToTheSnooperFirstAndOneItTakesGoesNoFurther)
{
    // The snooper takes q, as a screen reader takes its commands, and Insert, its modifier.
    std::vector<std::string> heard;
    // The snooper gets a stroke before the scene does, and its answer decides: true keeps the
    // stroke, and the text that belongs to it, from the scene.
    display->setKeySnooper([&](const Device::KeyStroke& stroke) {
        heard.push_back(std::string(stroke.pressed ? "press " : "release ") + stroke.text + " " +
                        std::to_string(stroke.keysym) + " mask " + std::to_string(stroke.modifiers));
        return stroke.text == "q" || stroke.text == "Insert";
    });
    // A character's keysym here is its code, as 97 for a and 67 for C. The mask has X's bits: 1
    // for Shift, 4 for Control, 8 for Alt.
    const struct
    {
        const char* what;
        std::vector<SDL_Event> events;
        std::vector<std::string> heard;
        std::vector<std::string> calls;
    } cases[] = {
        {"a letter, pressed and released, then its text",
         {key(SDLK_a), text("a"), release(SDLK_a)},
         {"press a 97 mask 0", "release a 97 mask 0"},
         {"text a"}},
        {"a taken key's text is dropped; the next key's is not",
         {key(SDLK_q), text("q"), key(SDLK_b), text("b")},
         {"press q 113 mask 0", "press b 98 mask 0"},
         {"text b"}},
        {"Shift gives the other level and its mask",
         {key(SDLK_c, KMOD_LSHIFT), text("C")},
         {"press C 67 mask 1"},
         {"text C"}},
        {"keys without a character are named as X names them",
         {key(SDLK_RETURN), key(SDLK_LEFT, KMOD_LCTRL), key(SDLK_F5)},
         {"press Return 65293 mask 0", "press Left 65361 mask 4", "press F5 65474 mask 0"},
         {"key Return", "key ctrl+Left"}},
        {"the PC keyboard's Menu key is X's Menu; a key X has no keysym for goes by SDL's name",
         {key(SDLK_APPLICATION), key(SDLK_MUTE)},
         {"press Menu 65383 mask 0", "press Mute 0 mask 0"},
         {"key Menu"}},
        {"a taken key that the app would have had",
         {key(SDLK_INSERT), key(SDLK_TAB, KMOD_LALT)},
         {"press Insert 65379 mask 0", "press Tab 65289 mask 8"},
         {"key alt+Tab"}},
    };
    for (const auto& c : cases) {
        // The snooper writes into the same vector in every case, so it is emptied before each.
        heard.clear();
        EXPECT_THAT(deliver(c.events), ElementsAreArray(c.calls)) << c.what;
        EXPECT_THAT(heard, ElementsAreArray(c.heard)) << c.what;
    }
    // The snooper refers to a vector of this function, and the display outlives the function, so
    // it must be taken off before the test ends.
    display->setKeySnooper(nullptr);
    EXPECT_THAT(deliver({key(SDLK_q), text("q")}), ElementsAre("text q")) << "no snooper, nothing taken";
}

// An input method that answers each key from a table, and notes what the window told it.
class TableInputMethod : public Device::InputMethod
{
public:
    // One line of the table: for this key, pressed or released, the outputs to give in order, and
    // whether the method keeps the key.
    struct Answer
    {
        unsigned keycode;
        bool pressed;
        std::vector<std::pair<Output, std::string>> said;
        bool taken;
    };
    TableInputMethod(std::vector<Answer> answers, std::vector<std::string>& told)
        : answers_(std::move(answers)), told_(told)
    {
    }
    // The first answer that fits both the key and its direction is used. Its outputs go to the
    // sink before the function returns, so a commit comes ahead of a key that is handed back. A
    // key that is not in the table is not taken.
    bool takesKey(const _XEvent& key, const Sink& sink) override
    {
        for (const Answer& answer : answers_) {
            if (answer.keycode == key.xkey.keycode && answer.pressed == (key.type == xKeyPress)) {
                for (const auto& [output, text] : answer.said) {
                    sink(output, text);
                }
                return answer.taken;
            }
        }
        return false;
    }
    void focus(bool in) override { told_.push_back(in ? "focus in" : "focus out"); }
    void compositionTaken() override { told_.push_back("composition taken"); }
    void caretAt(int, int, int, int) override {}
    void pump(const Sink& sink) override
    {
        // The exchange empties the list before the first text goes out, so each text is sent once,
        // however often the window pumps.
        for (const auto& [output, text] : std::exchange(pending, {})) {
            sink(output, text);
        }
    }
    // Filled by a test from outside, for text the method sends without a key being pressed.
    std::vector<std::pair<Output, std::string>> pending;

private:
    std::vector<Answer> answers_;
    // A reference to the test's own list, which must live longer than the method.
    std::vector<std::string>& told_;
};

TEST_F(WindowDisplayTest, AnInputMethodHasEachKeyFirstAndWhatItCommitsComesBeforeAKeyItHandsBack)
{
    using Output = Device::InputMethod::Output;
    // X keycodes, which name keys and not characters. The events and the table below only have to
    // use the same numbers.
    constexpr unsigned g = 42, space = 65, tab = 23, enter = 36;
    std::vector<std::string> told;
    auto owned = std::make_unique<TableInputMethod>(
        std::vector<TableInputMethod::Answer>{
            {g, true, {{Output::Composition, "\u314E"}}, true},
            {g, false, {}, true},
            // The syllable ends: committed, and the key handed back to be applied after it.
            {space, true, {{Output::Commit, "\uD55C"}, {Output::Composition, ""}}, false},
            {tab, true, {{Output::Commit, "\uD55C"}, {Output::Composition, ""}}, false},
            // A key the method uses up, committing (a candidate chosen).
            {enter, true, {{Output::Commit, "\u6F22"}}, true},
        },
        told);
    // The display takes over the method, so the test keeps a reference for filling pending later.
    // It is good until the display is given another method or none.
    TableInputMethod& method = *owned;
    display->setInputMethod(std::move(owned));
    // X's event first, then SDL's own of the same key, as SDL queues them.
    std::vector<SDL_SysWMmsg> messages(16);
    std::size_t used = 0;
    // An SDL event only points to its X message, so the messages sit in a vector that does not
    // grow. The table below takes seven of the 16 when it is built, before the first case runs,
    // and at() throws beyond the last.
    const auto x = [&](unsigned keycode, bool pressed) {
        SDL_SysWMmsg& message = messages.at(used++);
        message.subsystem = SDL_SYSWM_X11;
        message.msg.x11.event.xkey.type = pressed ? xKeyPress : KeyRelease;
        message.msg.x11.event.xkey.keycode = keycode;
        SDL_Event event{};
        event.type = SDL_SYSWMEVENT;
        event.syswm.msg = &message;
        return event;
    };
    // An empty "marked " means that the composition is over, and "text  " with two blanks is the
    // typed space itself. Where the method keeps a key, SDL's own key and text events for it cause
    // no calls.
    const struct
    {
        const char* what;
        std::vector<SDL_Event> events;
        std::vector<std::string> calls;
    } cases[] = {
        {"a key it takes: its composition shows, SDL's events of it are dropped",
         {x(g, true), key(SDLK_g), text("g"), x(g, false), release(SDLK_g)},
         {"marked \u314E"}},
        {"the space that ends a syllable: the commit, then the space",
         {x(space, true), key(SDLK_SPACE), text(" ")},
         {"text \uD55C", "marked ", "text  "}},
        {"Tab that ends one: the commit, then the key",
         {x(tab, true), key(SDLK_TAB)},
         {"text \uD55C", "marked ", "key Tab"}},
        {"a key it uses up with a commit", {x(enter, true), key(SDLK_RETURN)}, {"text \u6F22"}},
        {"only the taken key's own events are dropped",
         {x(g, true), key(SDLK_g), key(SDLK_BACKSPACE), text("b")},
         {"marked \u314E", "key BackSpace", "text b"}},
        {"a key it does not know goes on", {x(99, true), text("q")}, {"text q"}},
    };
    for (const auto& c : cases) {
        used = 0;
        EXPECT_THAT(deliver(c.events), ElementsAreArray(c.calls)) << c.what;
    }
    // Keys alone must not make the display report a change of focus or a taken composition to the
    // method.
    EXPECT_THAT(told, IsEmpty());

    std::vector<std::string> heard;
    display->setKeySnooper([&](const Device::KeyStroke& stroke) {
        heard.push_back(std::string(stroke.pressed ? "press " : "release ") + stroke.text);
        // Hears each stroke and takes none, so the scene's calls must be the same as without a
        // snooper.
        return false;
    });
    // The table's cases are done, so their messages can be used again.
    used = 0;
    EXPECT_THAT(deliver({x(g, true), key(SDLK_g), text("g"), x(g, false), release(SDLK_g)}),
                ElementsAre("marked \u314E"));
    EXPECT_THAT(heard, ElementsAre("press g", "release g"))
        << "a screen reader hears the keys the method took";
    display->setKeySnooper(nullptr);

    // Nothing announces this text. The display has to ask the method when the next event comes,
    // here a mouse motion, and pass the text on first.
    method.pending = {{Output::Commit, "\uB2A6"}};
    EXPECT_THAT(deliver({mouse(SDL_MOUSEMOTION, 5, 5)}), ElementsAre("text \uB2A6", "pointer 5,5"))
        << "what the method sent meanwhile comes at the next event, before it";
    deliver({window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_FOCUS_GAINED)});
    display->compositionTaken();
    EXPECT_THAT(told, ElementsAre("focus out", "focus in", "composition taken"));
    // The method writes into a list of this function. Taking it out of the display destroys it
    // while the list still exists.
    display->setInputMethod(nullptr);
}

TEST_F(WindowDisplayTest, DetachedDisplayDeliversNothing)
{
    display->detach();
    // Detaching twice must be harmless. After it, even the request to quit does not reach the
    // scene.
    display->detach();
    EXPECT_THAT(deliver({mouse(SDL_MOUSEBUTTONDOWN, 1, 2), key(SDLK_TAB), quit()}), IsEmpty());
}

TEST_F(WindowDisplayTest, WakeFromAnotherThreadEndsAWait)
{
    // Uses up the events of opening the window, any of which could end the wait below too early.
    turn();
    std::atomic<bool> woken{false};
    // The pause gives a wait that does not sleep the time to end before the wake.
    std::thread waker([this, &woken] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Set before the wake, so that a wait ended by this wake finds it true.
        woken = true;
        display->waiter()->wake();
    });
    display->waiter()->wait(Platform::RunLoopWaiter::forever);
    // Checked before the join, after which it would be true in any case. It is an EXPECT so that a
    // failure still reaches the join; destroying a running std::thread ends the process.
    EXPECT_TRUE(woken) << "the wait ended before it was woken";
    waker.join();
}

TEST_F(WindowDisplayTest, TheMainRunLoopSleepsInItAndWakesForPostedWork)
{
    Platform::RunLoop& loop = Platform::RunLoop::main();
    loop.setWaiter(display->waiter());
    bool ran = false;
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        // Posted from another thread while the loop sleeps in the display's waiter, so the post
        // has to wake that waiter for the work to run.
        loop.post([&] {
            ran = true;
            loop.stop();
        });
    });
    loop.run();
    poster.join();
    // The main loop lives on after the test, and the display does not, so the loop must let go of
    // its waiter.
    loop.setWaiter(nullptr);
    EXPECT_TRUE(ran);
    EXPECT_EQ(scene.draws(), 1) << "the idle loop drew the attached scene before it slept";
}

// The frame is drawn where the platform draws it: the waiter only waits, and the commit draws the
// changes of the turns before, once, when the loop has done their work and is about to wait.
TEST_F(WindowDisplayTest, TheCommitDrawsATurnsChangesOnceBeforeTheLoopWaitsAndTheWaitDrawsNothing)
{
    Platform::RunLoop& loop = Platform::RunLoop::main();
    loop.setWaiter(display->waiter());
    // The frame of attaching is already in this number; what follows is measured against it.
    const int attached = scene.draws();
    // Without a commit, the wait draws nothing of a change.
    display->setNeedsDisplay();
    turnWithoutCommit();
    EXPECT_EQ(scene.draws(), attached);
    {
        // While this object lives, the loop commits the display when it is about to wait. The
        // change left over from above is still pending when it is made.
        Device::DisplayCommit commit(*display);
        // A value no count can have, so the test fails if the work that should set it does not
        // run.
        int drawnDuringTheTurn = -1;
        loop.post([&] {
            display->setNeedsDisplay();
            // An area within a change of the whole screen adds no second drawing. Together with
            // the change still pending from before, one frame is due.
            display->setNeedsDisplay({{10, 10}, {20, 20}});
        });
        // Runs after the work that asks for the changes and reads the count before the loop goes
        // idle.
        loop.post([&] { drawnDuringTheTurn = scene.draws(); });
        // Ends the run once the loop has waited for it.
        Platform::Timer stop = Platform::Timer::once(std::chrono::milliseconds(20), [&] { loop.stop(); });
        loop.run();
        EXPECT_EQ(drawnDuringTheTurn, attached) << "nothing is drawn while the turn's work runs";
        EXPECT_EQ(scene.draws(), attached + 1) << "the changes are drawn once, before the wait";
        // Nothing changed since: the next commit draws nothing.
        Platform::Timer again = Platform::Timer::once(std::chrono::milliseconds(20), [&] { loop.stop(); });
        loop.run();
        EXPECT_EQ(scene.draws(), attached + 1);
    }
    loop.setWaiter(nullptr);
}

// A script's steps run as idle work one after another, without the loop sleeping between them:
// each step's change is drawn before the next step runs, so that every step is seen.
TEST_F(WindowDisplayTest, EachStepOfIdleWorkIsDrawnBeforeTheNextRuns)
{
    Platform::RunLoop& loop = Platform::RunLoop::main();
    loop.setWaiter(display->waiter());
    Device::DisplayCommit commit(*display);
    std::vector<int> drawsBefore;
    for (int step = 0; step < 3; ++step) {
        // Each step notes how many frames there were before it and then asks for one more. If the
        // loop ran several steps without a commit between them, a number would repeat.
        loop.postWhenIdle([&] {
            drawsBefore.push_back(scene.draws());
            display->setNeedsDisplay(Rect{{10, 10}, {50, 20}});
        });
    }
    loop.postWhenIdle([&] { drawsBefore.push_back(scene.draws()); });
    loop.runUntilIdle();
    loop.setWaiter(nullptr);
    // The 1 is the frame of attaching; each later number adds the frame of the step before.
    EXPECT_THAT(drawsBefore, ElementsAre(1, 2, 3, 4));
}

TEST_F(WindowDisplayTest, ManyWakesQueueOneEvent)
{
    turn();
    // More wakes than SDL's queue has room for, 65535 events. Queued one by one, they would fill
    // it and leave no place for input.
    for (int i = 0; i < 100000; ++i) {
        display->waiter()->wake();
    }
    display->waiter()->wait(Platform::RunLoopWaiter::forever);
    // SDL_PollEvent gives 0 when the queue is empty, so a second wake event would be found here.
    SDL_Event event;
    EXPECT_EQ(SDL_PollEvent(&event), 0) << "the wait took the one wake event";
}

TEST_F(WindowDisplayTest, ClipboardRoundTrips)
{
    // Umlauts and sharp s take two bytes each in UTF-8, so the text shows whether the bytes come
    // back unchanged.
    display->setClipboard("Grüße");
    EXPECT_EQ(display->clipboard(), "Grüße");
}

TEST(WindowDisplayOpenTest, WithoutAGraphicalDisplayOpeningFailsWithTheReason)
{
    // A null display or driver means that the variable is unset for the case, not set to an empty
    // text. The reason is what the error's message must contain.
    const struct
    {
        const char* display;
        const char* driver;
        const char* reason;
    } cases[] = {
        {":59999", nullptr, "DISPLAY=\":59999\""},
        {nullptr, nullptr, "DISPLAY unset"},
        {":59999", "nosuchdriver", "nosuchdriver"},
    };
    // With a Wayland display at hand SDL could open a window there, whatever DISPLAY says.
    unsetenv("WAYLAND_DISPLAY");
    for (const auto& c : cases) {
        c.display ? setenv("DISPLAY", c.display, 1) : unsetenv("DISPLAY");
        c.driver ? setenv("SDL_VIDEODRIVER", c.driver, 1) : unsetenv("SDL_VIDEODRIVER");
        EXPECT_FALSE(WindowDisplay::isReachable()) << c.reason;
        try {
            // The constructor is expected to throw, so the line after it is reached only when a
            // window did open.
            WindowDisplay display;
            ADD_FAILURE() << "opened with " << c.reason;
        } catch (const LaunchArgumentError& error) {
            EXPECT_THAT(error.what(), HasSubstr("window display: cannot open a graphical display"));
            EXPECT_THAT(error.what(), HasSubstr(c.reason));
        }
    }
}

TEST(WindowDisplayOpenTest, TheOffscreenDriverIsNoGraphicalDisplay)
{
    setenv("DISPLAY", ":59999", 1);
    // A WindowDisplay can be opened with this driver, as the fixture above does, and yet nobody
    // could see its window. So isReachable has to say no.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EXPECT_FALSE(WindowDisplay::isReachable());
}
