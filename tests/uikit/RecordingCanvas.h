/*
 * A test canvas that paints nothing and keeps a list of calls for tests to inspect. Each drawing
 * override hands its rectangle to one private helper, which shifts it by the current translation
 * and appends an entry to the public list. Translating and clipping change only the current state,
 * and save and restore push and pop whole copies of it, so both are undone together. The unnamed
 * double arguments of the overrides are not recorded.
 */
#pragma once

#include "device/ApproximateTextMetrics.h"
#include "device/Canvas.h"

#include <algorithm>
#include <string>
#include <vector>

// Records what is drawn, in screen coordinates, with the clip in force at the time.
class RecordingCanvas : public Device::Canvas
{
public:
    struct Call
    {
        std::string operation;
        Device::Rect rect; // for text: the origin, and the size measured
        Device::Color color;
        std::string text;
        Device::Font font;
        Device::Rect clip;
    };

    void fillRect(Device::Rect rect, Device::Color color) override { record("fillRect", rect, color); }
    void fillRoundedRect(Device::Rect rect, double, Device::Color color) override
    {
        record("fillRoundedRect", rect, color);
    }
    void strokeRoundedRect(Device::Rect rect, double, double, Device::Color color) override
    {
        record("strokeRoundedRect", rect, color);
    }
    void drawFocusRing(Device::Rect rect, double, Device::Color color) override
    {
        record("drawFocusRing", rect, color);
    }
    void drawText(std::string_view utf8, Device::Point origin, Device::Font font,
                  Device::Color color) override
    {
        // The text is copied into a string because the entry may outlive the characters the view
        // points to.
        record("drawText", {origin, metrics_.measure(utf8, font)}, color, std::string(utf8), font);
    }
    void save() override { stack_.push_back(state_); }
    void restore() override
    {
        // Needs a save that has not been restored yet, since back and pop_back on an empty vector
        // are undefined.
        state_ = stack_.back();
        stack_.pop_back();
    }
    void translate(double dx, double dy) override
    {
        state_.origin.x += dx;
        state_.origin.y += dy;
    }
    void clip(Device::Rect rect) override
    {
        // The rectangle is made absolute at once, so a later translate does not move a clip
        // already set.
        Device::Rect r = absolute(rect);
        double left = std::max(r.minX(), state_.clip.minX());
        double top = std::max(r.minY(), state_.clip.minY());
        double right = std::min(r.maxX(), state_.clip.maxX());
        double bottom = std::min(r.maxY(), state_.clip.maxY());
        // The new clip is the overlap with the old one, so it can only shrink until a restore.
        // Without overlap the size stops at zero: 0 to 10 against 20 to 30 gives left 20, right 10
        // and width 0, not -10.
        state_.clip = {{left, top}, {std::max(right - left, 0.0), std::max(bottom - top, 0.0)}};
    }
    const Device::TextMetrics& metrics() const override { return metrics_; }

    // The calls of one operation.
    std::vector<Call> of(const std::string& operation) const
    {
        std::vector<Call> found;
        std::copy_if(calls.begin(), calls.end(), std::back_inserter(found),
                     [&](const Call& call) { return call.operation == operation; });
        return found;
    }
    // The text calls showing exactly this text.
    std::vector<Call> texts(const std::string& text) const
    {
        std::vector<Call> found;
        std::copy_if(calls.begin(), calls.end(), std::back_inserter(found),
                     [&](const Call& call) { return call.operation == "drawText" && call.text == text; });
        return found;
    }
    std::size_t depth() const { return stack_.size(); }

    std::vector<Call> calls;

private:
    struct State
    {
        Device::Point origin;
        Device::Rect clip{{-1e9, -1e9}, {2e9, 2e9}};
    };

    Device::Rect absolute(Device::Rect rect) const
    {
        return {{rect.origin.x + state_.origin.x, rect.origin.y + state_.origin.y}, rect.size};
    }
    void record(std::string operation, Device::Rect rect, Device::Color color, std::string text = {},
                Device::Font font = {})
    {
        // The clip is already in screen coordinates, so only the rectangle is shifted. It is not
        // cut to the clip either; a test has to compare the two itself.
        calls.push_back({std::move(operation), absolute(rect), color, std::move(text), font, state_.clip});
    }

    Device::ApproximateTextMetrics metrics_;
    State state_;
    std::vector<State> stack_;
};
