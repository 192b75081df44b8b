/*
 * Loads small markup texts into page objects and checks what the loader builds or how it refuses.
 * Helpers generate the text, fixture() binds it to FixturePage and its handlers, and
 * XamlLoader::Load applies the resulting document to a page. Refusals are table-driven: a row
 * holds a text with the exact line and column its error must carry, so the line breaks and spaces
 * the helpers emit are part of the expectations. Separate tests cover the state after a failed
 * load, the accepted limits, and the lookup of markup by page type.
 */
#include "forms/XamlLoader.h"
#include "core/MarkupError.h"
#include "core/NullReferenceError.h"
#include "forms/ContentPage.h"
#include "forms/Label.h"
#include "forms/LoadFromXaml.h"
#include "forms/Slider.h"
#include "forms/StackLayout.h"
#include "forms/ValueChangedEventArgs.h"

#include <cctype>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace FormsTests {
namespace {

// The handlers differ in signature so that the refusal table can name one that does not suit
// Button.Clicked. Their bodies are empty because no test here raises an event; what counts is the
// argument types recorded when fixture() registers them.
class FixturePage : public Forms::ContentPage
{
public:
    void OnClicked(Platform::Ptr<Platform::Object>, const Forms::EventArgs&) {}
    void OnValueChanged(Platform::Ptr<Platform::Object>, const Forms::ValueChangedEventArgs&) {}
    void OnOneArgument(Platform::Ptr<Platform::Object>) {}
    void OnMutableArguments(Platform::Ptr<Platform::Object>, Forms::EventArgs&) {}
    void OnRawSender(Platform::Object*, const Forms::EventArgs&) {}
};

// A page class that fixture() does not bind and that has no markup of its own, for the tests where
// page and markup do not belong together.
class OtherPage : public Forms::ContentPage
{
};

// The document refers to `text`, which must outlive it.
Forms::MarkupDocument fixture(const std::string& text)
{
    // "fixture.xaml" is just a label, since the markup comes from `text`; the refusal tests expect
    // it at the start of the error message. The handler strings are the names that an attribute
    // such as Clicked="OnClicked" is looked up by.
    return Forms::MarkupDocument::For<FixturePage>(
        "fixture.xaml", text,
        {Forms::MarkupHandler::Of("OnClicked", &FixturePage::OnClicked),
         Forms::MarkupHandler::Of("OnValueChanged", &FixturePage::OnValueChanged),
         Forms::MarkupHandler::Of("OnOneArgument", &FixturePage::OnOneArgument),
         Forms::MarkupHandler::Of("OnMutableArguments", &FixturePage::OnMutableArguments),
         Forms::MarkupHandler::Of("OnRawSender", &FixturePage::OnRawSender)});
}
// Turns a call with a temporary string into a compile error, as the document would be left
// referring to a destroyed text. This is why the tests keep the text in a named variable before
// calling fixture().
Forms::MarkupDocument fixture(std::string&&) = delete;

const std::string rootStart = R"(<ContentPage xmlns="urn:tavrelios:forms" xmlns:x="urn:tavrelios:markup">)";

// The root on line 1, the body from line 2.
std::string page(const std::string& body)
{
    return rootStart + "\n" + body + "\n</ContentPage>\n";
}

std::string nested(int depth)
{
    std::string text = rootStart + "\n";
    for (int i = 1; i < depth; ++i) {
        text += "<StackLayout>\n";
    }
    for (int i = 1; i < depth; ++i) {
        text += "</StackLayout>";
    }
    return text + "</ContentPage>";
}

// The root with `count` namespace declarations, the first one given again at the end.
std::string manyDeclarations(int count)
{
    std::string text = "<ContentPage xmlns=\"urn:tavrelios:forms\"";
    for (int i = 0; i < count; ++i) {
        text += "\n xmlns:p" + std::to_string(i) + "=\"\"";
    }
    return text + "\n xmlns:p0=\"\" />";
}

std::string manyLabels(int labels)
{
    std::string text = rootStart + "\n<StackLayout>\n";
    for (int i = 0; i < labels; ++i) {
        text += "<Label/>\n";
    }
    return text + "</StackLayout></ContentPage>";
}

// One row of the refusal table. `what` also becomes the test's name, and `message` needs to be
// just a part of the error text, not the whole of it.
struct Refusal
{
    const char* what;
    std::string text;
    int line;
    // Counted from 1, like the line: after two spaces of indentation an element's "<" is at column
    // 3.
    int column;
    const char* message;
};

// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter. Printing
// the label alone keeps the markup, over a megabyte in one row, out of the test output.
void PrintTo(const Refusal& refusal, std::ostream* out)
{
    *out << refusal.what;
}

class Refusals : public testing::TestWithParam<Refusal>
{
};

TEST_P(Refusals, NameFileLineAndColumn)
{
    const auto& refusal = GetParam();
    FixturePage target;
    // The text is an lvalue owned by the test parameter, so it outlives the document that refers
    // to it.
    auto document = fixture(refusal.text);
    try {
        Forms::XamlLoader::Load(target, document);
        // Reached when the load did not throw. FAIL returns from the test, and an exception of
        // another type is not caught below, so it fails the test as well.
        FAIL() << "loaded";
    } catch (const Platform::MarkupError& error) {
        EXPECT_EQ(error.file(), "fixture.xaml");
        EXPECT_EQ(error.line(), refusal.line);
        EXPECT_EQ(error.column(), refusal.column);
        // The position is checked twice, in the error's fields and in the file:line:column prefix
        // of its message, so that the two cannot drift apart.
        std::string prefix =
            "fixture.xaml:" + std::to_string(refusal.line) + ":" + std::to_string(refusal.column) + ": ";
        EXPECT_THAT(error.what(), testing::StartsWith(prefix));
        EXPECT_THAT(error.what(), testing::HasSubstr(refusal.message));
    }
}

// Rows about an element expect the position of its "<", rows about an attribute that of its name:
// in "  <Slider Maximum=" the name starts at column 11, even when the value is what is wrong.
// Syntax errors point inside the tag instead, such as column 5 for the name in "  </Labl>". An
// inverted range is reported at whichever bound is written first, here Maximum. The oversized text
// has an attribute value of MaxInputSize characters, so the markup around it takes the total past
// the limit, and the error is placed at 1:1.
INSTANTIATE_TEST_SUITE_P(
    Markup, Refusals,
    testing::Values(
        Refusal{"unknown element", page("  <Labl />"), 2, 3, "unknown element <Labl>"},
        Refusal{"element of another namespace", page("  <x:Label />"), 2, 3, "unknown element <x:Label>"},
        Refusal{"undeclared prefix", page("  <y:Label />"), 2, 3, "the prefix \"y\" is not declared"},
        Refusal{"no namespace", "<ContentPage/>", 1, 1, "(elements are in urn:tavrelios:forms)"},
        // Found by fuzzing: ":Spacing" was taken for "Spacing", then looked up as itself.
        Refusal{"attribute of an empty prefix", page("  <StackLayout :Spacing=\"8\" />"), 2, 16,
                "\":Spacing\" is not a name or prefix:name"},
        Refusal{"attribute of an empty name", page("  <Label x:=\"a\" />"), 2, 10,
                "\"x:\" is not a name or prefix:name"},
        Refusal{"element of an empty prefix", page("  <:Label />"), 2, 3,
                "\":Label\" is not a name or prefix:name"},
        Refusal{"element of two prefixes", page("  <x:y:Label />"), 2, 3,
                "\"x:y:Label\" is not a name or prefix:name"},
        Refusal{"unknown attribute", page("  <Label Txt=\"a\" />"), 2, 10,
                "<Label> has no attribute \"Txt\""},
        Refusal{"unknown markup attribute", page("  <Label x:Key=\"a\" />"), 2, 10,
                "<Label> has no attribute \"x:Key\""},
        Refusal{"unknown handler", page("  <Button Text=\"b\"\n          Clicked=\"OnTap\" />"), 3, 11,
                "no handler named \"OnTap\""},
        Refusal{"handler of other arguments", page("  <Button Clicked=\"OnValueChanged\" />"), 2, 11,
                "the handler \"OnValueChanged\" takes (Platform::Ptr<Platform::Object>, "
                "Forms::ValueChangedEventArgs) but Button.Clicked gives (Platform::Ptr<Platform::Object>, "
                "Forms::EventArgs)"},
        Refusal{"handler of one argument", page("  <Button Clicked=\"OnOneArgument\" />"), 2, 11,
                "takes (Platform::Ptr<Platform::Object>)"},
        Refusal{"handler of mutable arguments", page("  <Button Clicked=\"OnMutableArguments\" />"), 2, 11,
                "the handler \"OnMutableArguments\" takes"},
        Refusal{"handler of a raw sender", page("  <Button Clicked=\"OnRawSender\" />"), 2, 11,
                "takes (Platform::Object*, Forms::EventArgs)"},
        Refusal{"bad number", page("  <Slider Maximum=\"1,5\" />"), 2, 11, "bad value for Slider.Maximum"},
        // A bound is set with the other one's value at hand: a fault in that other one is its own.
        Refusal{"bad maximum beside a good minimum",
                page("  <Slider Minimum=\"0\" Maximum=\"1,5\" Value=\"0\" />"), 2, 23,
                "bad value for Slider.Maximum: \"1,5\" is not a number"},
        Refusal{"bad minimum beside a good maximum", page("  <Slider Maximum=\"1\" Minimum=\"1,5\" />"), 2,
                23, "bad value for Slider.Minimum: \"1,5\" is not a number"},
        Refusal{"bad boolean", page("  <Label IsVisible=\"yes\" />"), 2, 10, "\"yes\" is not true or false"},
        Refusal{"bad thickness", page("  <StackLayout Padding=\"1,2,3\" />"), 2, 16, "is not a thickness"},
        Refusal{"bad enumeration", page("  <StackLayout Orientation=\"Diagonal\" />"), 2, 16,
                "is not an orientation"},
        Refusal{"inverted range", page("  <Slider Maximum=\"2\" Minimum=\"5\" />"), 2, 11,
                "Minimum 5 is above Maximum 2"},
        Refusal{"duplicate name",
                page("  <StackLayout>\n    <Label x:Name=\"a\" />\n    <Label\n      x:Name=\"a\" />\n  "
                     "</StackLayout>"),
                5, 7, "duplicate name \"a\" (first given at line 3)"},
        Refusal{"attribute given twice", page("  <Label Text=\"a\" Text=\"b\" />"), 2, 19,
                "the attribute \"Text\" is given twice"},
        // Each attribute was compared with all before it, so that 60000 of them (within the size
        // cap) took minutes in the markup fuzz target.
        Refusal{"attribute given twice among many", manyDeclarations(60000), 60002, 2,
                "the attribute \"xmlns:p0\" is given twice"},
        Refusal{"empty name", page("  <Label x:Name=\"\" />"), 2, 10, "x:Name is empty"},
        Refusal{"second child of a page", page("  <Label />\n  <Label />"), 3, 3, "holds one child element"},
        Refusal{"child of a label", page("  <Label><Label /></Label>"), 2, 10,
                "<Label> holds no child elements"},
        Refusal{"text in a label", page("  <Label>hi</Label>"), 2, 10, "<Label> holds no text"},
        Refusal{"page inside the tree", page("  <ContentPage />"), 2, 3,
                "<ContentPage> can only be the root"},
        Refusal{"class on an inner element", page("  <Label x:Class=\"A.B\" />"), 2, 10,
                "x:Class belongs on the root element only"},
        Refusal{
            "class of another page",
            "<ContentPage xmlns=\"urn:tavrelios:forms\" xmlns:x=\"urn:tavrelios:markup\" x:Class=\"A.B\" />",
            1, 73, "x:Class \"A.B\" is not the page class FormsTests::(anonymous namespace)::FixturePage"},
        Refusal{"root of another kind", "<StackLayout xmlns=\"urn:tavrelios:forms\" />", 1, 1,
                "the root <StackLayout> does not fit the page"},
        Refusal{"mismatched end tag", page("  <Label>\n  </Labl>"), 3, 5,
                "malformed XML: Start-end tags mismatch"},
        Refusal{"unclosed attribute", page("  <Label Text=\"a />"), 2, 16, "malformed XML"},
        Refusal{"empty document", "", 1, 1, "malformed XML: No document element found"},
        Refusal{"nesting too deep", nested(65), 65, 1, "elements nested deeper than 64 levels"},
        // Parsed without recursion, so depth far beyond the cap costs no stack.
        Refusal{"nesting far too deep", nested(30000), 65, 1, "elements nested deeper than 64 levels"},
        Refusal{"too many elements", manyLabels(9999), 10001, 1, "more than 10000 elements"},
        Refusal{"too large",
                page("  <Label Text=\"" + std::string(Forms::XamlLoader::MaxInputSize, 'a') + "\" />"), 1, 1,
                "bytes; at most 1048576 are read"}),
    [](const testing::TestParamInfo<Refusal>& info) {
        // GoogleTest accepts letters, digits and underscores in a parameter name, so other
        // characters become "_": "no namespace" turns into no_namespace. The names must also be
        // unique, so two labels may not differ in punctuation alone.
        std::string name;
        for (const char* c = info.param.what; *c; ++c) {
            // The cast is needed because isalnum is undefined for a negative char.
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        }
        return name;
    });

TEST(XamlLoader, AFailedLoadGivesThePageNoElementAndNoName)
{
    FixturePage target;
    // The named label comes before the unknown element, so a loader that attached its results as
    // it went would already have left something on the page when it throws.
    auto text = page("  <StackLayout>\n    <Label x:Name=\"a\" />\n    <Labl />\n  </StackLayout>");
    auto document = fixture(text);
    EXPECT_THROW(Forms::XamlLoader::Load(target, document), Platform::MarkupError);
    EXPECT_FALSE(target.Content());
    // Either outcome is accepted: no name scope on the page, or one that does not hold "a".
    auto scope = target.FindNameScope();
    EXPECT_FALSE(scope && scope->Contains("a"));
}

// The counterpart of the refusals one step further on: 64 levels pass where 65 do not, and 9998
// labels with the StackLayout and the root make exactly 10000 elements, where 9999 labels are too
// many.
TEST(XamlLoader, AcceptsTheLimitsThemselves)
{
    FixturePage deep;
    auto deepText = nested(64);
    auto deepDocument = fixture(deepText);
    EXPECT_NO_THROW(Forms::XamlLoader::Load(deep, deepDocument));
    FixturePage wide;
    auto wideText = manyLabels(9998);
    auto wideDocument = fixture(wideText);
    EXPECT_NO_THROW(Forms::XamlLoader::Load(wide, wideDocument));
}

TEST(XamlLoader, AcceptsTheRangeInEitherOrder)
{
    // The second form gives Value before either bound and Maximum before Minimum. Reading 5, 10
    // and 7 from both shows that the written order does not change the result.
    for (const char* slider : {"<Slider Minimum=\"5\" Maximum=\"10\" Value=\"7\" />",
                               "<Slider Value=\"7\" Maximum=\"10\" Minimum=\"5\" />"}) {
        FixturePage target;
        auto text = page(slider);
        auto document = fixture(text);
        Forms::XamlLoader::Load(target, document);
        // The cast to a reference throws std::bad_cast if the content is another kind of element,
        // which fails the test at once.
        auto& loaded = dynamic_cast<Forms::Slider&>(*target.Content());
        EXPECT_EQ(loaded.Minimum(), 5) << slider;
        EXPECT_EQ(loaded.Maximum(), 10) << slider;
        EXPECT_EQ(loaded.Value(), 7) << slider;
    }
}

// The text has no x:Class, so the page class that does not match is the one fixture() gave the
// document, FixturePage.
TEST(XamlLoader, RefusesMarkupOfAnotherPageClass)
{
    OtherPage target;
    auto text = page("");
    auto document = fixture(text);
    EXPECT_THROW(Forms::XamlLoader::Load(target, document), Platform::MarkupError);
}

TEST(LoadFromXaml, RefusesATypeWithoutMarkupNamingIt)
{
    OtherPage target;
    // Caught by hand instead of with EXPECT_THROW because the message must be checked too: it has
    // to give the full name of the type, namespaces included.
    try {
        Forms::LoadFromXaml(&target, typeid(OtherPage));
        FAIL() << "loaded";
    } catch (const Platform::MarkupError& error) {
        EXPECT_THAT(error.what(),
                    testing::HasSubstr("no markup belongs to FormsTests::(anonymous namespace)::OtherPage"));
    }
}

TEST(LoadFromXaml, RefusesAMissingView)
{
    // The cast gives the null pointer a page type. OtherPage has no markup either, so
    // NullReferenceError rather than MarkupError shows that the missing view is noticed first.
    EXPECT_THROW(Forms::LoadFromXaml(static_cast<OtherPage*>(nullptr), typeid(OtherPage)),
                 Platform::NullReferenceError);
}

} // namespace
} // namespace FormsTests
