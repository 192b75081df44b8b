#pragma once

#include "device/Display.h"
#include "device/Person.h"
#include "device/Scene.h"
#include "device/ScriptCommand.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace Device {

class ScriptLine;

// A command that did not do what the script asked; the runner adds FILE:LINE.
struct ScriptFailure
{
    std::string what;
};

// What a command acts on as it runs.
struct ScriptStage
{
    using Output = std::function<bool(std::string_view text)>;

    Scene& scene;
    Display& display;
    Person& person;
    // Where dump writes: true once all of the text is written, else false with errno saying why.
    const Output& output;
};

// One form of a script command: how it is written, read and run. Every command of the language is
// a row of the table that the script's reader and its runner both read, so adding one is a row.
struct ScriptVerb
{
    // The command's first word; a failure of the command starts with it ("tap: ...").
    std::string_view name;
    // The word that picks this form among those of the same name (a view's kind picks it by its
    // prefix, "entry" for entry[N]); empty for a name's only form, or the form taken when no
    // other is picked.
    std::string_view selector;
    // The arguments as a usage line writes them, the selector first.
    std::string_view arguments;
    // An expectation: it may end in `within SECONDS`, and its perform is its check, run again
    // until it holds or the time is up.
    bool waits = false;
    // It gives input to a view, which only an active app takes.
    bool actsOnView = false;
    // Reads the arguments into the command, raising ScriptLineError.
    void (*parse)(ScriptLine& line, ScriptCommand& command);
    // Does it, raising ScriptFailure; none for quit, whose end the runner makes itself (ending
    // may destroy the runner).
    void (*perform)(ScriptStage& stage, const ScriptCommand& command);

    // "tap entry[N] [at OFFSET]".
    std::string usage() const;

    static std::span<const ScriptVerb> all();
    // The command a line says; raises ScriptLineError when it says none.
    static ScriptCommand read(ScriptLine& line);
};

} // namespace Device
