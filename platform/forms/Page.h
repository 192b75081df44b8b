#pragma once

#include "core/Task.h"
#include "forms/Thickness.h"
#include "forms/VisualElement.h"

#include <optional>
#include <string>
#include <vector>

namespace UIKit {
class UIViewController;
class UIWindow;
} // namespace UIKit

namespace Forms {

// One screen of an application.
class Page : public VisualElement
{
public:
    Page() = default;
    // Continuations still waiting for alerts that this page could never show go with it.
    ~Page() override;

    static const Property<Page, Thickness> PaddingProperty;
    static const PropertyList& PropertyDescriptors();

    Thickness Padding() const { return padding_; }
    void SetPadding(Thickness padding);

    // Presents a modal alert with one button captioned `cancel`; the task completes on the main
    // thread when that button is tapped. A missing or empty cancel text: the missing-argument error.
    // A page that is not shown presents nothing, and its task never completes. An alert that goes
    // away without being dismissed (its window closed) fails the task with the invalid-operation error.
    Platform::Task DisplayAlert(std::optional<std::string> title, std::optional<std::string> message,
                                std::optional<std::string> cancel);

    // The window this page is shown in, if any.
    UIKit::UIWindow* DisplayingWindow() const;
    // Set by the view controller that shows the page; nullptr when it goes.
    void SetNativeController(UIKit::UIViewController* controller) { controller_ = controller; }

private:
    Thickness padding_ = PaddingProperty.Default();
    UIKit::UIViewController* controller_ = nullptr;
    std::vector<Platform::TaskCompletionSource> unshownAlerts_;
};

} // namespace Forms
