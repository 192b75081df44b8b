#include "forms/ContentPage.h"
#include "forms/Label.h"
#include "forms/StackLayout.h"

#include <cmath>
#include <gtest/gtest.h>

namespace FormsTests {
namespace {

void expectRect(Device::Rect actual, Device::Rect expected)
{
    EXPECT_EQ(actual.origin.x, expected.origin.x);
    EXPECT_EQ(actual.origin.y, expected.origin.y);
    EXPECT_EQ(actual.size.width, expected.size.width);
    EXPECT_EQ(actual.size.height, expected.size.height);
}

// A page holding a stack of labels, each asking for 20 points of height.
struct Stacked
{
    explicit Stacked(int count)
    {
        auto owned = std::make_unique<Forms::StackLayout>();
        stack = owned.get();
        stack->SetSpacing(5);
        stack->SetPadding({1, 2, 3, 4});
        for (int i = 0; i < count; ++i) {
            auto label = std::make_unique<Forms::Label>();
            label->SetDefaultSizeRequest({50, 20});
            labels.push_back(label.get());
            stack->Add(std::move(label));
        }
        page.SetPadding({10, 20, 10, 20});
        page.SetContent(std::move(owned));
    }

    Forms::ContentPage page;
    Forms::StackLayout* stack;
    std::vector<Forms::Label*> labels;
};

TEST(StackLayout, ArrangesVisibleChildrenTopToBottomWithSpacingAndPadding)
{
    Stacked stacked(3);
    stacked.labels[1]->SetIsVisible(false);
    stacked.page.Layout({{0, 0}, {375, 667}});
    expectRect(stacked.stack->Bounds(), {{10, 20}, {355, 627}});
    // Inside the padding: x 11, y 22, width 355 - 4.
    expectRect(stacked.labels[0]->Bounds(), {{11, 22}, {351, 20}});
    expectRect(stacked.labels[2]->Bounds(), {{11, 47}, {351, 20}});
    EXPECT_FALSE(stacked.page.NeedsLayout());
}

TEST(StackLayout, MeasuresItsChildrenPlusSpacingAndPadding)
{
    Stacked stacked(3);
    auto size = stacked.stack->Measure({300, 1000});
    EXPECT_EQ(size.width, 50 + 4);
    EXPECT_EQ(size.height, 3 * 20 + 2 * 5 + 6);
    EXPECT_EQ(Stacked(0).stack->Measure({300, 1000}).height, 6);
}

TEST(StackLayout, AsksTheRenderersHookForTheWantedSize)
{
    Stacked stacked(1);
    Device::Size offered;
    stacked.labels[0]->SetSizeRequestHook([&](Device::Size available) {
        offered = available;
        return Device::Size{available.width, 33};
    });
    stacked.page.Layout({{0, 0}, {375, 667}});
    EXPECT_EQ(offered.width, 351);
    EXPECT_TRUE(std::isinf(offered.height));
    EXPECT_EQ(stacked.labels[0]->Bounds().size.height, 33);
}

TEST(StackLayout, HorizontalStacksLeftToRight)
{
    Stacked stacked(2);
    stacked.stack->SetOrientation(Forms::StackOrientation::Horizontal);
    stacked.page.Layout({{0, 0}, {375, 667}});
    expectRect(stacked.labels[0]->Bounds(), {{11, 22}, {50, 621}});
    expectRect(stacked.labels[1]->Bounds(), {{66, 22}, {50, 621}});
}

TEST(Layout, ALabelWhoseTextChangesAsksTheRootForLayout)
{
    Stacked stacked(2);
    stacked.page.Layout({{0, 0}, {375, 667}});
    int requests = 0;
    stacked.page.LayoutRequested.Subscribe(
        [&](Platform::Ptr<Platform::Object> sender, const Forms::EventArgs&) {
            EXPECT_EQ(sender.get(), &stacked.page);
            ++requests;
        });
    stacked.labels[1]->SetText("a longer text");
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(stacked.labels[1]->NeedsLayout());
    EXPECT_TRUE(stacked.stack->NeedsLayout());
    EXPECT_TRUE(stacked.page.NeedsLayout());
    EXPECT_FALSE(stacked.labels[0]->NeedsLayout());
    stacked.labels[1]->SetText("a longer text");
    EXPECT_EQ(requests, 1);
}

} // namespace
} // namespace FormsTests
