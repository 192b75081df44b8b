/*
 * Refuses a screenshot by throwing, whatever the path, before touching any file.
 */
#include "device/HeadlessDisplay.h"

#include "core/InvalidOperationError.h"

namespace Device {

void HeadlessDisplay::screenshot(const std::string&)
{
    throw Platform::InvalidOperationError("the headless display has no pixels");
}

} // namespace Device
