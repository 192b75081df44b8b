#pragma once

#include "device/ExposedView.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Device {

// A view as a script names it: kind and index in depth-first order, e.g. label[0].
struct ViewReference
{
    ViewKind kind = ViewKind::Other;
    std::size_t index = 0;

    // "label[0]".
    std::string name() const;
    // "label", "entry", "slider", "button"; "view" for the kinds that are not counted.
    static std::string kindName(ViewKind kind);
};

// One parsed line of an automation script.
struct ScriptCommand
{
    enum class Verb
    {
        Tap,             // tap button[N], tap entry[N], tap entry[N] at OFFSET
        Slide,           // slide slider[N] VALUE
        Type,            // type entry[N] "TEXT"
        Dismiss,         // dismiss
        Resign,          // resign
        Background,      // background
        Foreground,      // foreground
        Activate,        // activate
        ExpectText,      // expect label[N] "TEXT", expect entry[N] "TEXT"
        ExpectAlert,     // expect alert "TITLE" "MESSAGE" "CANCEL"
        ExpectNoAlert,   // expect no-alert
        ExpectSelection, // expect selection entry[N] "TEXT"
        ExpectClipboard, // expect clipboard "TEXT"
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
    // An expectation's `within SECONDS`: it is checked again until it holds or this time is up.
    std::optional<double> within;
    // type's, expect-text's, expect-selection's and expect-clipboard's TEXT; expect-alert's TITLE, MESSAGE
    // and CANCEL; screenshot's FILE.
    std::vector<std::string> strings;
};

} // namespace Device
