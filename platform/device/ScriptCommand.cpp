/*
 * Names a view as scripts write it, such as slider[2]; ScriptLine::view() builds the prefix it
 * expects from the same kindName(), so both forms agree.
 */
#include "device/ScriptCommand.h"

namespace Device {

std::string ViewReference::name() const { return kindName(kind) + "[" + std::to_string(index) + "]"; }

std::string ViewReference::kindName(ViewKind kind)
{
    switch (kind) {
    case ViewKind::Label:
        return "label";
    case ViewKind::Entry:
        return "entry";
    case ViewKind::Slider:
        return "slider";
    case ViewKind::Button:
        return "button";
    case ViewKind::Other:
        break;
    }
    return "view";
}

} // namespace Device
