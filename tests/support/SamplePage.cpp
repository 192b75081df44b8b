/*
 * Builds a small page on a recording scene and wires its slider to the label and its button to an
 * alert.
 */
#include "support/SamplePage.h"

#include <cstdio>

namespace TestSupport {

using Device::ViewKind;

SamplePage::SamplePage(RecordingScene& scene)
    : label(scene.root().add(view(ViewKind::Label, {{20, 80}, {335, 30}}, "Value 0.00"))),
      entry(scene.root().add(view(ViewKind::Entry, {{20, 140}, {335, 40}}))),
      slider(scene.root().add(view(ViewKind::Slider, {{20, 220}, {335, 30}}))),
      button(scene.root().add(view(ViewKind::Button, {{20, 290}, {335, 44}}, "Show alert")))
{
    entry.placeholder_ = "First";
    // The captures refer to the views themselves, which the scene owns, so the callback does not
    // depend on the SamplePage staying alive.
    slider.onValueChanged = [&label = label, &slider = slider] {
        char text[32];
        std::snprintf(text, sizeof text, "Value %.2f", slider.value_);
        label.text_ = text;
    };
    button.onTap = [&scene] { scene.addAlert("Alert", "You tapped Show alert.", "OK"); };
}

} // namespace TestSupport
