#pragma once

#include "core/CaretPlacement.h"
#include "device/LastMade.h"
#include "device/TextMetrics.h"

namespace Device {

// Text sizes without a font file: a fixed advance per code point and a fixed line height. The same
// text always measures the same, so layouts on displays that draw no glyphs are reproducible. Text
// that runs both ways has its carets where the drawing displays put them, so that Left and Right go
// through it as they do there.
class ApproximateTextMetrics : public TextMetrics
{
public:
    static constexpr double advancePerEm = 0.55;
    static constexpr double boldAdvancePerEm = 0.6;
    static constexpr double lineHeightPerEm = 1.2;

    Size measure(std::string_view utf8, Font font) const override;
    double lineHeight(Font font) const override;
    std::vector<double> caretPositions(std::string_view utf8, const std::vector<std::size_t>& offsets,
                                       Font font) const override;
    std::vector<std::pair<double, double>> characterExtents(std::string_view utf8,
                                                            const std::vector<std::size_t>& boundaries,
                                                            Font font) const override;

private:
    // Text that runs both ways, placed as the runs in visual order put its code points.
    const Platform::CaretPlacement& placed(std::string_view utf8, Font font) const;

    LastMade<Platform::CaretPlacement> placed_;
};

} // namespace Device
