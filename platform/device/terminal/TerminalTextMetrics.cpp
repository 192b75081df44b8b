#include "device/terminal/TerminalTextMetrics.h"

#include "device/terminal/TerminalText.h"

namespace Device {

Size TerminalTextMetrics::measure(std::string_view utf8, Font font) const
{
    return {TerminalText::columns(utf8) * mapping_.pointsPerColumn(), lineHeight(font)};
}

double TerminalTextMetrics::lineHeight(Font) const
{
    return mapping_.pointsPerRow();
}

} // namespace Device
