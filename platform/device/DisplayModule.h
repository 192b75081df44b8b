#pragma once

#include "device/Display.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Device {

// What a display module exports as `tavrel_display_module`: the window and terminal displays
// live in modules of their own, loaded only when chosen, so that a headless launch does not pay for
// loading their libraries.
struct DisplayModuleEntry
{
    // Both raise LaunchArgumentError when the display is there but cannot open.
    std::unique_ptr<Display> (*open)();
    // The display when it is reachable (the default choice's question), nullptr otherwise.
    std::unique_ptr<Display> (*openIfReachable)();
};

// A display module found in the module folder beside the program, loaded once and kept for the
// whole run.
class DisplayModule
{
public:
    // The module of the display with this name ("window", "terminal"); nullptr when its file (path)
    // is not there. A module that is there but does not load raises LaunchArgumentError saying why.
    static const DisplayModuleEntry* find(const std::string& name);
    // The file the module of this display ("window", "terminal") or of the accessibility bridge
    // ("accessibility") is looked for in.
    static std::filesystem::path path(const std::string& name);
    // Why that module cannot be had: its file is not there, and the Debian package that brings it.
    static std::string missing(const std::string& name);
    // What the module in `file` exports under `symbol`, the module loaded for good; nullptr when
    // the file is not there. A module that does not load, or lacks the symbol, raises
    // LaunchArgumentError naming it as `what`.
    static void* load(const std::filesystem::path& file, const char* symbol, const std::string& what);
    // Where the modules are looked for: a folder beside the running program's own file, so that the
    // build tree and an installed tree under any prefix each find their own.
    static std::filesystem::path folder();
};

} // namespace Device
