#include "PngImage.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

using Device::Color;
using TestSupport::ProgramRun;

namespace {

// Where the page's views lie in the screenshots' pixels (scale 2), as the page lays them out: the
// status bar, the first entry's inside, the bands of the label, the slider and the button's title.
struct Band
{
    int top;
    int bottom; // exclusive
};
constexpr int statusBarBottom = 80;
constexpr int firstEntryLeft = 44, firstEntryRight = 704, firstEntryTop = 84, firstEntryBottom = 148;
constexpr Band labelBand{350, 420};
constexpr Band sliderBand{430, 500};
constexpr Band buttonBand{520, 590};
// The slider with the focus ring around it, which a slide gives it.
constexpr Band focusedSliderBand{424, 508};
constexpr Color focusRing{102, 175, 255};

constexpr Color white{255, 255, 255};
constexpr Color alertBackground{0xF2, 0xF2, 0xF7};

bool near(Color a, Color b, int tolerance = 2)
{
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance;
}

bool isDark(Color c)
{
    return c.red < 90 && c.green < 90 && c.blue < 90;
}
bool isTinted(Color c)
{
    return c.blue > 180 && c.red < 90 && c.blue - c.red > 120;
}
// The placeholder's grey and its anti-aliased edges: neither dark nor white, and without hue.
bool isGrey(Color c)
{
    return c.red > 120 && c.red < 200 && std::abs(c.red - c.blue) < 16;
}

int count(const PngImage& png, int left, int top, int right, int bottom, const std::function<bool(Color)>& is)
{
    int n = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            n += is(png.at(x, y));
        }
    }
    return n;
}

int differing(
    const PngImage& a, const PngImage& b, int top, int bottom,
    const std::function<bool(int y)>& skipRow = [](int) { return false; })
{
    int n = 0;
    for (int y = top; y < bottom; ++y) {
        if (skipRow(y)) {
            continue;
        }
        for (int x = 0; x < a.width; ++x) {
            n += !near(a.at(x, y), b.at(x, y), 0);
        }
    }
    return n;
}

// The real app on SDL's offscreen driver, photographed by its own script: the first page, the page
// after a slide to the middle, and the alert of the button.
class AppPixelsTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        folder_ = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                            ("tavrel-pixels-" + std::to_string(getpid())));
        std::filesystem::create_directories(*folder_);
        const std::string dir = folder_->string() + "/";
        std::ofstream(dir + "s")
            << "screenshot " << dir << "page.png\n"
            << "slide slider[0] 0.5\nexpect label[0] \"0.50\"\n"
            << "screenshot " << dir << "slid.png\n"
            << "tap button[0]\nexpect alert \"Alert\" \"You tapped Show alert.\" \"OK\"\n"
            << "screenshot " << dir << "alert.png\n";
        run_ = new ProgramRun(ProgramRun::withArguments(
            {"-AppleLocale", "en_US", "-SimulatorDisplay", "window", "-SimulatorScript", dir + "s"}));
    }

    static void TearDownTestSuite()
    {
        std::filesystem::remove_all(*folder_);
        delete folder_;
        delete run_;
    }

    void SetUp() override
    {
        ASSERT_EQ(run_->exitStatus, 0) << run_->err;
        page = PngImage::read((*folder_ / "page.png").string());
        slid = PngImage::read((*folder_ / "slid.png").string());
        alert = PngImage::read((*folder_ / "alert.png").string());
        for (const PngImage* png : {&page, &slid, &alert}) {
            ASSERT_EQ(png->width, 750);
            ASSERT_EQ(png->height, 1334);
        }
    }

    PngImage page, slid, alert;

private:
    static inline std::filesystem::path* folder_ = nullptr;
    static inline ProgramRun* run_ = nullptr;
};

} // namespace

TEST_F(AppPixelsTest, TheFirstPageShowsEachViewWhereTheLayoutPutsIt)
{
    EXPECT_TRUE(near(page.at(10, 10), {0xF9, 0xF9, 0xF9})) << "status bar";
    EXPECT_GT(count(page, 0, 0, 750, statusBarBottom, isDark), 50) << "the status bar's clock";
    // A white field with a grey placeholder, and nothing dark in it.
    EXPECT_TRUE(near(page.at(firstEntryRight - 20, (firstEntryTop + firstEntryBottom) / 2), white));
    EXPECT_GT(count(page, firstEntryLeft, firstEntryTop, firstEntryRight, firstEntryBottom, isGrey), 100);
    EXPECT_EQ(count(page, firstEntryLeft, firstEntryTop, firstEntryRight, firstEntryBottom, isDark), 0);
    EXPECT_GT(count(page, 0, labelBand.top, 750, labelBand.bottom, isDark), 100) << "the label's 0.00";
    // The slider at 0: its white thumb at the left end, the grey track to its right, no tint yet.
    const int sliderMiddle = (sliderBand.top + sliderBand.bottom) / 2;
    EXPECT_TRUE(near(page.at(68, sliderMiddle), white));
    EXPECT_TRUE(near(page.at(600, sliderMiddle), {0xD1, 0xD1, 0xD6}));
    EXPECT_EQ(count(page, 0, sliderBand.top, 750, sliderBand.bottom, isTinted), 0);
    EXPECT_GT(count(page, 0, buttonBand.top, 750, buttonBand.bottom, isTinted), 100) << "the button's title";
    EXPECT_EQ(count(page, 0, buttonBand.bottom, 750, 1334, [](Color c) { return !near(c, white, 0); }), 0)
        << "below the button the page is empty";
}

TEST_F(AppPixelsTest, ASlideChangesTheLabelWhereTheLabelIsAndTheSliderButNothingElse)
{
    EXPECT_GT(differing(page, slid, labelBand.top, labelBand.bottom), 50);
    EXPECT_GT(count(slid, 0, labelBand.top, 750, labelBand.bottom, isDark), 100) << "the label's 0.50";
    EXPECT_GT(differing(page, slid, sliderBand.top, sliderBand.bottom), 50);
    EXPECT_GT(count(slid, 0, sliderBand.top, 375, sliderBand.bottom, isTinted), 500) << "the tinted track";
    EXPECT_GT(count(slid, 0, focusedSliderBand.top, 750, sliderBand.top,
                    [](Color c) { return near(c, focusRing); }),
              1000)
        << "the focus ring's top edge";
    // The status bar's clock may have ticked between the two.
    EXPECT_EQ(differing(page, slid, statusBarBottom, 1334,
                        [](int y) {
                            return (y >= labelBand.top && y < labelBand.bottom) ||
                                   (y >= focusedSliderBand.top && y < focusedSliderBand.bottom);
                        }),
              0);
}

TEST_F(AppPixelsTest, TheAlertIsCentredOverTheDimmedPage)
{
    // The box's edges, found along a column and a row that cross it away from its texts.
    int top = -1, bottom = -1, left = -1, right = -1;
    for (int y = 0; y < alert.height; ++y) {
        if (near(alert.at(200, y), alertBackground)) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    }
    ASSERT_GE(top, 0) << "no alert box crosses x=200";
    const int row = top + 10;
    for (int x = 0; x < alert.width; ++x) {
        if (near(alert.at(x, row), alertBackground)) {
            left = left < 0 ? x : left;
            right = x;
        }
    }
    EXPECT_NEAR((top + bottom) / 2.0, 667, 2);
    EXPECT_NEAR((left + right) / 2.0, 375, 2);
    EXPECT_GT(right - left, 400);
    EXPECT_LT(right - left, 700);
    EXPECT_GT(bottom - top, 150);
    EXPECT_GT(count(alert, left, top, right, bottom, isDark), 200) << "the title and message";
    EXPECT_GT(count(alert, left, (top + bottom) / 2, right, bottom, isTinted), 50) << "the OK button";
    // Around the box the page is the same, only darker (40 % black over it).
    const std::pair<int, int> around[] = {{10, 10},   {375, 116}, {700, 116},
                                          {200, 466}, {20, 1200}, {700, 1000}};
    for (auto [x, y] : around) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        const Color before = slid.at(x, y), after = alert.at(x, y);
        auto dimmed = [](std::uint8_t channel) { return static_cast<std::uint8_t>(channel * 6 / 10); };
        EXPECT_TRUE(near(after, {dimmed(before.red), dimmed(before.green), dimmed(before.blue)}, 3))
            << int(after.red) << "," << int(after.green) << "," << int(after.blue) << " from "
            << int(before.red) << "," << int(before.green) << "," << int(before.blue);
    }
}
