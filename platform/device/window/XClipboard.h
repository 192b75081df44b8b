#pragma once

#include <memory>
#include <optional>
#include <string>

struct SDL_Window;
union _XEvent;

namespace Device {

// The CLIPBOARD selection as this program offers it on X11, through a window of its own on the
// SDL window's connection (SDL passes its events by as SDL_SYSWMEVENT): UTF8_STRING and its MIME
// name, STRING (Latin-1; another character is "?") and TEXT, so that older programs read it too.
class XClipboard
{
public:
    // nullptr when the window is not X11's.
    static std::unique_ptr<XClipboard> open(SDL_Window& window);
    ~XClipboard();
    XClipboard(const XClipboard&) = delete;
    XClipboard& operator=(const XClipboard&) = delete;

    // Takes the selection with the text; false when the server gives it to another.
    bool set(const std::string& text);
    // The text offered, while this program still owns the selection; nullopt once another took it.
    std::optional<std::string> owned() const;
    // Answers a request for the selection; other events are left alone.
    void handle(const _XEvent& event);

private:
    struct Connection;
    explicit XClipboard(std::unique_ptr<Connection> connection);

    std::unique_ptr<Connection> connection_;
    std::string text_;
};

} // namespace Device
