/*
 * Stands in for a real scene in display tests. Input and lifecycle calls are appended to one list
 * as short strings, such as "began 12,30" or "key Left", so a test can compare both their content
 * and their order. Drawing is counted separately and handed to a function the test can replace.
 */
#pragma once

#include "device/Scene.h"

#include <functional>
#include <string>
#include <vector>

// A scene that draws what the test gives it and records every call the display makes.
class RecordingScene : public Device::Scene
{
public:
    std::function<void(Device::Canvas&)> drawing = [](Device::Canvas&) {};
    // Mutable because draw is const and still has to count.
    mutable int draws = 0;
    std::vector<std::string> calls;

    const Device::ExposedView* rootView() const override { return nullptr; }
    std::vector<Device::ExposedAlert> alerts() const override { return {}; }
    void draw(Device::Canvas& canvas) const override
    {
        ++draws;
        drawing(canvas);
    }

    void touchBegan(Device::Point p) override { calls.push_back("began " + at(p)); }
    void touchMoved(Device::Point p) override { calls.push_back("moved " + at(p)); }
    void touchEnded(Device::Point p) override { calls.push_back("ended " + at(p)); }
    void touchCancelled() override { calls.push_back("cancelled"); }
    void textInput(std::string_view utf8) override { calls.push_back("text " + std::string(utf8)); }
    void keyPressed(Device::Key key) override
    {
        // Indexed by the enum's value without a range check, so the names must stay in the order
        // of Device::Key.
        static const char* const names[] = {"Backspace", "Delete",  "Left",  "Right",  "Home",  "End",
                                            "Tab",       "BackTab", "Enter", "Escape", "Space", "Up",
                                            "Down",      "Copy",    "Cut",   "Paste"};
        calls.push_back(std::string("key ") + names[static_cast<int>(key)]);
    }
    void lifecycle(Device::LifecycleRequest request) override
    {
        static const char* const names[] = {"ResignActive", "EnterBackground", "EnterForeground",
                                            "BecomeActive", "Terminate"};
        calls.push_back(std::string("lifecycle ") + names[static_cast<int>(request)]);
    }

private:
    static std::string at(Device::Point p)
    {
        // The casts drop the fraction: a touch at 12.7, 30.2 is recorded as "12,30".
        return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
    }
};
