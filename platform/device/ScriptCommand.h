#pragma once

#include "device/KeyPress.h"
#include "device/Rotation.h"
#include "device/ViewReference.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Device {

struct ScriptVerb;

// One parsed line of an automation script.
struct ScriptCommand
{
    // The form of the command, a row of the language's table.
    const ScriptVerb* verb = nullptr;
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
