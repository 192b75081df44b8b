#pragma once

#include "device/KeyPress.h"
#include "device/Rotation.h"
#include "device/ViewReference.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Device {

// One parsed line of an automation script.
struct ScriptCommand
{
    enum class Verb
    {
        Tap,             // tap button[N], tap entry[N], tap entry[N] at OFFSET
        Slide,           // slide slider[N] VALUE
        Type,            // type entry[N] "TEXT"
        Key,             // key NAME
        Dismiss,         // dismiss
        Resign,          // resign
        Background,      // background
        Foreground,      // foreground
        Activate,        // activate
        Rotate,          // rotate left|right
        ExpectText,      // expect label[N] "TEXT", expect entry[N] "TEXT"
        ExpectAlert,     // expect alert "TITLE" "MESSAGE" "CANCEL"
        ExpectNoAlert,   // expect no-alert
        ExpectSelection, // expect selection entry[N] "TEXT"
        ExpectClipboard, // expect clipboard "TEXT"
        ExpectFocus,     // expect focus entry[N]|slider[N]|button[N]|alert|none
        Dump,            // dump
        Screenshot,      // screenshot FILE.png
        Quit,            // quit
    };

    Verb verb = Verb::Quit;
    // 1-based line in the script, for error reports.
    std::size_t line = 0;
    // The view that tap, slide, type and expect-text name.
    ViewReference view;
    // slide's VALUE.
    double value = 0;
    // tap's OFFSET: the entry's character before which the touch puts the caret.
    std::optional<std::size_t> offset;
    // key's NAME.
    KeyPress key;
    // rotate's direction.
    Rotation rotation = Rotation::Left;
    // An expectation's `within SECONDS`: it is checked again until it holds or this time is up.
    std::optional<double> within;
    // type's, expect-text's, expect-selection's and expect-clipboard's TEXT; expect-alert's TITLE, MESSAGE
    // and CANCEL; screenshot's FILE; expect-focus's view name, "alert" or "none".
    std::vector<std::string> strings;
};

} // namespace Device
