// Building PageOne from its markup: the names bound to the fields, the order of the lookups, and
// what happens when the markup does not fit the page code.
#include "App.h"
#include "PageMarkup.h"
#include "PageOne.h"

#include "core/CastError.h"
#include "core/MarkupError.h"
#include "forms/Button.h"
#include "forms/FindByName.h"
#include "forms/Forms.h"
#include "forms/Slider.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace {

class Page : public testing::Test
{
protected:
    // These tests construct Tavrel::App directly, with no launch that would initialize the kit for
    // them.
    void SetUp() override { Forms::Init(); }
};

TEST_F(Page, FieldsReferToTheFourDistinctNamedElements)
{
    Tavrel::App app;
    auto& page = dynamic_cast<Tavrel::PageOne&>(*app.MainPage());
    EXPECT_EQ(page.firstEntry, Forms::FindByName<Forms::Entry>(&page, "firstEntry"));
    EXPECT_EQ(page.secondEntry, Forms::FindByName<Forms::Entry>(&page, "secondEntry"));
    EXPECT_EQ(page.thirdEntry, Forms::FindByName<Forms::Entry>(&page, "thirdEntry"));
    EXPECT_EQ(page.readoutLabel, Forms::FindByName<Forms::Label>(&page, "readoutLabel"));
    std::set<const void*> distinct{page.firstEntry.get(), page.secondEntry.get(), page.thirdEntry.get(),
                                   page.readoutLabel.get()};
    // Three elements and one null would also make a set of four, so the check for null after it is
    // needed as well.
    EXPECT_EQ(distinct.size(), 4U);
    EXPECT_EQ(distinct.count(nullptr), 0U);
    EXPECT_EQ(page.firstEntry->Placeholder(), std::optional<std::string>("First"));
    EXPECT_EQ(page.secondEntry->Placeholder(), std::optional<std::string>("Second"));
    EXPECT_EQ(page.thirdEntry->Placeholder(), std::optional<std::string>("Third"));
    EXPECT_EQ(page.readoutLabel->Text(), std::optional<std::string>("0.00"));
}

TEST_F(Page, OneAppMakesOnePageThatIsItsChild)
{
    // Declared before the fixture that refers to it, so it is destroyed after the real markup is
    // back.
    std::vector<const Forms::Element*> loaded;
    PageMarkup noting(loaded);
    Tavrel::App app;
    ASSERT_TRUE(app.MainPage());
    // A page that was built and then thrown away would leave a second entry here, even though
    // MainPage() looked right.
    EXPECT_EQ(loaded, std::vector<const Forms::Element*>{app.MainPage().get()});
    EXPECT_EQ(app.MainPage()->Parent().get(), &app);
}

// Only the markup attaches the handlers: each event has exactly the one subscription it declares.
TEST_F(Page, HandlersAreAttachedByTheMarkupOnly)
{
    Tavrel::App app;
    auto& page = dynamic_cast<Tavrel::PageOne&>(*app.MainPage());
    auto slider = Forms::FindByName<Forms::Slider>(&page, "readoutSlider");
    ASSERT_TRUE(slider) << "the markup names its slider so tests can reach it";
    EXPECT_EQ(slider->ValueChanged.SubscriberCount(), 1U);
    auto button = Forms::FindByName<Forms::Button>(&page, "alertButton");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->Clicked.SubscriberCount(), 1U);

    // Goes through the subscription counted above: the change raises ValueChanged, and the handler
    // writes the value to the label with two decimals.
    slider->SetValue(0.75);
    EXPECT_EQ(page.readoutLabel->Text(), std::optional<std::string>("0.75"));
}

TEST_F(Page, WithoutTheLabelsNameTheEntriesAreBoundAndTheLabelStaysMissing)
{
    // The label is present but carries no x:Name, so only the lookup by name can miss it.
    PageMarkup markup(PageMarkup::page(
        R"(<Entry x:Name="firstEntry" /><Entry x:Name="secondEntry" /><Entry x:Name="thirdEntry" />
    <Label Text="0.00" />)"));
    Tavrel::App app;
    auto& page = dynamic_cast<Tavrel::PageOne&>(*app.MainPage());
    EXPECT_TRUE(page.firstEntry);
    EXPECT_TRUE(page.secondEntry);
    EXPECT_TRUE(page.thirdEntry);
    // A name that is not found leaves the field empty without an error, whereas an element of the
    // wrong class throws.
    EXPECT_FALSE(page.readoutLabel);
}

// The lookups run in order: the first one that meets an element of another class raises the cast
// error, and the ones after it do not run.
TEST_F(Page, AnElementOfAnotherClassStopsTheLookups)
{
    // Two names have the wrong class here, secondEntry and readoutLabel. The error must name
    // secondEntry, which shows that its lookup came first and that the later mismatch was never
    // reached.
    PageMarkup markup(PageMarkup::page(
        R"(<Entry x:Name="firstEntry" /><Label x:Name="secondEntry" /><Entry x:Name="thirdEntry" />
    <Entry x:Name="readoutLabel" />)"));
    try {
        Tavrel::App app;
        FAIL() << "the page was built";
    } catch (const Platform::CastError& error) {
        EXPECT_NE(std::string(error.what()).find("\"secondEntry\""), std::string::npos) << error.what();
    }
    // Checked after the catch, when the partly built app has been unwound.
    EXPECT_FALSE(Forms::Application::Current()) << "a failed construction leaves no current application";
}

TEST_F(Page, NoMarkupForThePageFailsTheAppBeforeItHasAMainPage)
{
    // Must come before the app, whose constructor builds the page. It lasts to the end of the test
    // and then puts the real markup back.
    PageMarkup none;
    try {
        Tavrel::App app;
        FAIL() << "the page was built";
    } catch (const Platform::MarkupError& error) {
        // With no document there is no file or line to report, so the message is searched for the
        // page's type name.
        EXPECT_NE(std::string(error.what()).find("Tavrel::PageOne"), std::string::npos) << error.what();
    }
}

} // namespace
