// Calls the accessibility bridge as a hostile AT-SPI client would, through ATK as atk-bridge calls
// it, in one process: an entry, a label, a slider and a button in a window, and for each input a
// sequence of Text, EditableText, Value, Component and Action calls with arguments read from the
// input (any offsets, lengths, boundaries, coordinates and values), what they ask done as the run
// loop does it, and the tree brought in step after each. Where ATK's own functions refuse some
// arguments before the bridge sees them (leaving outputs unset), the bridge's functions are called
// straight, as atk-bridge's adaptor may reach them with anything a client sends. Every output must be set,
// every run lie within the text, and nothing may escape or overrun. An enum argument is any value its type
// can hold (C++ makes no other without undefined behaviour): among them those that are none of its names,
// which the bridge refuses or reads as the default; wider numbers that a client sends over D-Bus the bridge
// reads as numbers before they are enums.
#include "core/RunLoop.h"
#include "device/HeadlessDisplay.h"
#include "device/accessibility/AccessibleTree.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/UIScreen.h"
#include "uikit/UISlider.h"
#include "uikit/UITextField.h"
#include "uikit/UIWindow.h"
#include "uikit/WindowScene.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct Page
{
    Device::HeadlessDisplay display;
    UIKit::UIWindow window{Device::Rect{{0, 0}, {375, 667}}};
    UIKit::WindowScene scene{[](Device::LifecycleRequest) {}};
    UIKit::UITextField* field = nullptr;
    std::unique_ptr<Device::AccessibleTree> tree;

    Page()
    {
        UIKit::UIScreen::mainScreen().setDisplay(&display);
        field = &window.addSubview(std::make_unique<UIKit::UITextField>(Device::Rect{{20, 40}, {335, 40}}));
        window.addSubview(std::make_unique<UIKit::UILabel>(Device::Rect{{20, 90}, {335, 30}}))
            .setText("0.00");
        window.addSubview(std::make_unique<UIKit::UISlider>(Device::Rect{{20, 130}, {335, 40}}));
        window.addSubview(std::make_unique<UIKit::UIButton>(Device::Rect{{20, 180}, {335, 40}}))
            .setText("Go");
        window.makeKeyAndVisible();
        tree = std::make_unique<Device::AccessibleTree>(scene, display, "fuzz");
    }
};

Page* page = nullptr;

// The input read as the arguments of the calls.
class Reader
{
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool done() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    gint number()
    {
        // Small numbers most of the time, any 32 bits otherwise.
        const std::uint8_t kind = byte();
        if (kind < 200) {
            return static_cast<gint>(kind % 40) - 4;
        }
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            value = value << 8 | byte();
        }
        gint signedValue = 0;
        std::memcpy(&signedValue, &value, sizeof value);
        return signedValue;
    }
    // Any value the enum can hold: those of its range, named or not.
    template <typename Enum> Enum anyOf(int bits) { return static_cast<Enum>(byte() & ((1 << bits) - 1)); }
    double real()
    {
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) {
            bits = bits << 8 | byte();
        }
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    std::string text()
    {
        const std::size_t length = std::min<std::size_t>(byte(), size_ - std::min(at_, size_));
        std::string piece(reinterpret_cast<const char*>(data_ + at_), length);
        at_ += length;
        return piece;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

AtkObject* element(std::uint8_t which)
{
    const auto& panel = page->tree->frame().children().at(0)->children();
    if (panel.empty()) {
        return nullptr;
    }
    return panel[which % panel.size()]->atk();
}

void checkRun(AtkText* text, gchar* got, gint start, gint end)
{
    const gint length = ATK_TEXT_GET_IFACE(text)->get_character_count(text);
    if (start < 0 || end < start || end > length || got == nullptr ||
        g_utf8_strlen(got, -1) != static_cast<glong>(end - start)) {
        std::fprintf(stderr, "a run [%d, %d) of a text of %d characters came with \"%s\"\n", start, end,
                     length, got != nullptr ? got : "(null)");
        std::abort();
    }
    g_free(got);
}

void call(Reader& in)
{
    AtkObject* object = element(in.byte());
    if (object == nullptr) {
        return;
    }
    const std::uint8_t what = in.byte();
    constexpr gint unset = -0x5eed;
    gint start = unset, end = unset, x = unset, y = unset, width = unset, height = unset;
    if (ATK_IS_TEXT(object) && what < 100) {
        AtkText* text = ATK_TEXT(object);
        AtkTextIface* bridge = ATK_TEXT_GET_IFACE(text);
        switch (what % 14) {
        case 0:
            g_free(bridge->get_text(text, in.number(), in.number()));
            break;
        case 1:
        case 2:
        case 3: {
            const gint offset = in.number();
            const auto boundary = in.anyOf<AtkTextBoundary>(3);
            gchar* got = what % 14 == 1 ? bridge->get_text_at_offset(text, offset, boundary, &start, &end)
                         : what % 14 == 2
                             ? bridge->get_text_before_offset(text, offset, boundary, &start, &end)
                             : bridge->get_text_after_offset(text, offset, boundary, &start, &end);
            checkRun(text, got, start, end);
            break;
        }
        case 4: {
            const gint offset = in.number();
            gchar* got =
                bridge->get_string_at_offset(text, offset, in.anyOf<AtkTextGranularity>(3), &start, &end);
            checkRun(text, got, start, end);
            break;
        }
        case 5: {
            const gint offset = in.number();
            bridge->get_character_extents(text, offset, &x, &y, &width, &height, in.anyOf<AtkCoordType>(2));
            if (x == unset || y == unset || width == unset || height == unset) {
                std::abort();
            }
            break;
        }
        case 6: {
            AtkTextRectangle box{unset, unset, unset, unset};
            const gint from = in.number(), to = in.number();
            bridge->get_range_extents(text, from, to, in.anyOf<AtkCoordType>(2), &box);
            if (box.x == unset || box.width == unset) {
                std::abort();
            }
            break;
        }
        case 7: {
            const gint atX = in.number(), atY = in.number();
            bridge->get_offset_at_point(text, atX, atY, in.anyOf<AtkCoordType>(2));
            break;
        }
        case 8:
            bridge->set_caret_offset(text, in.number());
            break;
        case 9: {
            const gint from = in.number(), to = in.number();
            bridge->add_selection(text, from, to);
            break;
        }
        case 10: {
            const gint index = in.number(), from = in.number(), to = in.number();
            bridge->set_selection(text, index, from, to);
            break;
        }
        case 11:
            bridge->remove_selection(text, in.number());
            break;
        case 12: {
            g_free(bridge->get_selection(text, in.number(), &start, &end));
            if (start == unset || end == unset) {
                std::abort();
            }
            break;
        }
        default:
            atk_attribute_set_free(bridge->get_run_attributes(text, in.number(), &start, &end));
            if (start != 0 || end != bridge->get_character_count(text)) {
                std::abort();
            }
            atk_attribute_set_free(bridge->get_default_attributes(text));
            break;
        }
    } else if (ATK_IS_EDITABLE_TEXT(object) && what < 150) {
        AtkEditableText* editable = ATK_EDITABLE_TEXT(object);
        switch (what % 3) {
        case 0: {
            const std::string contents = in.text();
            atk_editable_text_set_text_contents(editable, contents.c_str());
            break;
        }
        case 1: {
            const std::string inserted = in.text();
            gint position = in.number();
            atk_editable_text_insert_text(editable, inserted.c_str(), in.number(), &position);
            break;
        }
        default: {
            const gint from = in.number(), to = in.number();
            atk_editable_text_delete_text(editable, from, to);
            break;
        }
        }
    } else if (ATK_IS_VALUE(object) && what < 200) {
        atk_value_set_value(ATK_VALUE(object), in.real());
        gdouble current = 0;
        gchar* shown = nullptr;
        atk_value_get_value_and_text(ATK_VALUE(object), &current, &shown);
        std::free(shown);
    } else if (ATK_IS_ACTION(object) && what < 230) {
        const gint index = in.number();
        atk_action_get_name(ATK_ACTION(object), index);
        atk_action_do_action(ATK_ACTION(object), index);
    } else if (ATK_IS_COMPONENT(object)) {
        if (what % 2 == 0) {
            atk_component_grab_focus(ATK_COMPONENT(object));
        } else {
            atk_component_get_extents(ATK_COMPONENT(object), &x, &y, &width, &height,
                                      in.anyOf<AtkCoordType>(2));
            if (x == unset || height == unset) {
                std::abort();
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    page = new Page;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    page->field->setText("");
    page->tree->sync();
    Reader in(data, size);
    while (!in.done()) {
        call(in);
        Platform::RunLoop::main().runUntilIdle();
        page->tree->sync();
    }
    return 0;
}
