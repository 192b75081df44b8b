#pragma once

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;
union _XEvent;

namespace Device {

// The X selections this program offers, CLIPBOARD and PRIMARY, through a window of its own on the
// SDL window's connection (SDL passes its events by as SDL_SYSWMEVENT): UTF8_STRING and its MIME
// name, STRING (Latin-1; another character is "?") and TEXT, so that older programs read them too,
// each asked for alone or several in one MULTIPLE request. When the program ends, the CLIPBOARD's
// text is handed to a clipboard manager where one runs, which keeps it once the program is gone.
class XClipboard
{
public:
    enum class Selection
    {
        Clipboard,
        Primary,
    };
    // How long a clipboard manager may take to keep the CLIPBOARD: the program's end waits no longer.
    static constexpr std::chrono::seconds managerPatience{3};

    // nullptr when the window is not X11's.
    static std::unique_ptr<XClipboard> open(SDL_Window& window);
    ~XClipboard();
    XClipboard(const XClipboard&) = delete;
    XClipboard& operator=(const XClipboard&) = delete;

    // Takes the selection with the text; false when the server gives it to another.
    bool set(Selection selection, const std::string& text);
    // The text offered, while this program still owns the selection; nullopt once another took it.
    std::optional<std::string> owned(Selection selection) const;
    // Answers a request for a selection; other events are left alone.
    void handle(const _XEvent& event);
    // While this program owns CLIPBOARD and a clipboard manager owns CLIPBOARD_MANAGER, asks the
    // manager to keep the text (freedesktop's SAVE_TARGETS) and answers its requests until it says
    // it has, for at most managerPatience. A manager that refuses or does not answer is said in a
    // line.
    void handOver();

private:
    struct Connection;
    explicit XClipboard(std::unique_ptr<Connection> connection);

    // The selection's text converted to the target, written to the requestor's property; false
    // for a target not offered.
    bool convert(const std::string& text, unsigned long requestor, unsigned long target,
                 unsigned long property) const;
    // Each of the pairs of targets and properties that a MULTIPLE request lists, converted; a
    // pair that could not be is given back with no property, as the request expects. False when
    // the list cannot be read.
    bool convertMultiple(const std::string& text, unsigned long requestor, unsigned long property) const;

    std::unique_ptr<Connection> connection_;
    std::array<std::string, 2> texts_;
};

} // namespace Device
