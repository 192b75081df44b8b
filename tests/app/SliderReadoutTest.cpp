// The slider's handler: the readout follows each value under the current locale's conventions.
#include "App.h"
#include "PageOne.h"

#include "core/Locale.h"
#include "core/NullReferenceError.h"
#include "core/RunLoop.h"
#include "forms/Button.h"
#include "forms/FindByName.h"
#include "forms/Forms.h"
#include "forms/Slider.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class SliderReadout : public testing::Test
{
protected:
    void SetUp() override
    {
        Forms::Init();
        app_.emplace();
        page_ = &dynamic_cast<Tavrel::PageOne&>(*app_->MainPage());
    }
    void TearDown() override { Platform::Locale::setCurrent(""); }

    Tavrel::PageOne& page() { return *page_; }
    std::string readout() { return page().readoutLabel->Text().value_or("<missing>"); }
    void notify(double value, Platform::Ptr<Platform::Object> sender = nullptr)
    {
        page().OnSliderValueChanged(sender, Forms::ValueChangedEventArgs(0, value));
    }

private:
    std::optional<Tavrel::App> app_;
    Tavrel::PageOne* page_ = nullptr;
};

struct ReadoutCase
{
    const char* locale;
    double value;
    const char* text;
};

class Readout : public SliderReadout, public testing::WithParamInterface<ReadoutCase>
{
};

TEST_P(Readout, ShowsTheValueWithTwoDecimalsUnderTheLocale)
{
    Platform::Locale::setCurrent(GetParam().locale);
    notify(GetParam().value);
    EXPECT_EQ(readout(), GetParam().text);
}

// U+202F narrow no-break space groups thousands in fr_FR; U+2019 right single quotation mark in de_CH;
// ar_EG in Latin digits keeps its own separators and puts U+200E (left-to-right mark) before the minus.
INSTANTIATE_TEST_SUITE_P(
    Locales, Readout,
    testing::Values(ReadoutCase{"en_US", 0, "0.00"}, ReadoutCase{"en_US", 1, "1.00"},
                    ReadoutCase{"en_US", 0.5, "0.50"}, ReadoutCase{"en_US", -0.25, "-0.25"},
                    ReadoutCase{"en_US", 1234.5, "1,234.50"},
                    ReadoutCase{"en_US", 1234567.891, "1,234,567.89"},
                    // Half to even: 0.125 is exact in binary and rounds down to 0.12; 0.375 up to 0.38.
                    ReadoutCase{"en_US", 0.125, "0.12"}, ReadoutCase{"en_US", 0.375, "0.38"},
                    ReadoutCase{"en_US", 0.333333, "0.33"}, ReadoutCase{"de_DE", 0.5, "0,50"},
                    ReadoutCase{"de_DE", -0.25, "-0,25"}, ReadoutCase{"de_DE", 1234.5, "1.234,50"},
                    ReadoutCase{"fr_FR", 0.5, "0,50"}, ReadoutCase{"fr_FR", 1234.5, "1\u202f234,50"},
                    ReadoutCase{"fr_FR", -1234567.891, "-1\u202f234\u202f567,89"},
                    ReadoutCase{"de_CH", 0.5, "0.50"}, ReadoutCase{"de_CH", 1234.5, "1\u2019234.50"},
                    ReadoutCase{"ar_EG", 0.5, "0.50"}, ReadoutCase{"ar_EG", 1234.5, "1,234.50"},
                    ReadoutCase{"ar_EG", -0.25, "\u200e-0.25"}, ReadoutCase{"hi_IN", 0.5, "0.50"},
                    ReadoutCase{"hi_IN", 1234567.891, "1,234,567.89"},
                    // Negative zero, and what rounds to zero from below, keep their sign.
                    ReadoutCase{"en_US", -0.0, "-0.00"}, ReadoutCase{"de_DE", -0.001, "-0,00"},
                    // C and POSIX are en_US_POSIX: en_US's separators.
                    ReadoutCase{"C", 1234.5, "1,234.50"}, ReadoutCase{"POSIX", -0.25, "-0.25"}),
    [](const auto& info) {
        std::string name = std::string(info.param.locale) + "_" + std::to_string(info.index);
        return name;
    });

TEST_F(SliderReadout, AnySenderOrNoneGivesTheSameText)
{
    Platform::Locale::setCurrent("en_US");
    auto button = Forms::FindByName<Forms::Button>(&page(), "alertButton");
    for (Platform::Ptr<Platform::Object> sender :
         {Platform::Ptr<Platform::Object>(), Platform::Ptr<Platform::Object>(button),
          Platform::Ptr<Platform::Object>(page().readoutLabel)}) {
        notify(0.25, sender);
        EXPECT_EQ(readout(), "0.25");
        notify(0, sender);
        EXPECT_EQ(readout(), "0.00");
    }
}

// Every notification is one assignment, even when the text is the one already shown.
TEST_F(SliderReadout, EachNotificationAssignsTheTextOnce)
{
    Platform::Locale::setCurrent("en_US");
    int assignments = 0;
    page().readoutLabel->PropertyAssigned.Subscribe(
        [&](auto, const Forms::PropertyChangedEventArgs& e) { assignments += e.PropertyName() == "Text"; });
    notify(0.5);
    notify(0.5);
    EXPECT_EQ(assignments, 2);
    EXPECT_EQ(readout(), "0.50");
}

TEST_F(SliderReadout, TheFirstNotificationReplacesTheMarkupsText)
{
    Platform::Locale::setCurrent("de_DE");
    EXPECT_EQ(readout(), "0.00");
    notify(0);
    EXPECT_EQ(readout(), "0,00");
}

// Moving the slider element reaches the handler through the markup's binding; its value is clamped.
TEST_F(SliderReadout, TheSlidersValueChangeReachesTheReadout)
{
    Platform::Locale::setCurrent("en_US");
    auto slider = Forms::FindByName<Forms::Slider>(&page(), "readoutSlider");
    slider->SetValue(0.6);
    EXPECT_EQ(readout(), "0.60");
    slider->SetValue(5);
    EXPECT_EQ(readout(), "1.00");
}

// Without its label the handler raises the null-reference error, which the run loop hands to the
// unhandled-error path.
TEST(SliderReadoutDeathTest, AMissingLabelEndsTheProcessThroughTheUnhandledPath)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Forms::Init();
    Tavrel::App app;
    auto& page = dynamic_cast<Tavrel::PageOne&>(*app.MainPage());
    page.readoutLabel = nullptr;
    EXPECT_EXIT(
        {
            Platform::RunLoop::main().post(
                [&] { page.OnSliderValueChanged(nullptr, Forms::ValueChangedEventArgs(0, 1)); });
            Platform::RunLoop::main().runUntilIdle();
        },
        testing::KilledBySignal(SIGABRT),
        "Unhandled error: Platform::NullReferenceError: a missing Forms::Label");
}

} // namespace
