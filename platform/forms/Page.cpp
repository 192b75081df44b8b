/*
 * Implements a page's padding and its alerts. A shown page hands the alert to its window, and the
 * task completes on dismissal or fails when the alert is destroyed undismissed. A page without a
 * window only stores a pending task source, which its destructor abandons.
 */
#include "forms/Page.h"

#include "core/InvalidOperationError.h"
#include "core/MissingArgumentError.h"
#include "forms/ValueConverter.h"
#include "uikit/UIAlertController.h"
#include "uikit/UIViewController.h"
#include "uikit/UIWindow.h"

#include <memory>

namespace Forms {

constinit const Property<Page, Thickness> Page::PaddingProperty{
    "Padding", {}, ValueConverter::ToThickness, &Page::SetPadding};

const PropertyList& Page::PropertyDescriptors()
{
    static const PropertyList list = WithProperties(VisualElement::PropertyDescriptors(), {&PaddingProperty});
    return list;
}

namespace {

// Completes the alert's task once; if the alert is gone before that, the task fails rather than
// leaving its continuation waiting for ever.
class AlertOutcome
{
public:
    explicit AlertOutcome(std::string title) : title_(std::move(title)) {}
    AlertOutcome(const AlertOutcome&) = delete;
    AlertOutcome& operator=(const AlertOutcome&) = delete;
    // Runs when the last shared_ptr to the outcome goes; once DisplayAlert has returned, only the
    // cancel action still holds the outcome.
    ~AlertOutcome()
    {
        if (!done_) {
            completion_.setError(std::make_exception_ptr(Platform::InvalidOperationError(
                "the alert \"" + title_ + "\" went away without being dismissed")));
        }
    }

    Platform::Task task() const { return completion_.task(); }
    void dismissed()
    {
        // Set before completing, so the destructor does not fail a task that already has its
        // result.
        done_ = true;
        completion_.setResult();
    }

private:
    Platform::TaskCompletionSource completion_;
    std::string title_;
    bool done_ = false;
};

} // namespace

Page::~Page()
{
    for (auto& alert : unshownAlerts_) {
        alert.abandon();
    }
}

void Page::SetPadding(Thickness padding)
{
    SetMeasuredProperty(padding_, padding, PaddingProperty);
}

Platform::Task Page::DisplayAlert(std::optional<std::string> title, std::optional<std::string> message,
                                  std::optional<std::string> cancel)
{
    if (!cancel || cancel->empty()) {
        throw Platform::MissingArgumentError("Page::DisplayAlert: the cancel text is missing or empty");
    }
    UIKit::UIWindow* window = DisplayingWindow();
    if (window == nullptr) {
        // The source stays in the page, so the task remains pending as long as the page lives.
        return unshownAlerts_.emplace_back().task();
    }
    auto outcome = std::make_shared<AlertOutcome>(title.value_or(""));
    auto alert = std::make_unique<UIKit::UIAlertController>(title.value_or(""), message.value_or(""));
    alert->setCancelAction(*cancel, [outcome] { outcome->dismissed(); });
    Platform::Task task = outcome->task();
    window->presentAlert(std::move(alert));
    return task;
}

UIKit::UIWindow* Page::DisplayingWindow() const
{
    // Asking a UIViewController for a view that is not loaded would load it; the test keeps this
    // query free of that side effect.
    if (controller_ == nullptr || !controller_->isViewLoaded()) {
        return nullptr;
    }
    return controller_->view().window();
}

} // namespace Forms
