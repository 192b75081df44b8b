#pragma once

#include "support/RecordingScene.h"

namespace TestSupport {

// A page like the app's on the recording scene: a label that shows the slider's value, an entry,
// the slider and a button whose tap shows an alert. Frames: label (20,80 335x30), entry
// (20,140 335x40), slider (20,220 335x30), button (20,290 335x44).
struct SamplePage
{
    explicit SamplePage(RecordingScene& scene);

    TestView& label;
    TestView& entry;
    TestView& slider;
    TestView& button;
};

} // namespace TestSupport
