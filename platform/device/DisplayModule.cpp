#include "device/DisplayModule.h"

#include "device/LaunchArgumentError.h"

#include <algorithm>
#include <dlfcn.h>
#include <filesystem>
#include <iterator>
#include <map>
#include <mutex>

namespace Device {

namespace {

// Each module's file in the module folder and the package that installs it: the terminal display
// comes with the program, the window display and its accessibility bridge with the window's
// package, which brings the graphics stack they link.
struct ModuleFile
{
    const char* name;
    const char* file;
    const char* package;
};

constexpr ModuleFile moduleFiles[] = {
    {"window", "libTavrelWindowDisplay.so", TAVREL_WINDOW_PACKAGE},
    {"terminal", "libTavrelTerminalDisplay.so", TAVREL_PACKAGE},
    {"accessibility", "libTavrelAccessibility.so", TAVREL_WINDOW_PACKAGE},
};

const ModuleFile& moduleFile(const std::string& name)
{
    const auto* found = std::find_if(std::begin(moduleFiles), std::end(moduleFiles),
                                     [&](const ModuleFile& module) { return module.name == name; });
    if (found == std::end(moduleFiles)) {
        throw LaunchArgumentError("no module is named \"" + name + "\"");
    }
    return *found;
}

} // namespace

const DisplayModuleEntry* DisplayModule::find(const std::string& name)
{
    static std::mutex mutex;
    static std::map<std::string, const DisplayModuleEntry*> loaded;
    std::lock_guard lock(mutex);
    if (auto found = loaded.find(name); found != loaded.end()) {
        return found->second;
    }
    auto get = reinterpret_cast<const DisplayModuleEntry* (*)()>(
        load(path(name), "tavrel_display_module", "the " + name + " display's module"));
    const DisplayModuleEntry* entry = get != nullptr ? get() : nullptr;
    loaded.emplace(name, entry);
    return entry;
}

void* DisplayModule::load(const std::filesystem::path& file, const char* symbol, const std::string& what)
{
    if (!std::filesystem::exists(file)) {
        return nullptr;
    }
    void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        throw LaunchArgumentError(what + " did not load: " + dlerror());
    }
    void* entry = dlsym(module, symbol);
    if (entry == nullptr) {
        throw LaunchArgumentError(file.string() + " is not " + what + ": it has no " + symbol);
    }
    return entry;
}

std::filesystem::path DisplayModule::path(const std::string& name)
{
    return folder() / moduleFile(name).file;
}

std::string DisplayModule::missing(const std::string& name)
{
    return path(name).string() + " is not there: the package " + moduleFile(name).package + " installs it";
}

std::filesystem::path DisplayModule::folder()
{
    // The program's own file as the kernel knows it (links resolved), never the current folder or
    // the environment, so nothing outside the installed tree decides what code the program loads.
    std::error_code error;
    auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        throw LaunchArgumentError("cannot find the display modules: /proc/self/exe does not say where the "
                                  "program is (" +
                                  error.message() + ")");
    }
    return program.parent_path() / TAVREL_DISPLAY_MODULE_FOLDER;
}

} // namespace Device
