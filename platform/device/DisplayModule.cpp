#include "device/DisplayModule.h"

#include "device/LaunchArgumentError.h"

#include <cctype>
#include <dlfcn.h>
#include <filesystem>
#include <map>
#include <mutex>

namespace Device {

const DisplayModuleEntry* DisplayModule::find(const std::string& name)
{
    static std::mutex mutex;
    static std::map<std::string, const DisplayModuleEntry*> loaded;
    std::lock_guard lock(mutex);
    if (auto found = loaded.find(name); found != loaded.end()) {
        return found->second;
    }
    // The folder is fixed at build time, never taken from the environment, so nothing outside the
    // build decides what code the program loads.
    auto path = std::filesystem::path(folder()) /
                ("libTavrel" + std::string(1, char(std::toupper(name[0]))) + name.substr(1) + "Display.so");
    const DisplayModuleEntry* entry = nullptr;
    if (std::filesystem::exists(path)) {
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            throw LaunchArgumentError("the " + name + " display's module did not load: " + dlerror());
        }
        auto get = reinterpret_cast<const DisplayModuleEntry* (*)()>(dlsym(module, "tavrel_display_module"));
        if (get == nullptr) {
            throw LaunchArgumentError(path.string() +
                                      " is not a display module: it has no tavrel_display_module");
        }
        entry = get();
    }
    loaded.emplace(name, entry);
    return entry;
}

std::string DisplayModule::folder()
{
    return TAVREL_DISPLAY_MODULE_DIR;
}

} // namespace Device
