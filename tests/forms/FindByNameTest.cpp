/*
 * Checks lookup by name from an element, upwards through its parents to the nearest name scope.
 * The outcomes are kept apart: a match gives the element, an unknown name gives an empty pointer,
 * and a wrong class, a missing scope or a null start throws. Most cases start from Tree, whose
 * root holds the scope and owns the registered label.
 */
#include "forms/FindByName.h"
#include "core/CastError.h"
#include "core/InvalidOperationError.h"
#include "core/NullReferenceError.h"
#include "forms/Entry.h"
#include "forms/Label.h"
#include "forms/StackLayout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace FormsTests {
namespace {

struct Tree
{
    Tree()
    {
        auto owned = std::make_unique<Forms::Label>();
        label = owned.get();
        root.Add(std::move(owned));
        // Only root gets a scope, so a lookup that starts at the label has to climb to find it.
        root.OwnNameScope().Register("readout", *label);
    }

    Forms::StackLayout root;
    Forms::Label* label;
};

TEST(FindByName, FindsTheElementFromTheScopeOwnerOrBelowIt)
{
    Tree tree;
    EXPECT_EQ(Forms::FindByName<Forms::Label>(&tree.root, "readout").get(), tree.label);
    EXPECT_EQ(Forms::FindByName<Forms::Label>(tree.label, "readout").get(), tree.label);
    // A base class of the element's is fine.
    EXPECT_EQ(Forms::FindByName<Forms::VisualElement>(&tree.root, "readout").get(), tree.label);
}

TEST(FindByName, AnAbsentNameIsMissing)
{
    Tree tree;
    // Differs from the registered name only in the case of its first letter, so this also shows
    // that names are case-sensitive.
    EXPECT_FALSE(Forms::FindByName<Forms::Label>(&tree.root, "Readout"));
}

TEST(FindByName, AnElementOfAnotherClassIsACastErrorNamingBothAndTheName)
{
    Tree tree;
    try {
        Forms::FindByName<Forms::Entry>(&tree.root, "readout");
        FAIL() << "found";
    } catch (const Platform::CastError& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("\"readout\""));
        EXPECT_THAT(error.what(), testing::HasSubstr("is a Forms::Label, not a Forms::Entry"));
    }
}

TEST(FindByName, NoScopeUpTheParentsIsAnInvalidOperation)
{
    Forms::StackLayout root;
    auto owned = std::make_unique<Forms::Label>();
    auto* label = owned.get();
    root.Add(std::move(owned));
    // OwnNameScope was not called on this root, so the lookup throws instead of reporting an
    // absent name.
    EXPECT_THROW(Forms::FindByName<Forms::Label>(label, "readout"), Platform::InvalidOperationError);
    EXPECT_THROW(Forms::FindByName<Forms::Label>(nullptr, "readout"), Platform::NullReferenceError);
}

TEST(NameScope, RefusesANameTwice)
{
    Tree tree;
    Forms::Label other;
    EXPECT_THROW(tree.root.OwnNameScope().Register("readout", other), Platform::InvalidOperationError);
}

} // namespace
} // namespace FormsTests
