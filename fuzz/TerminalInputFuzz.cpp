// Decodes the input as the bytes a terminal sends, in pieces as reads would bring them, and hands
// every event to the terminal's input as the terminal display does, over a scene of a page (an
// entry, a slider and a button; an alert after the button). Nothing may escape, crash or hang.
#include "device/terminal/TerminalInput.h"
#include "device/terminal/TerminalInputDecoder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace Device;

class FuzzView : public ExposedView
{
public:
    FuzzView(ViewKind kind, Rect frame) : kind_(kind), frame_(frame) {}
    ViewKind kind() const override { return kind_; }
    std::string text() const override { return text_; }
    double value() const override { return value_; }
    double maximumValue() const override { return 1; }
    Point pointForValue(double value) const override
    {
        return {frame_.minX() + value * frame_.size.width, frame_.center().y};
    }
    Rect frameOnScreen() const override { return frame_; }
    bool isHittable() const override { return true; }
    std::size_t subviewCount() const override { return children_.size(); }
    const ExposedView& subview(std::size_t index) const override { return *children_.at(index); }

    ViewKind kind_;
    Rect frame_;
    std::string text_;
    double value_ = 0;
    std::vector<const FuzzView*> children_;
};

// Follows the touches and text as the app would, closely enough that every branch of the input is
// reached: a tap on the button shows an alert, one on its cancel button dismisses it.
class FuzzScene : public Scene
{
public:
    FuzzScene() { root_.children_ = {&entry_, &slider_, &button_}; }
    const ExposedView* rootView() const override { return &root_; }
    std::vector<ExposedAlert> alerts() const override
    {
        if (!alert_) {
            return {};
        }
        return {{"Alert", "You tapped", "OK", {{150, 400}, {75, 40}}, true}};
    }
    Size screenSize() const override { return {375, 667}; }
    void draw(Canvas&) const override {}
    void touchBegan(Point point) override { began_ = point; }
    void touchMoved(Point point) override
    {
        if (slider_.frame_.contains(began_)) {
            slider_.value_ =
                std::clamp((point.x - slider_.frame_.minX()) / slider_.frame_.size.width, 0.0, 1.0);
        }
    }
    void touchEnded(Point point) override
    {
        if (alert_) {
            alert_ = !Rect{{150, 400}, {75, 40}}.contains(point);
        } else if (button_.frame_.contains(point)) {
            alert_ = true;
        }
    }
    void touchCancelled() override {}
    void textInput(std::string_view utf8) override
    {
        // As a field keeps what it is given; kept short, so that long runs stay fast.
        entry_.text_ = std::string(utf8.substr(0, 64));
    }
    void keyPressed(KeyPress) override {}
    void lifecycle(LifecycleRequest request) override
    {
        terminated_ = terminated_ || request == LifecycleRequest::Terminate;
    }
    void rotate(Rotation) override {}

private:
    FuzzView root_{ViewKind::Other, {{0, 0}, {375, 667}}};
    FuzzView entry_{ViewKind::Entry, {{20, 40}, {335, 40}}};
    FuzzView slider_{ViewKind::Slider, {{20, 200}, {335, 30}}};
    FuzzView button_{ViewKind::Button, {{20, 300}, {335, 40}}};
    Point began_;
    bool alert_ = false;
    bool terminated_ = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    FuzzScene scene;
    TerminalInput input(scene);
    TerminalInputDecoder decoder;
    using Kind = TerminalInputDecoder::Event::Kind;
    using Phase = TerminalInputDecoder::Event::Phase;
    const auto deliver = [&](const std::vector<TerminalInputDecoder::Event>& events) {
        for (const auto& event : events) {
            switch (event.kind) {
            case Kind::Text:
                input.text(event.text);
                break;
            case Kind::Key:
                // Ctrl+C and Ctrl+Z end and suspend the app on the display; here both end it.
                if (event.key == KeyPress{Key::C, Modifiers::Ctrl} ||
                    event.key == KeyPress{Key::Z, Modifiers::Ctrl}) {
                    input.interrupt();
                } else {
                    input.key(event.key);
                }
                break;
            case Kind::Mouse: {
                // As on a terminal of 100 x 40 showing the screen from column 27.
                const Point point{(event.column - 27 + 0.5) * 8.34, (event.row + 0.5) * 16.68};
                input.mouse(event.phase == Phase::Pressed   ? TerminalInput::Phase::Pressed
                            : event.phase == Phase::Dragged ? TerminalInput::Phase::Dragged
                                                            : TerminalInput::Phase::Released,
                            point);
                break;
            }
            }
        }
    };
    // Reads of the sizes the first byte chooses, so that sequences are split at every place.
    const std::size_t piece = size == 0 ? 1 : 1 + static_cast<std::uint8_t>(bytes[0]) % 16;
    for (std::size_t at = 0; at < size; at += piece) {
        deliver(decoder.feed(bytes.substr(at, piece)));
    }
    deliver(decoder.flush());
    return 0;
}
