#pragma once

#include "device/LastMade.h"
#include "device/TextMetrics.h"
#include "device/terminal/CellMapping.h"
#include "device/terminal/VisualLine.h"

namespace Device {

// Text in a terminal takes whole cells whatever the font: one column's width in points per cell
// of text, one row's height per line.
class TerminalTextMetrics : public TextMetrics
{
public:
    explicit TerminalTextMetrics(const CellMapping& mapping) : mapping_(mapping) {}

    Size measure(std::string_view utf8, Font font) const override;
    double lineHeight(Font font) const override;
    std::vector<double> caretPositions(std::string_view utf8, const std::vector<std::size_t>& offsets,
                                       Font font) const override;
    std::vector<std::pair<double, double>> characterExtents(std::string_view utf8,
                                                            const std::vector<std::size_t>& boundaries,
                                                            Font font) const override;

private:
    const VisualLine& line(std::string_view utf8) const;

    // The display's mapping, which changes when the terminal is resized.
    const CellMapping& mapping_;
    LastMade<VisualLine> line_;
};

} // namespace Device
