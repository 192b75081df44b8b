/*
 * Checks the lifetime rules of Forms::Application through a subclass that records its hooks. An
 * application needs Forms::Init first, is current while it lives and owns its main page.
 * Initialisation and the current application are process-wide, so cases that need an app call Init
 * themselves and keep the app local, which frees the slot for the next case.
 */
#include "forms/Application.h"
#include "core/InvalidOperationError.h"
#include "core/MissingArgumentError.h"
#include "forms/ContentPage.h"
#include "forms/Forms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace FormsTests {
namespace {

class RecordingApp : public Forms::Application
{
public:
    std::vector<std::string> calls;

protected:
    void OnResume() override { calls.emplace_back("resume"); }
    void OnSleep() override { calls.emplace_back("sleep"); }
    void OnStart() override { calls.emplace_back("start"); }
};

// Init cannot be undone, so this case means something only in a process of its own (as ctest runs it).
TEST(Application, RefusesToBeCreatedBeforeInit)
{
    if (Forms::IsInitialized()) {
        GTEST_SKIP() << "Forms::Init already ran in this process";
    }
    EXPECT_THROW(RecordingApp(), Platform::InvalidOperationError);
    // The refused constructor must not leave itself behind as current.
    EXPECT_FALSE(Forms::Application::Current());
}

TEST(Application, InitRunsOnce)
{
    Forms::Init();
    Forms::Init();
    EXPECT_TRUE(Forms::IsInitialized());
}

TEST(Application, IsCurrentUntilDestroyedAndRefusesASecondOne)
{
    Forms::Init();
    {
        RecordingApp app;
        EXPECT_EQ(Forms::Application::Current().get(), &app);
        // A refused second application must neither replace nor clear the first one's
        // registration.
        EXPECT_THROW(RecordingApp(), Platform::InvalidOperationError);
        EXPECT_EQ(Forms::Application::Current().get(), &app);
    }
    EXPECT_FALSE(Forms::Application::Current());
    RecordingApp next;
    EXPECT_EQ(Forms::Application::Current().get(), &next);
}

TEST(Application, OwnsItsMainPageAsAChild)
{
    Forms::Init();
    RecordingApp app;
    EXPECT_FALSE(app.MainPage());
    auto page = std::make_unique<Forms::ContentPage>();
    // Taken before the move, which empties page; the pointer stays good because app then owns the
    // page.
    auto* raw = page.get();
    app.SetMainPage(std::move(page));
    EXPECT_EQ(app.MainPage().get(), raw);
    EXPECT_EQ(raw->Parent().get(), &app);
    // Null is refused without giving up the page already set.
    EXPECT_THROW(app.SetMainPage(nullptr), Platform::MissingArgumentError);
    EXPECT_EQ(app.MainPage().get(), raw);
}

TEST(Application, ForwardsLifecycleToItsHooks)
{
    Forms::Init();
    RecordingApp app;
    app.SendStart();
    app.SendSleep();
    app.SendResume();
    EXPECT_EQ(app.calls, (std::vector<std::string>{"start", "sleep", "resume"}));
}

} // namespace
} // namespace FormsTests
