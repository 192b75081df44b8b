#pragma once

#include "device/KeyPress.h"
#include "device/Scene.h"
#include "uikit/UITextField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace TestSupport {

// The caret's walk through a field that is being edited by one key pressed again and again, from
// the caret's place until a press leaves it where it was: the index of each place's character
// boundary in the text. Each press must move the drawn caret that way.
inline std::vector<std::size_t> caretWalk(UIKit::UITextField& field, Device::Scene& scene,
                                          Device::KeyPress press)
{
    const std::vector<std::size_t>& boundaries = field.editing().boundaries();
    const auto index = [&] {
        return static_cast<std::size_t>(
            std::lower_bound(boundaries.begin(), boundaries.end(), field.caret()) - boundaries.begin());
    };
    const auto caretX = [&] { return field.caretRectOnScreen().value().minX(); };
    std::vector<std::size_t> walk{index()};
    // More presses than places: a walk that goes round fails below rather than for ever.
    for (std::size_t presses = 0; presses <= boundaries.size(); ++presses) {
        const double before = caretX();
        const std::size_t from = field.caret();
        scene.keyPressed(press);
        if (field.caret() == from) {
            break;
        }
        const double moved = caretX() - before;
        EXPECT_GT(press.key == Device::Key::Left ? -moved : moved, 0)
            << "from boundary " << walk.back() << " to " << index() << " the caret went the other way";
        walk.push_back(index());
    }
    return walk;
}

// The frame of each character of the field's text, in its order: each must be found again by a
// point inside it, and no two may overlap, whatever the carets at their ends.
inline std::vector<Device::Rect> characterFrames(const UIKit::UITextField& field)
{
    const std::vector<std::size_t>& boundaries = field.editing().boundaries();
    std::vector<Device::Rect> frames;
    for (std::size_t i = 0; i + 1 < boundaries.size(); ++i) {
        frames.push_back(field.textRangeFrame(boundaries[i], boundaries[i + 1]).value());
        EXPECT_GT(frames.back().size.width, 0) << "character " << i;
        EXPECT_EQ(field.textOffsetAt(frames.back().center()), boundaries[i]) << "character " << i;
    }
    std::vector<Device::Rect> leftToRight = frames;
    std::sort(leftToRight.begin(), leftToRight.end(),
              [](const Device::Rect& a, const Device::Rect& b) { return a.minX() < b.minX(); });
    for (std::size_t i = 0; i + 1 < leftToRight.size(); ++i) {
        EXPECT_LE(leftToRight[i].maxX(), leftToRight[i + 1].minX() + 0.01) << "two characters overlap";
    }
    return frames;
}

} // namespace TestSupport
