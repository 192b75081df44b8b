#pragma once

#include "core/InvalidOperationError.h"
#include "device/Geometry.h"

#include <utility>
#include <vector>

namespace Device {

// What a canvas draws with, its origin and clip (in the canvas's own units), and the ones that
// save() kept for restore() to bring back: one stack for every canvas.
template <class Clip> class CanvasState
{
public:
    explicit CanvasState(Clip clip) : current_{{}, std::move(clip)} {}

    Point origin() const { return current_.origin; }
    const Clip& clip() const { return current_.clip; }
    void setClip(Clip clip) { current_.clip = std::move(clip); }
    void translate(double dx, double dy)
    {
        current_.origin.x += dx;
        current_.origin.y += dy;
    }

    void save() { saved_.push_back(current_); }
    void restore()
    {
        if (saved_.empty()) {
            throw Platform::InvalidOperationError("Canvas::restore: there is no save() to match");
        }
        current_ = std::move(saved_.back());
        saved_.pop_back();
    }

private:
    struct Saved
    {
        Point origin;
        Clip clip;
    };

    Saved current_;
    std::vector<Saved> saved_;
};

} // namespace Device
