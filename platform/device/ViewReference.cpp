/*
 * Names views for scripts from one table, which settles both the kinds that are counted and what
 * each is called.
 */
#include "device/ViewReference.h"

#include <utility>

namespace Device {

namespace {

constexpr std::pair<ViewKind, const char*> countedKinds[] = {
    {ViewKind::Label, "label"},
    {ViewKind::Entry, "entry"},
    {ViewKind::Slider, "slider"},
    {ViewKind::Button, "button"},
};

} // namespace

std::string ViewReference::name() const
{
    return kindName(kind) + "[" + std::to_string(index) + "]";
}

bool ViewReference::isCounted(ViewKind kind)
{
    for (const auto& [counted, name] : countedKinds) {
        if (counted == kind) {
            return true;
        }
    }
    return false;
}

std::string ViewReference::kindName(ViewKind kind)
{
    for (const auto& [counted, name] : countedKinds) {
        if (counted == kind) {
            return name;
        }
    }
    // Reached for kinds missing from the table, so a default-made reference is named "view[0]".
    return "view";
}

} // namespace Device
