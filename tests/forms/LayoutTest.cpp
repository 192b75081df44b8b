#include "forms/ContentPage.h"
#include "forms/Label.h"
#include "forms/StackLayout.h"

#include <algorithm>
#include <cmath>
#include <functional>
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

// A label as a renderer measures it: 8 points per character of the longest line, 20 per line.
void measureByText(Forms::Label& label)
{
    label.SetSizeRequestHook([&label](Device::Size) {
        std::string text = label.Text().value_or("");
        double lines = 1 + static_cast<double>(std::count(text.begin(), text.end(), '\n'));
        return Device::Size{8.0 * static_cast<double>(text.size()), 20 * lines};
    });
}

// Counts the layouts the page asks for.
struct Requests
{
    explicit Requests(Forms::ContentPage& page)
    {
        page.LayoutRequested.Subscribe(
            [this](Platform::Ptr<Platform::Object>, const Forms::EventArgs&) { ++count; });
    }
    int count = 0;
};

// A label whose text changes but whose place does not (its breadth is the stack's) moves nothing,
// in a stack of its own inside another too: no layout is asked for and none is pending.
TEST(Layout, ATextThatKeepsTheLabelsPlaceAsksForNoLayout)
{
    Stacked stacked(2);
    auto inner = std::make_unique<Forms::StackLayout>();
    auto nestedLabel = std::make_unique<Forms::Label>();
    Forms::Label* nested = nestedLabel.get();
    inner->Add(std::move(nestedLabel));
    stacked.stack->Add(std::move(inner));
    for (Forms::Label* label : {stacked.labels[0], stacked.labels[1], nested}) {
        measureByText(*label);
        label->SetText("0.25");
    }
    stacked.page.Layout({{0, 0}, {375, 667}});
    Requests requests(stacked.page);

    for (Forms::Label* label : {stacked.labels[0], stacked.labels[1], nested}) {
        label->SetText("0.75");
        label->SetText("a longer text on one line");
    }
    EXPECT_EQ(requests.count, 0);
    for (const Forms::VisualElement* element : {static_cast<const Forms::VisualElement*>(&stacked.page),
                                                static_cast<const Forms::VisualElement*>(stacked.stack),
                                                static_cast<const Forms::VisualElement*>(stacked.labels[1]),
                                                static_cast<const Forms::VisualElement*>(nested)}) {
        EXPECT_FALSE(element->NeedsLayout());
    }
    expectRect(stacked.labels[1]->Bounds(), {{11, 47}, {351, 20}});
}

// Whatever moves a child asks the root once, and the next layout shows it.
TEST(Layout, AChangeThatMovesAChildAsksTheRootForLayoutOnce)
{
    struct Case
    {
        const char* name;
        Forms::StackOrientation orientation;
        std::function<void(Stacked&)> change;
        double secondLabelPosition; // after the layout that follows, along the stack
    };
    const auto vertical = Forms::StackOrientation::Vertical;
    const Case cases[] = {
        {"a taller text", vertical, [](Stacked& s) { s.labels[0]->SetText("two\nlines"); }, 22 + 40 + 5},
        {"a hidden label", vertical, [](Stacked& s) { s.labels[0]->SetIsVisible(false); }, 22},
        {"more spacing", vertical, [](Stacked& s) { s.stack->SetSpacing(10); }, 22 + 20 + 10},
        {"a child added", vertical, [](Stacked& s) { s.stack->Add(std::make_unique<Forms::Label>()); },
         22 + 20 + 5},
        {"a wider text in a row", Forms::StackOrientation::Horizontal,
         [](Stacked& s) { s.labels[0]->SetText("wider"); }, 11 + 40 + 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stacked stacked(2);
        stacked.stack->SetOrientation(c.orientation);
        for (Forms::Label* label : stacked.labels) {
            measureByText(*label);
            label->SetText("0.25");
        }
        stacked.page.Layout({{0, 0}, {375, 667}});
        Requests requests(stacked.page);
        c.change(stacked);
        EXPECT_EQ(requests.count, 1);
        EXPECT_TRUE(stacked.page.NeedsLayout());
        stacked.page.Layout({{0, 0}, {375, 667}});
        Device::Point second = stacked.labels[1]->Bounds().origin;
        EXPECT_EQ(c.orientation == vertical ? second.y : second.x, c.secondLabelPosition);
    }
}

// A label hidden at the last layout and shown again takes its place back, though its bounds from
// before it was hidden still have the height it wants.
TEST(Layout, ALabelShownAgainIsPlacedAgain)
{
    Stacked stacked(2);
    stacked.page.Layout({{0, 0}, {375, 667}});
    stacked.labels[0]->SetIsVisible(false);
    stacked.page.Layout({{0, 0}, {375, 667}});
    Requests requests(stacked.page);
    stacked.labels[0]->SetIsVisible(true);
    EXPECT_EQ(requests.count, 1);
    stacked.page.Layout({{0, 0}, {375, 667}});
    EXPECT_EQ(stacked.labels[1]->Bounds().origin.y, 22 + 20 + 5);
}

} // namespace
} // namespace FormsTests
