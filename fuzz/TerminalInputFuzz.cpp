// Decodes the input as the bytes a terminal sends, in pieces as reads would bring them, and hands
// every event to the terminal's input as the terminal display does, over UIKit's window scene of a
// page (an entry, a slider and a button whose press shows an alert), so that the keys reach the
// focus, the controls and the alert as they do in the app; the frame is then drawn on cells.
// Nothing may escape, crash or hang.
#include "core/RunLoop.h"
#include "device/HeadlessDisplay.h"
#include "device/terminal/CellGrid.h"
#include "device/terminal/CellMapping.h"
#include "device/terminal/TerminalCanvas.h"
#include "device/terminal/TerminalInput.h"
#include "device/terminal/TerminalInputDecoder.h"
#include "device/terminal/TerminalTextMetrics.h"
#include "uikit/UIButton.h"
#include "uikit/UIScreen.h"
#include "uikit/UISlider.h"
#include "uikit/UITextField.h"
#include "uikit/UIWindow.h"
#include "uikit/WindowScene.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace {

using namespace Device;

struct Page
{
    UIKit::UIWindow window;
    UIKit::WindowScene scene{[](LifecycleRequest) {}};

    Page()
    {
        auto& field = window.addSubview(std::make_unique<UIKit::UITextField>(Rect{{20, 40}, {335, 40}}));
        // As a field keeps what it is given; kept short, so that long runs stay fast.
        field.addAction(UIKit::UIControlEvent::EditingChanged, [](UIKit::UIControl& sender) {
            auto& edited = static_cast<UIKit::UITextField&>(sender);
            if (edited.text().size() > 64) {
                edited.setText(edited.text().substr(0, 64));
            }
        });
        window.addSubview(std::make_unique<UIKit::UISlider>(Rect{{20, 200}, {335, 30}}));
        auto& button = window.addSubview(std::make_unique<UIKit::UIButton>(Rect{{20, 300}, {335, 40}}));
        button.setText("Show alert");
        button.addAction(UIKit::UIControlEvent::TouchUpInside, [this](UIKit::UIControl&) {
            window.presentAlert(std::make_unique<UIKit::UIAlertController>("Alert", "You tapped"));
        });
        window.makeKeyAndVisible();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static HeadlessDisplay display;
    UIKit::UIScreen::mainScreen().setDisplay(&display);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Page page;
    TerminalInput input(page.scene);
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
                // Ctrl+Z suspends the app on the display; the page stays here.
                if (event.key != KeyPress{Key::Z, Modifiers::Ctrl}) {
                    input.key(event.key);
                }
                break;
            case Kind::Mouse: {
                // As on a terminal of 100 x 40 showing the screen from column 27.
                const Point point{(event.column - 27 + 0.5) * 8.34, (event.row + 0.5) * 16.68};
                input.mouse(event.phase == Phase::Pressed     ? TerminalInput::Phase::Pressed
                            : event.phase == Phase::Dragged   ? TerminalInput::Phase::Dragged
                            : event.phase == Phase::Secondary ? TerminalInput::Phase::Secondary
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

    // A small terminal: the page's fill of every cell would take most of each run.
    const CellMapping mapping(40, 16, {375, 667});
    const TerminalTextMetrics metrics(mapping);
    CellGrid grid(mapping.terminalColumns(), mapping.terminalRows());
    TerminalCanvas canvas(grid, mapping, metrics);
    page.scene.draw(canvas);
    // What the views posted (redraw requests) goes before the next input.
    Platform::RunLoop::main().runUntilIdle();
    return 0;
}
