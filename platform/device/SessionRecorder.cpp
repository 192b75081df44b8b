/*
 * Passes input on to the wrapped scene and writes script lines that repeat it. For a touch, what
 * lies under it is noted before the scene takes it, and the line is made after the scene has
 * handled the end, from the state the views are then in. Keys, text, turns and lifecycle changes
 * are written before they are passed on. After finish() input still reaches the scene, but no line
 * is written for it.
 */
#include "device/SessionRecorder.h"

#include "core/QuotedText.h"
#include "core/TextBoundaries.h"
#include "device/ScriptFormat.h"

#include <algorithm>

namespace Device {

namespace {

// The number of characters, as a reader counts them, before a byte offset of the text.
std::size_t charactersBefore(const std::string& text, std::size_t offset)
{
    // The index of the first boundary not below the offset is the count. With boundaries 0, 2, 3
    // (a two-byte character, then a one-byte one), offset 2 gives 1; offset 1, inside the first
    // character, also gives 1.
    const std::vector<std::size_t> boundaries =
        Platform::TextBoundaries::of(Platform::TextBoundaries::Unit::Character, text);
    return static_cast<std::size_t>(std::lower_bound(boundaries.begin(), boundaries.end(), offset) -
                                    boundaries.begin());
}

} // namespace

// The scene and the file are held by reference and must outlive the recorder. isActive() can't
// tell inactive from background, so a scene that isn't active is taken to be inactive at the
// start.
SessionRecorder::SessionRecorder(Scene& scene, RecordingFile& file)
    : scene_(scene), person_(scene), file_(file), state_(scene.isActive() ? State::Active : State::Inactive)
{
}

// Looks in the order in which things cover each other: menu, alert, then views. A touch on none of
// them gives an empty Touch, for which no line is written.
SessionRecorder::Touch SessionRecorder::touchAt(Point point) const
{
    Touch touch;
    if (touch.menu = scene_.menu(); touch.menu) {
        // The menu takes every touch while it is open.
        for (std::size_t i = 0; i < touch.menu->items.size(); ++i) {
            if (touch.menu->items[i].frame.contains(point)) {
                touch.menuItem = i;
            }
        }
        return touch;
    }
    // An alert that is in front but not yet shown doesn't stop the search; the views are still
    // looked at.
    if (const std::optional<ExposedAlert> front = person_.frontAlert(); front && front->shown) {
        // The alert covers the page: only its button takes a touch.
        touch.onAlertCancel = front->cancelFrame.contains(point);
        return touch;
    }
    for (const Person::CountedView& counted : person_.countedViews()) {
        // The loop doesn't stop at the first hit, so where counted views overlap the last one
        // wins. The reference is kept, not the pointer, because the view is looked up again when
        // the touch ends.
        if (counted.view->isHittable() && counted.view->frameOnScreen().contains(point)) {
            touch.view = counted.reference;
        }
    }
    return touch;
}

void SessionRecorder::touchBegan(Point point, Modifiers held)
{
    touch_.reset();
    if (scene_.isActive() && !finished_) {
        // Must come before the scene gets the touch, which may close the menu that touchAt() has
        // to see.
        touch_ = touchAt(point);
    }
    scene_.touchBegan(point, held);
}

void SessionRecorder::touchEnded(Point point)
{
    std::optional<Touch> touch = std::move(touch_);
    // A moved-from optional still holds a value; the reset is what empties it.
    touch_.reset();
    scene_.touchEnded(point);
    if (touch && touch->menu) {
        // A touch off the menu closed it as it began; one on an item, as it ended.
        if (!scene_.menu()) {
            appendMenuKeys(*touch, point);
        }
    } else if (touch) {
        if (std::optional<std::string> line = lineFor(*touch, point)) {
            append(*line);
        }
    }
}

void SessionRecorder::appendMenuKeys(const Touch& touch, Point end)
{
    const ExposedMenu& menu = *touch.menu;
    // The menu is the copy taken as the touch began, since the scene's own is closed by now. An
    // item counts as chosen only if it is enabled and the touch both began and ended on it;
    // sliding from one item to another gives Escape.
    const bool chosen = touch.menuItem && menu.items[*touch.menuItem].enabled &&
                        menu.items[*touch.menuItem].frame.contains(end);
    if (!chosen) {
        append("key Escape");
        return;
    }
    appendKeysTo(menu, *touch.menuItem);
    append("key Return");
}

void SessionRecorder::appendKeysTo(const ExposedMenu& menu, std::size_t index)
{
    append("key Home");
    // Disabled items are skipped because Down passes over them. With items enabled, disabled,
    // enabled and index 2, the lines are Home and a single Down.
    for (std::size_t i = 0; i < index; ++i) {
        if (menu.items[i].enabled) {
            append("key Down");
        }
    }
}

void SessionRecorder::pointerMoved(Point point)
{
    const std::optional<ExposedMenu> before = scene_.menu();
    scene_.pointerMoved(point);
    const std::optional<ExposedMenu> after = scene_.menu();
    // Only a changed highlight in a menu open before and after the move counts; opening or closing
    // one doesn't.
    if (before && after && before->highlighted != after->highlighted) {
        pointed_ = true;
    }
}

void SessionRecorder::secondaryClick(Point point)
{
    const bool recording = scene_.isActive() && !finished_;
    const bool wasOpen = scene_.menu().has_value();
    // The menu and the focus are read before the click, as the lines depend on what it changed. A
    // click that opens a menu gives Menu, one that closes a menu gives Escape, and one that
    // replaces a menu gives Escape, then Menu, with a tap before Menu if the focus moved to a
    // counted view with a caret.
    const ExposedView* focusedBefore = person_.focusedView();
    scene_.secondaryClick(point);
    if (!recording || (!wasOpen && !scene_.menu())) {
        return;
    }
    // A click that closed the menu closes it in the replay too, and one that opened another opens
    // that one as the keys do, on the entry it focused (a tap where its caret is).
    if (wasOpen) {
        append("key Escape");
    }
    if (!scene_.menu()) {
        return;
    }
    if (const ExposedView* focused = person_.focusedView(); focused != nullptr && focused != focusedBefore) {
        for (const Person::CountedView& counted : person_.countedViews()) {
            const std::optional<ExposedView::TextCaret> caret = focused->textCaret();
            if (counted.view == focused && caret) {
                append("tap " + counted.reference.name() + " at " +
                       std::to_string(charactersBefore(focused->text(), caret->caret)));
            }
        }
    }
    append("key Menu");
}

void SessionRecorder::touchCancelled()
{
    // Forgetting the touch keeps a later touchEnded() from writing a line for it.
    touch_.reset();
    scene_.touchCancelled();
}

void SessionRecorder::wheelTurned(Point point, int notches)
{
    const bool recording = scene_.isActive() && !finished_;
    // Looked up before the wheel is passed on. Under an open menu or a shown alert, touchAt()
    // finds no view, so no line is written.
    const Touch under = recording ? touchAt(point) : Touch{};
    scene_.wheelTurned(point, notches);
    // A wheel moves the slider under it as a drag would: the value it took is the line.
    if (under.view && under.view->kind == ViewKind::Slider) {
        if (std::optional<std::string> line = lineFor(under, point)) {
            append(*line);
        }
    }
}

// Call it after the scene has handled the input: it reads the outcome, not the intention. An alert
// still seen, a view no longer found, a button released outside its frame or an entry without
// focus gives nullopt.
std::optional<std::string> SessionRecorder::lineFor(const Touch& touch, Point end) const
{
    if (touch.onAlertCancel) {
        return person_.seesAlert() ? std::nullopt : std::optional<std::string>("dismiss");
    }
    if (!touch.view) {
        return std::nullopt;
    }
    const ExposedView* view = person_.find(*touch.view);
    if (view == nullptr) {
        return std::nullopt;
    }
    const std::string name = touch.view->name();
    switch (touch.view->kind) {
    case ViewKind::Slider:
        // Where the drag ended is all a replay needs: the value it took.
        return "slide " + name + " " + ScriptFormat::number(view->value());
    case ViewKind::Button:
        if (!view->frameOnScreen().contains(end)) {
            return std::nullopt;
        }
        return "tap " + name;
    case ViewKind::Entry: {
        const std::optional<ExposedView::TextCaret> caret = view->textCaret();
        if (!view->isFocused() || !caret) {
            return std::nullopt;
        }
        return "tap " + name + " at " + std::to_string(charactersBefore(view->text(), caret->caret));
    }
    default:
        return std::nullopt;
    }
}

void SessionRecorder::textInput(std::string_view utf8)
{
    if (scene_.isActive() && !finished_ && !utf8.empty()) {
        const bool inARow = !typed_.empty();
        typed_ += utf8;
        const std::string line = "type " + Platform::QuotedText::quoted(typed_);
        // A non-empty typed_ means the file's last line is its "type" line, so it can be replaced:
        // "ab" followed by "c" leaves one line typing "abc". Any other line must go through
        // append(), or this would overwrite it.
        if (inARow) {
            file_.replaceLast(line);
        } else {
            file_.append(line);
        }
    }
    scene_.textInput(utf8);
}

void SessionRecorder::keyPressed(KeyPress press)
{
    if (scene_.isActive() && !finished_) {
        if (const std::optional<ExposedMenu> menu = scene_.menu(); menu && menu->highlighted && pointed_) {
            appendKeysTo(*menu, *menu->highlighted);
        }
        // The keys written so far now account for the highlight, so they aren't repeated before
        // the next key.
        pointed_ = false;
        append("key " + press.name());
    }
    scene_.keyPressed(press);
}

void SessionRecorder::rotate(Rotation rotation)
{
    // Unlike touches and keys, a turn is recorded even while the app isn't active.
    if (!finished_) {
        append(rotation == Rotation::Left ? "rotate left" : "rotate right");
    }
    scene_.rotate(rotation);
}

void SessionRecorder::lifecycle(LifecycleRequest request)
{
    // What each request does from each state, as the app takes it, and the line that does the same.
    struct Change
    {
        LifecycleRequest request;
        State from;
        State to;
        const char* line;
    };
    // A request with no row for the current state, such as EnterForeground while active, writes
    // nothing and leaves state_ alone, but the scene still receives it. A new row must lead to the
    // state its line produces, since later requests are matched against it.
    static constexpr Change changes[] = {
        {LifecycleRequest::ResignActive, State::Active, State::Inactive, "resign"},
        {LifecycleRequest::EnterBackground, State::Active, State::Background, "background"},
        {LifecycleRequest::EnterBackground, State::Inactive, State::Background, "background"},
        {LifecycleRequest::EnterForeground, State::Background, State::Active, "foreground"},
        {LifecycleRequest::BecomeActive, State::Background, State::Active, "activate"},
        {LifecycleRequest::BecomeActive, State::Inactive, State::Active, "activate"},
    };
    if (!finished_) {
        for (const Change& change : changes) {
            if (change.request == request && change.from == state_) {
                state_ = change.to;
                append(change.line);
                break;
            }
        }
    }
    scene_.lifecycle(request);
}

void SessionRecorder::finish()
{
    if (finished_) {
        return;
    }
    // The views and the alert are read from the scene here, so it must still be alive.
    for (const Person::CountedView& counted : person_.countedViews()) {
        const std::string name = counted.reference.name();
        if (counted.view->kind() == ViewKind::Slider) {
            append("expect " + name + " " + ScriptFormat::number(counted.view->value()));
        } else {
            append("expect " + name + " " + Platform::QuotedText::quoted(counted.view->text()));
        }
    }
    if (const std::optional<ExposedAlert> front = person_.frontAlert()) {
        append("expect alert " + Platform::QuotedText::quoted(front->title) + " " +
               Platform::QuotedText::quoted(front->message) + " " +
               Platform::QuotedText::quoted(front->cancel));
    } else {
        append("expect no-alert");
    }
    finished_ = true;
}

void SessionRecorder::append(const std::string& line)
{
    // With typed_ empty, the next text starts a line of its own instead of replacing this one.
    typed_.clear();
    file_.append(line);
}

} // namespace Device
