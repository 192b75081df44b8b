#include "uikit/UITextField.h"

#include "core/TextBoundaries.h"
#include "uikit/UIApplication.h"
#include "uikit/UIScreen.h"
#include "uikit/UIWindow.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace UIKit {

namespace {
constexpr double padding = 8;
constexpr double cornerRadius = 5;
constexpr double caretWidth = 2;
constexpr double minimumHeight = 34;
// Carets closer than this, in points, stand at one place.
constexpr double sameX = 0.01;

Device::Display& display()
{
    return UIScreen::mainScreen().display();
}
} // namespace

UITextField::UITextField(Device::Rect frame) : UIControl(frame)
{
    setIsAccessibilityElement(true);
    // The one way the field hears of what its text and selection did.
    editing_.setObserver([this](EditableText::Update update) {
        if (update == EditableText::Update::Selection) {
            selectionChanged();
        } else if (update == EditableText::Update::Text) {
            textReplaced();
        } else {
            edited();
        }
    });
}

void UITextField::replaceText(std::size_t start, std::size_t end, std::string_view text)
{
    // As a paste over a selection of that range.
    marked_.clear();
    editing_.replaceRange(start, end, text, EditableText::Input::Paste);
}

std::uint64_t UITextField::nextRevision()
{
    static std::uint64_t last = 0;
    return ++last;
}

void UITextField::setText(std::string text)
{
    editing_.setText(text);
}

void UITextField::setPlaceholder(std::string placeholder)
{
    placeholder_ = std::move(placeholder);
    setNeedsDisplay();
}

void UITextField::setFont(Device::Font font)
{
    font_ = font;
    textReplaced();
}

void UITextField::setTextColor(Device::Color color)
{
    textColor_ = color;
    setNeedsDisplay();
}

void UITextField::setMarkedText(std::string_view utf8)
{
    marked_ = EditableText::oneLine(utf8);
    caretLit_ = true;
    setNeedsDisplay();
}

void UITextField::insertText(std::string_view utf8)
{
    // Committed text replaces the composition it came from.
    marked_.clear();
    editing_.insert(utf8);
}

void UITextField::keyPressed(Device::KeyPress press)
{
    using Device::Key;
    using Device::Modifiers;
    const Modifiers shift = Modifiers::Shift, ctrl = Modifiers::Ctrl,
                    ctrlShift = Modifiers::Ctrl | Modifiers::Shift;
    // Any key is input: the caret blinks again from it.
    if (isFirstResponder()) {
        startBlinking();
    }
    using Command = void (*)(UITextField&);
    // What each key press does while the field is being edited; a press that is not here does
    // nothing. Shift extends the selection, Ctrl goes by words.
    static const std::pair<Device::KeyPress, Command> bindings[] = {
        {{Key::Left}, [](UITextField& f) { f.moveSideways(true, Extent::Character, false); }},
        {{Key::Right}, [](UITextField& f) { f.moveSideways(false, Extent::Character, false); }},
        {{Key::Left, shift}, [](UITextField& f) { f.moveSideways(true, Extent::Character, true); }},
        {{Key::Right, shift}, [](UITextField& f) { f.moveSideways(false, Extent::Character, true); }},
        {{Key::Left, ctrl}, [](UITextField& f) { f.moveSideways(true, Extent::Word, false); }},
        {{Key::Right, ctrl}, [](UITextField& f) { f.moveSideways(false, Extent::Word, false); }},
        {{Key::Left, ctrlShift}, [](UITextField& f) { f.moveSideways(true, Extent::Word, true); }},
        {{Key::Right, ctrlShift}, [](UITextField& f) { f.moveSideways(false, Extent::Word, true); }},
        {{Key::Home}, [](UITextField& f) { f.move(Direction::Backward, Extent::Line, false); }},
        {{Key::Up}, [](UITextField& f) { f.move(Direction::Backward, Extent::Line, false); }},
        {{Key::PageUp}, [](UITextField& f) { f.move(Direction::Backward, Extent::Line, false); }},
        {{Key::End}, [](UITextField& f) { f.move(Direction::Forward, Extent::Line, false); }},
        {{Key::Down}, [](UITextField& f) { f.move(Direction::Forward, Extent::Line, false); }},
        {{Key::PageDown}, [](UITextField& f) { f.move(Direction::Forward, Extent::Line, false); }},
        {{Key::Home, shift}, [](UITextField& f) { f.move(Direction::Backward, Extent::Line, true); }},
        {{Key::Up, shift}, [](UITextField& f) { f.move(Direction::Backward, Extent::Line, true); }},
        {{Key::End, shift}, [](UITextField& f) { f.move(Direction::Forward, Extent::Line, true); }},
        {{Key::Down, shift}, [](UITextField& f) { f.move(Direction::Forward, Extent::Line, true); }},
        {{Key::BackSpace}, [](UITextField& f) { f.erase(Direction::Backward, Extent::Character); }},
        {{Key::BackSpace, shift}, [](UITextField& f) { f.erase(Direction::Backward, Extent::Character); }},
        {{Key::Delete}, [](UITextField& f) { f.erase(Direction::Forward, Extent::Character); }},
        {{Key::BackSpace, ctrl}, [](UITextField& f) { f.erase(Direction::Backward, Extent::Word); }},
        {{Key::Delete, ctrl}, [](UITextField& f) { f.erase(Direction::Forward, Extent::Word); }},
        // A terminal's line-editing keys: the word before the caret, and back to the line's start.
        {{Key::W, ctrl}, [](UITextField& f) { f.erase(Direction::Backward, Extent::Word); }},
        {{Key::BackSpace, Modifiers::Alt},
         [](UITextField& f) { f.erase(Direction::Backward, Extent::Word); }},
        {{Key::U, ctrl}, [](UITextField& f) { f.erase(Direction::Backward, Extent::Line); }},
        {{Key::A, ctrl}, [](UITextField& f) { f.selectAll(); }},
        {{Key::C, ctrl}, [](UITextField& f) { f.copy(); }},
        {{Key::X, ctrl}, [](UITextField& f) { f.cut(); }},
        {{Key::V, ctrl}, [](UITextField& f) { f.paste(); }},
        // The older keys of the same, as desktops keep them.
        {{Key::Insert, ctrl}, [](UITextField& f) { f.copy(); }},
        {{Key::Delete, shift}, [](UITextField& f) { f.cut(); }},
        {{Key::Insert, shift}, [](UITextField& f) { f.paste(); }},
        {{Key::Z, ctrl}, [](UITextField& f) { f.undo(); }},
        {{Key::Z, ctrlShift}, [](UITextField& f) { f.redo(); }},
        {{Key::Y, ctrl}, [](UITextField& f) { f.redo(); }},
        {{Key::Return}, [](UITextField& f) { f.resignFirstResponder(); }},
        {{Key::Space}, [](UITextField& f) { f.insertText(" "); }},
        {{Key::Space, shift}, [](UITextField& f) { f.insertText(" "); }},
    };
    for (const auto& [key, command] : bindings) {
        if (key == press) {
            command(*this);
            return;
        }
    }
}

void UITextField::moveSideways(bool left, Extent extent, bool extend)
{
    const std::size_t caret = editing_.caret();
    if (extent == Extent::Character && editing_.hasSelection() && !extend) {
        // A selection gives way to its end that shows further that way.
        const std::size_t anchor = editing_.anchor();
        const double beyond = (caretX(anchor) - caretX(caret)) * (left ? -1 : 1);
        editing_.setCaret(beyond > 0 ? anchor : caret, false);
        return;
    }
    editing_.setCaret(placeBeside(left, extent), extend);
}

std::optional<std::size_t> UITextField::nearestBeyond(const std::vector<std::size_t>& places,
                                                      const std::vector<double>& xs, double x,
                                                      bool left) const
{
    const std::size_t caret = editing_.caret();
    const auto apart = [caret](std::size_t place) { return place > caret ? place - caret : caret - place; };
    std::optional<std::size_t> best;
    double bestDistance = 0;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const double distance = (xs[i] - x) * (left ? -1 : 1);
        if (distance > sameX && (!best || distance < bestDistance - sameX ||
                                 (distance < bestDistance + sameX && apart(places[i]) < apart(*best)))) {
            best = places[i];
            bestDistance = distance;
        }
    }
    return best;
}

std::size_t UITextField::placeBeside(bool left, Extent extent) const
{
    const std::string& text = editing_.text();
    const std::vector<std::size_t>& boundaries = editing_.boundaries();
    const std::size_t caret = editing_.caret();
    const double from = caretX(caret);
    // What lies within a field's width of the caret first (a character that way always does, but
    // for a glyph wider than that), then, failing that, all of the text: a long text is measured
    // only around the caret.
    const double reach = std::max(textBox().size.width, metrics().lineHeight(font_));
    auto [start, end] = metrics().bytesBetween(text, from - reach, from + reach, font_);
    if (extent == Extent::Word && start < end) {
        // Whole words, so that each ends where it shows.
        using Platform::TextBoundaries;
        start = TextBoundaries::around(TextBoundaries::Unit::Word, text, start).start;
        end = TextBoundaries::around(TextBoundaries::Unit::Word, text, end - 1).end;
    }
    for (bool whole = start == 0 && end >= text.size();; whole = true) {
        const std::vector<std::size_t> places(std::lower_bound(boundaries.begin(), boundaries.end(), start),
                                              std::upper_bound(boundaries.begin(), boundaries.end(), end));
        const std::vector<double> xs = metrics().caretPositions(text, places, font_);
        if (places.empty()) {
            // Inside one character wider than the reach: nothing to find here.
        } else if (extent == Extent::Character) {
            if (const std::optional<std::size_t> place = nearestBeyond(places, xs, from, left)) {
                return *place;
            }
        } else if (const std::optional<double> target = wordEndBeyond(places, xs, from, left);
                   target && (whole || std::abs(*target - from) <= reach)) {
            // Where the next word that way ends on screen (past the last word, the line's end):
            // the place whose caret is drawn there.
            std::vector<std::size_t> there;
            std::vector<double> thereXs;
            for (std::size_t i = 0; i < places.size(); ++i) {
                if (std::abs(xs[i] - *target) <= sameX) {
                    there.push_back(places[i]);
                    thereXs.push_back(xs[i]);
                }
            }
            return nearestBeyond(there, thereXs, from, left).value_or(caret);
        }
        if (whole) {
            break;
        }
        start = 0;
        end = text.size();
    }
    return caret;
}

std::optional<double> UITextField::wordEndBeyond(const std::vector<std::size_t>& places,
                                                 const std::vector<double>& xs, double x, bool left) const
{
    const std::string& text = editing_.text();
    const double way = left ? -1 : 1;
    const std::vector<std::pair<double, double>> extents = metrics().characterExtents(text, places, font_);
    const auto indexOf = [&](std::size_t offset) {
        return static_cast<std::size_t>(std::lower_bound(places.begin(), places.end(), offset) -
                                        places.begin());
    };
    std::vector<double> ends;
    if (places.front() == 0 && places.back() == text.size()) {
        ends.push_back(way > 0 ? *std::max_element(xs.begin(), xs.end())
                               : *std::min_element(xs.begin(), xs.end()));
    }
    const std::size_t start = places.front();
    for (Platform::TextBoundaries::Segment word : Platform::TextBoundaries::wordSegments(
             std::string_view(text).substr(start, places.back() - start))) {
        const std::size_t first = indexOf(word.start + start),
                          last = std::min(indexOf(word.end + start), extents.size());
        if (word.isWord && first < last) {
            double end = way > 0 ? extents[first].second : extents[first].first;
            for (std::size_t i = first; i < last; ++i) {
                end = way > 0 ? std::max(end, extents[i].second) : std::min(end, extents[i].first);
            }
            ends.push_back(end);
        }
    }
    std::optional<double> target;
    for (double end : ends) {
        if ((end - x) * way > sameX && (!target || (end - *target) * way < 0)) {
            target = end;
        }
    }
    return target;
}

void UITextField::move(Direction direction, Extent extent, bool extend)
{
    editing_.move(direction, extent, extend);
}

void UITextField::erase(Direction direction, Extent extent)
{
    editing_.erase(direction, extent);
}

void UITextField::selectAll()
{
    editing_.selectAll();
}

void UITextField::copy()
{
    // Nothing selected copies nothing: the clipboard keeps what it had.
    if (editing_.hasSelection()) {
        display().setClipboard(editing_.selectedText());
    }
}

void UITextField::cut()
{
    if (editing_.hasSelection()) {
        copy();
        erase(Direction::Backward, Extent::Character);
    }
}

void UITextField::paste()
{
    editing_.insert(display().clipboard(), EditableText::Input::Paste);
}

bool UITextField::canPerformEditAction(UIEditAction action) const
{
    switch (action) {
    case UIEditAction::Cut:
    case UIEditAction::Copy:
    case UIEditAction::Delete:
        return editing_.hasSelection();
    case UIEditAction::Paste:
        return !display().clipboard().empty();
    case UIEditAction::SelectAll:
        return editing_.selectedText().size() < editing_.text().size();
    }
    return false;
}

void UITextField::performEditAction(UIEditAction action)
{
    switch (action) {
    case UIEditAction::Cut:
        cut();
        break;
    case UIEditAction::Copy:
        copy();
        break;
    case UIEditAction::Paste:
        paste();
        break;
    case UIEditAction::Delete:
        // Without a selection, as the menu never offers it, there is nothing to delete.
        if (editing_.hasSelection()) {
            erase(Direction::Backward, Extent::Character);
        }
        break;
    case UIEditAction::SelectAll:
        selectAll();
        break;
    }
}

void UITextField::undo()
{
    editing_.undo();
}

void UITextField::redo()
{
    editing_.redo();
}

void UITextField::selectionChanged()
{
    scrollToShow(caretX(editing_.caret()));
    if (isFirstResponder()) {
        // Solid while the person types or moves, blinking again from a full interval on.
        startBlinking();
    }
    if (editing_.hasSelection()) {
        display().setPrimarySelection(editing_.selectedText());
    }
    setNeedsDisplay();
}

void UITextField::scrollToShow(double x)
{
    const double visible = textBox().size.width - caretWidth;
    if (x - scroll_ > visible) {
        scroll_ = x - visible;
    } else if (x < scroll_) {
        scroll_ = x;
    }
    // Nothing to scroll back over once the text fits.
    const double widest = metrics().measure(editing_.text(), font_).width;
    scroll_ = std::clamp(scroll_, 0.0, std::max(widest - visible, 0.0));
}

bool UITextField::revealCharacter(std::size_t index)
{
    const std::vector<std::size_t>& boundaries = editing_.boundaries();
    if (index >= boundaries.size() || (!isFirstResponder() && !becomeFirstResponder())) {
        return false;
    }
    scrollToShow(caretX(boundaries[index]));
    setNeedsDisplay();
    return true;
}

void UITextField::textReplaced()
{
    textRevision_ = nextRevision();
    forgetCarets();
    selectionChanged();
}

void UITextField::edited()
{
    textReplaced();
    sendActions(UIControlEvent::EditingChanged);
}

const Device::TextMetrics& UITextField::metrics()
{
    return UIScreen::mainScreen().textMetrics();
}

double UITextField::visibleScroll() const
{
    // Not being edited, a field shows the start of its text.
    return isFirstResponder() ? scroll_ : 0;
}

Device::Rect UITextField::textBox() const
{
    const double lineHeight = metrics().lineHeight(font_);
    const Device::Rect box = bounds();
    return {{padding, (box.size.height - lineHeight) / 2},
            {std::max(box.size.width - 2 * padding, 0.0), lineHeight}};
}

void UITextField::forgetCarets()
{
    visibleValid_ = false;
    caretX_.reset();
}

double UITextField::caretX(std::size_t offset) const
{
    if (!caretX_ || caretX_->first != offset) {
        caretX_.emplace(offset, metrics().caretPositions(editing_.text(), {offset}, font_).at(0));
    }
    return caretX_->second;
}

const UITextField::Carets& UITextField::visibleCarets() const
{
    const Device::Rect box = textBox();
    const Device::Rect wanted{{visibleScroll(), box.minY()}, box.size};
    if (!visibleValid_ || visibleFor_ != wanted) {
        const Device::TextMetrics& measure = metrics();
        const auto [start, end] = measure.bytesBetween(editing_.text(), wanted.minX(), wanted.maxX(), font_);
        const std::vector<std::size_t>& boundaries = editing_.boundaries();
        auto from = std::lower_bound(boundaries.begin(), boundaries.end(), start);
        auto to = std::upper_bound(boundaries.begin(), boundaries.end(), end);
        if (from == to) {
            // Nothing in sight: the caret, which always is.
            from = std::lower_bound(boundaries.begin(), boundaries.end(), editing_.caret());
            to = from + 1;
        }
        visible_.first = static_cast<std::size_t>(from - boundaries.begin());
        // All of them, most often, without a copy.
        const std::vector<std::size_t> some = from == boundaries.begin() && to == boundaries.end()
                                                  ? std::vector<std::size_t>{}
                                                  : std::vector<std::size_t>(from, to);
        const std::vector<std::size_t>& shown = some.empty() ? boundaries : some;
        visible_.xs = measure.caretPositions(editing_.text(), shown, font_);
        visible_.extents = measure.characterExtents(editing_.text(), shown, font_);
        visibleFor_ = wanted;
        visibleValid_ = true;
    }
    return visible_;
}

std::size_t UITextField::offsetAt(Device::Point point) const
{
    const double x = point.x - textBox().minX() + visibleScroll();
    const Carets& carets = visibleCarets();
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < carets.xs.size(); ++i) {
        if (std::abs(carets.xs[i] - x) < std::abs(carets.xs[nearest] - x)) {
            nearest = i;
        }
    }
    return editing_.boundaries()[carets.first + nearest];
}

std::optional<Device::Point> UITextField::pointForCharacter(std::size_t index) const
{
    const std::vector<std::size_t>& boundaries = editing_.boundaries();
    if (index >= boundaries.size()) {
        return std::nullopt;
    }
    const Device::Rect frame = frameOnScreen();
    const Device::Rect box = textBox();
    return Device::Point{frame.minX() + box.minX() + caretX(boundaries[index]) - visibleScroll(),
                         frame.minY() + box.minY() + box.size.height / 2};
}

Device::Rect UITextField::textFrameOnScreen() const
{
    const Device::Rect frame = frameOnScreen();
    const Device::Rect box = textBox();
    return {{frame.minX() + box.minX(), frame.minY() + box.minY()}, box.size};
}

std::optional<Device::Rect> UITextField::textRangeFrame(std::size_t start, std::size_t end) const
{
    // From the leftmost to the rightmost of the characters in the range: its one line, either way
    // the text runs.
    const std::vector<std::size_t>& boundaries = editing_.boundaries();
    const auto first = std::lower_bound(boundaries.begin(), boundaries.end(), std::min(start, end));
    if (first == boundaries.end()) {
        return std::nullopt;
    }
    // Within one character, the whole character; on one boundary, the caret there.
    const auto last = std::max(std::upper_bound(first, boundaries.end(), std::max(start, end)), first + 1);
    const std::vector<std::size_t> range(first, last);
    std::vector<std::pair<double, double>> extents =
        metrics().characterExtents(editing_.text(), range, font_);
    if (extents.empty()) {
        const double caret = caretX(range.front());
        extents.emplace_back(caret, caret);
    }
    double left = extents.front().first, right = extents.front().second;
    for (const auto& [from, to] : extents) {
        left = std::min(left, from);
        right = std::max(right, to);
    }
    const Device::Rect text = textFrameOnScreen();
    const double x = text.minX() - visibleScroll();
    return Device::Rect{{x + left, text.minY()}, {right - left, text.size.height}};
}

std::optional<std::size_t> UITextField::textOffsetAt(Device::Point point) const
{
    const Device::Rect text = textFrameOnScreen();
    if (point.y < text.minY() || point.y >= text.maxY() || point.x < text.minX() || point.x >= text.maxX()) {
        return std::nullopt;
    }
    // The character drawn where the point is, either way it runs; only what shows can be.
    const double x = point.x - text.minX() + visibleScroll();
    const Carets& carets = visibleCarets();
    for (std::size_t i = 0; i < carets.extents.size(); ++i) {
        if (x >= carets.extents[i].first && x < carets.extents[i].second) {
            return editing_.boundaries()[carets.first + i];
        }
    }
    return std::nullopt;
}

void UITextField::select(std::size_t anchor, std::size_t caret)
{
    marked_.clear();
    editing_.setCaret(anchor, false);
    editing_.setCaret(caret, true);
}

void UITextField::beginTracking(Device::Point point)
{
    const auto now = Platform::Timer::Clock::now();
    // A mouse's Shift+click moves the caret and keeps the anchor, as a drag would.
    const UIWindow* window = this->window();
    const bool extend =
        window != nullptr && Device::holds(window->touchModifiers(), Device::Modifiers::Shift);
    const bool again =
        !extend && tapCount_ > 0 && tapCount_ < 3 && now - lastTap_ < multipleTapInterval &&
        std::hypot(point.x - lastTapPoint_.x, point.y - lastTapPoint_.y) <= multipleTapDistance;
    tapCount_ = again ? tapCount_ + 1 : 1;
    lastTap_ = now;
    lastTapPoint_ = point;
    switch (tapCount_) {
    case 1:
        editing_.setCaret(offsetAt(point), extend);
        break;
    case 2:
        editing_.selectWord(offsetAt(point));
        break;
    default:
        editing_.selectAll();
        break;
    }
    tappedUnit_ = editing_.selection();
}

void UITextField::continueTracking(Device::Point point)
{
    // A drag from a single tap selects to the point; after a double tap it selects word by word,
    // from the far side of the word tapped to the side of the word it reaches. After a triple tap
    // the whole line stays selected.
    const std::size_t offset = offsetAt(point);
    if (tapCount_ == 1) {
        editing_.setCaret(offset, true);
    } else if (tapCount_ == 2) {
        const EditableText::Range word = editing_.wordAt(offset);
        if (word.start < tappedUnit_.start) {
            editing_.select(tappedUnit_.end, word.start);
        } else {
            editing_.select(tappedUnit_.start, std::max(word.end, tappedUnit_.end));
        }
    }
}

void UITextField::didFocusByTab()
{
    // Tabbed into, a field is ready to go on typing at its end.
    editing_.move(Direction::Forward, Extent::Line, false);
}

void UITextField::didBecomeFirstResponder()
{
    startBlinking();
    setNeedsDisplay();
    sendActions(UIControlEvent::EditingDidBegin);
}

void UITextField::commitMarkedText()
{
    // What is being composed was typed here: a focus change keeps it, and the input method is told
    // so that it does not commit it again where the focus went.
    if (!marked_.empty()) {
        editing_.insert(std::exchange(marked_, {}));
        display().compositionTaken();
    }
}

void UITextField::didResignFirstResponder()
{
    commitMarkedText();
    blink_.cancel();
    setNeedsDisplay();
    sendActions(UIControlEvent::EditingDidEnd);
}

void UITextField::applicationDidChangeActivity(bool active)
{
    if (active) {
        startBlinking();
    } else {
        commitMarkedText();
        blink_.cancel();
    }
    setNeedsDisplay();
}

void UITextField::startBlinking()
{
    caretLit_ = true;
    blink_.cancel();
    // No timer while the app is in the background or inactive: an app nobody uses stays asleep;
    // nor where the display's caret blinks by itself.
    if (UIApplication::isActive() && !display().caretBlinksItself()) {
        const auto started = Platform::Timer::Clock::now();
        blink_ = Platform::Timer::repeating(blinkInterval, [this, started] {
            // Long without input, the caret stays shown and the timer goes, until the next input.
            if (Platform::Timer::Clock::now() - started >= blinkDuration) {
                caretLit_ = true;
                blink_.cancel();
            } else {
                caretLit_ = !caretLit_;
            }
            setNeedsDisplay();
        });
    }
}

Device::Size UITextField::sizeThatFits(Device::Size size) const
{
    double lineHeight = metrics().lineHeight(font_);
    return {size.width, std::max(lineHeight + 2 * padding, minimumHeight)};
}

void UITextField::draw(Device::Canvas& canvas) const
{
    Device::Rect box = bounds();
    canvas.fillRoundedRect(box, cornerRadius, Palette::white);
    canvas.strokeRoundedRect({{0.5, 0.5}, {box.size.width - 1, box.size.height - 1}}, cornerRadius, 1,
                             Palette::fieldBorder);

    const Device::Rect textArea = textBox();
    // Not while an alert holds the focus: one focus shows at a time.
    const bool focused = isFocused();
    canvas.save();
    canvas.clip({{textArea.minX(), 0}, {textArea.size.width, box.size.height}});
    const std::string& text = editing_.text();
    const bool composing = focused && !marked_.empty();
    if (text.empty() && !composing) {
        canvas.drawText(placeholder_, textArea.origin, font_, Palette::placeholder);
    } else {
        const double startX = textArea.minX() - visibleScroll();
        if (focused && editing_.hasSelection()) {
            // Character by character, so that a selection over text running both ways shows where
            // its characters are; touching pieces are drawn as one band.
            const Carets& carets = visibleCarets();
            const std::size_t* boundaries = editing_.boundaries().data() + carets.first;
            const EditableText::Range range = editing_.selection();
            std::vector<std::pair<double, double>> bands;
            for (std::size_t i = 0; i < carets.extents.size(); ++i) {
                if (boundaries[i] >= range.start && boundaries[i + 1] <= range.end) {
                    bands.push_back(carets.extents[i]);
                }
            }
            std::sort(bands.begin(), bands.end());
            for (std::size_t i = 0; i < bands.size();) {
                double from = bands[i].first, to = bands[i].second;
                for (++i; i < bands.size() && bands[i].first <= to + 0.01; ++i) {
                    to = std::max(to, bands[i].second);
                }
                canvas.fillSelection({{startX + from, textArea.minY()}, {to - from, textArea.size.height}},
                                     Palette::selection);
            }
        }
        if (!composing) {
            canvas.drawText(text, {startX, textArea.minY()}, font_, textColor_);
        }
    }
    if (composing) {
        // The composition stands in the text at the caret, underlined, until it is committed.
        const std::size_t caret = editing_.caret();
        const std::string shown = text.substr(0, caret) + marked_ + text.substr(caret);
        const std::vector<double> xs =
            metrics().caretPositions(shown, {caret, caret + marked_.size()}, font_);
        const double startX = textArea.minX() - visibleScroll();
        canvas.drawText(shown, {startX, textArea.minY()}, font_, textColor_);
        canvas.fillRect(
            {{startX + std::min(xs[0], xs[1]), textArea.maxY() - 1}, {std::abs(xs[1] - xs[0]), 1}},
            textColor_);
    }
    // Not while the app is inactive: the keys go to another window then.
    if (focused && UIApplication::isActive()) {
        canvas.drawCaret(caretBox(), Palette::tint, caretLit_ || !marked_.empty());
    }
    canvas.restore();
}

Device::Rect UITextField::caretBox() const
{
    const Device::Rect textArea = textBox();
    double caretX = this->caretX(editing_.caret());
    if (!marked_.empty()) {
        caretX += metrics().measure(marked_, font_).width;
    }
    // The caret's left edge on the boundary, pulled in at the right end so that it shows.
    const double x = std::min(textArea.minX() + caretX - visibleScroll(), textArea.maxX() - caretWidth);
    return {{x, textArea.minY()}, {caretWidth, textArea.size.height}};
}

std::optional<Device::Rect> UITextField::caretRectOnScreen() const
{
    if (!isFirstResponder()) {
        return std::nullopt;
    }
    const Device::Rect frame = frameOnScreen();
    const Device::Rect caret = caretBox();
    return Device::Rect{{frame.minX() + caret.minX(), frame.minY() + caret.minY()}, caret.size};
}

} // namespace UIKit
