/*
 * Checks that using an empty Ptr throws instead of reading through null, and that cast goes by the
 * object's runtime class, down to the exact error texts.
 */
#include "core/Ptr.h"
#include "core/Object.h"

#include <gtest/gtest.h>

namespace PtrTest {

class Control : public Platform::Object
{
public:
    int value = 7;
};
class Button : public Control
{
};
class Slider : public Control
{
};

} // namespace PtrTest

using namespace PtrTest;
using Platform::Ptr;

TEST(Ptr, UsingAMissingObjectRaisesTheNullReferenceErrorNamingItsClass)
{
    Ptr<Control> missing;
    EXPECT_FALSE(missing);
    try {
        (void)missing->value;
        FAIL() << "no error";
    } catch (const Platform::NullReferenceError& e) {
        EXPECT_STREQ(e.what(), "a missing PtrTest::Control was used");
    }
    EXPECT_THROW((void)*missing, Platform::NullReferenceError);

    Control control;
    // The object lives on the stack, so a Ptr must not delete what it points to.
    Ptr<Control> present(&control);
    EXPECT_EQ(present->value, 7);
}

TEST(Ptr, CastTestsTheClass)
{
    Button button;
    Slider slider;

    EXPECT_EQ(Platform::cast<Button>(Ptr<Platform::Object>(&button)).get(), &button);
    EXPECT_EQ(Platform::cast<Control>(Ptr<Platform::Object>(&button)).get(), &button) << "a kind of Control";
    // An empty Ptr casts to an empty one; only an object of the wrong class throws.
    EXPECT_FALSE(Platform::cast<Button>(Ptr<Platform::Object>())) << "missing stays missing";

    try {
        Platform::cast<Button>(Ptr<Platform::Object>(&slider));
        FAIL() << "no error";
    } catch (const Platform::CastError& e) {
        // The pointer's static type is Object, so the name Slider must come from the object
        // itself.
        EXPECT_STREQ(e.what(), "cannot convert PtrTest::Slider to PtrTest::Button");
    }
}
