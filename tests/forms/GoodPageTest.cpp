/*
 * Checks that a page built from compiled markup matches what the markup says: tree and attributes,
 * names, and event handlers. Elements are reached through the page's fields, by name, or by
 * position in the stack, where 0 is the entry, 1 the readout, 2 the slider and 3 the button. The
 * handlers' effects are read from the counters and senders that GoodPage records.
 */
#include "GoodPage.h"

#include "forms/Button.h"
#include "forms/FindByName.h"
#include "forms/Slider.h"
#include "forms/StackLayout.h"

#include <gtest/gtest.h>

namespace FormsTests {
namespace {

Platform::Ptr<Forms::StackLayout> stackOf(GoodPage& page)
{
    return Platform::cast<Forms::StackLayout>(page.Content());
}

TEST(GoodPage, BuildsTheTreeWithItsAttributesInDocumentOrder)
{
    GoodPage page;
    EXPECT_EQ(page.Padding(), (Forms::Thickness{10, 20, 10, 20}));
    auto stack = stackOf(page);
    ASSERT_TRUE(stack);
    EXPECT_EQ(stack->Parent().get(), &page);
    EXPECT_EQ(stack->Spacing(), 8);
    EXPECT_EQ(stack->Padding(), (Forms::Thickness{4, 4, 4, 4}));
    // Asserted rather than expected, since the indexing below goes up to 3.
    ASSERT_EQ(stack->Children().size(), 4u);

    auto entry =
        Platform::cast<Forms::Entry>(Platform::Ptr<Forms::VisualElement>(stack->Children()[0].get()));
    EXPECT_EQ(entry->Placeholder(), "Name");
    // A text the markup does not give is absent, which differs from an empty string.
    EXPECT_EQ(entry->Text(), std::nullopt);
    auto slider =
        Platform::cast<Forms::Slider>(Platform::Ptr<Forms::VisualElement>(stack->Children()[2].get()));
    // The range is applied before the value, though the markup gives the value first.
    EXPECT_EQ(slider->Minimum(), -1);
    EXPECT_EQ(slider->Maximum(), 2);
    // 1.5 survives because the maximum is already 2 when the value is set; a maximum below 1.5
    // would have clamped it.
    EXPECT_EQ(slider->Value(), 1.5);
    auto button =
        Platform::cast<Forms::Button>(Platform::Ptr<Forms::VisualElement>(stack->Children()[3].get()));
    // XML needs an ampersand escaped, so a plain one here shows that the attribute was unescaped.
    EXPECT_EQ(button->Text(), "Go & see");
}

TEST(GoodPage, RegistersEveryNameInThePageScope)
{
    GoodPage page;
    auto stack = stackOf(page);
    EXPECT_EQ(page.nameEntry.get(), stack->Children()[0].get());
    EXPECT_EQ(page.readout.get(), stack->Children()[1].get());
    EXPECT_EQ(page.readout->Text(), "0.00");
    EXPECT_EQ(Forms::FindByName<Forms::Slider>(&page, "slider").get(), stack->Children()[2].get());
    // Looking up from an element below the page finds the page's scope.
    EXPECT_EQ(Forms::FindByName<Forms::Label>(page.nameEntry, "readout"), page.readout);
}

TEST(GoodPage, AttachesHandlersByNameOnly)
{
    GoodPage page;
    auto stack = stackOf(page);
    auto slider = Forms::FindByName<Forms::Slider>(&page, "slider");
    auto button =
        Platform::cast<Forms::Button>(Platform::Ptr<Forms::VisualElement>(stack->Children()[3].get()));
    // Exactly one subscriber each: the handler is attached, and not attached twice.
    EXPECT_EQ(slider->ValueChanged.SubscriberCount(), 1u);
    EXPECT_EQ(button->Clicked.SubscriberCount(), 1u);
    EXPECT_EQ(page.nameEntry->TextChanged.SubscriberCount(), 1u);

    slider->SetValue(0.5);
    // A count of one after one change also shows that setting the initial value during loading did
    // not reach the handler.
    ASSERT_EQ(page.senders.size(), 1u);
    EXPECT_EQ(page.senders[0].get(), slider.get());
    EXPECT_EQ(page.lastOldValue, 1.5);
    EXPECT_EQ(page.lastNewValue, 0.5);

    button->SendClicked();
    EXPECT_EQ(page.clicks, 1);
    EXPECT_EQ(page.senders.back().get(), button.get());

    // A handler that takes the arguments' base class receives the derived ones.
    page.nameEntry->SetText("Ada");
    EXPECT_EQ(page.nameChanges, 1);
    EXPECT_EQ(page.senders.back().get(), page.nameEntry.get());
}

TEST(GoodPage, EachPageGetsItsOwnTreeAndScope)
{
    GoodPage first;
    GoodPage second;
    EXPECT_NE(first.readout, second.readout);
    // The markup's value is 1.5, so 0 is a real change and raises the event, on the second page
    // alone.
    Forms::FindByName<Forms::Slider>(&second, "slider")->SetValue(0);
    EXPECT_EQ(first.senders.size(), 0u);
    EXPECT_EQ(second.senders.size(), 1u);
}

} // namespace
} // namespace FormsTests
