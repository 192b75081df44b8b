/*
 * Keeps one line of text with its caret, selection and undo history in step. An edit runs from
 * insert() or erase() into change(), which records a step and trims the history before replace()
 * splices the text and places the caret; undo() and redo() splice directly from the recorded step.
 * Whatever writes text_ must also clear boundariesValid_, because caret movement relies on
 * boundaries() matching the text. lastEdit_ decides whether the next typed text joins the last
 * step, so caret moves reset it. The observer is told last, once text, selection and history
 * agree.
 */
#include "uikit/EditableText.h"

#include "core/TextBoundaries.h"
#include "core/Utf8.h"

#include <algorithm>

namespace UIKit {

using Platform::TextBoundaries;

namespace {

bool isLineBreak(char32_t c)
{
    return c == U'\n' || c == U'\r' || c == U'\t' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 ||
           c == 0x2029;
}

bool isSpace(char c)
{
    return c == ' ';
}

} // namespace

std::string EditableText::oneLine(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    char32_t previous = 0;
    for (char32_t c : Platform::Utf8::decode(utf8)) {
        if (c == U'\n' && previous == U'\r') {
            // CR LF is one line break, one space.
        } else if (isLineBreak(c)) {
            out += ' ';
        } else if (!Platform::Utf8::isControl(c)) {
            Platform::Utf8::append(out, c);
        }
        // Dropped characters are remembered too, so CR, a control character and LF give two
        // spaces, while CR LF gives one.
        previous = c;
    }
    return out;
}

void EditableText::setText(std::string_view utf8)
{
    text_ = oneLine(utf8);
    boundariesValid_ = false;
    anchor_ = active_ = text_.size();
    undo_.clear();
    redo_.clear();
    // Both stacks are empty now, and this total must equal the bytes they hold.
    historyBytes_ = 0;
    lastEdit_ = LastEdit::None;
    notify(Update::Text);
}

EditableText::Range EditableText::selection() const
{
    return {std::min(anchor_, active_), std::max(anchor_, active_)};
}

std::string EditableText::selectedText() const
{
    const Range range = selection();
    return text_.substr(range.start, range.end - range.start);
}

const std::vector<std::size_t>& EditableText::boundaries() const
{
    // Segmenting is put off until a boundary is needed, then kept until the text next changes.
    if (!boundariesValid_) {
        boundaries_ = TextBoundaries::of(TextBoundaries::Unit::Character, text_);
        boundariesValid_ = true;
    }
    return boundaries_;
}

// Binary search for the first boundary at or after offset, then a comparison with the one before.
// With boundaries 0, 1 and 4, offset 2 gives 1 and offset 3 gives 4. A tie goes to the earlier
// one, and an offset past the text gives its end.
std::size_t EditableText::nearestBoundary(std::size_t offset) const
{
    const std::vector<std::size_t>& all = boundaries();
    auto after = std::lower_bound(all.begin(), all.end(), offset);
    if (after == all.end()) {
        return all.back();
    }
    if (*after == offset || after == all.begin()) {
        return *after;
    }
    return offset - *(after - 1) <= *after - offset ? *(after - 1) : *after;
}

std::size_t EditableText::boundary(std::size_t from, Direction direction, Extent extent) const
{
    const bool forward = direction == Direction::Forward;
    switch (extent) {
    case Extent::Character: {
        const std::vector<std::size_t>& all = boundaries();
        if (forward) {
            // The search is strict, so a caret already on a boundary moves on to the next one
            // instead of staying put.
            auto next = std::upper_bound(all.begin(), all.end(), from);
            return next == all.end() ? text_.size() : *next;
        }
        auto next = std::lower_bound(all.begin(), all.end(), from);
        return next == all.begin() ? 0 : *(next - 1);
    }
    case Extent::Word: {
        // To the start of the word before, or the end of the word after: spaces and punctuation
        // in between are passed over.
        const std::vector<TextBoundaries::Segment> segments = TextBoundaries::wordSegments(text_);
        // In "ab, cd", forward from 2 gives 6, since "ab" ends at 2 and not beyond it; backward
        // from 4 gives 0. From inside a word, the step stops at that word's own edge.
        if (forward) {
            for (const auto& segment : segments) {
                if (segment.isWord && segment.end > from) {
                    return segment.end;
                }
            }
            return text_.size();
        }
        for (auto segment = segments.rbegin(); segment != segments.rend(); ++segment) {
            if (segment->isWord && segment->start < from) {
                return segment->start;
            }
        }
        return 0;
    }
    case Extent::Line:
        return forward ? text_.size() : 0;
    }
    return from;
}

void EditableText::move(Direction direction, Extent extent, bool extend)
{
    lastEdit_ = LastEdit::None;
    if (hasSelection() && !extend && extent == Extent::Character) {
        const Range range = selection();
        anchor_ = active_ = direction == Direction::Forward ? range.end : range.start;
        notify(Update::Selection);
        return;
    }
    // Word and line steps start from the active end even when there is a selection, so without
    // extend they collapse it at the place reached, not at its edge.
    active_ = boundary(active_, direction, extent);
    if (!extend) {
        anchor_ = active_;
    }
    notify(Update::Selection);
}

void EditableText::setCaret(std::size_t offset, bool extend)
{
    lastEdit_ = LastEdit::None;
    active_ = nearestBoundary(offset);
    if (!extend) {
        anchor_ = active_;
    }
    notify(Update::Selection);
}

void EditableText::selectAll()
{
    lastEdit_ = LastEdit::None;
    anchor_ = 0;
    active_ = text_.size();
    notify(Update::Selection);
}

void EditableText::selectWord(std::size_t offset)
{
    const Range word = wordAt(offset);
    select(word.start, word.end);
}

void EditableText::select(std::size_t anchor, std::size_t caret)
{
    lastEdit_ = LastEdit::None;
    anchor_ = nearestBoundary(anchor);
    active_ = nearestBoundary(caret);
    notify(Update::Selection);
}

EditableText::Range EditableText::wordAt(std::size_t offset) const
{
    const std::vector<TextBoundaries::Segment> segments = TextBoundaries::wordSegments(text_);
    if (segments.empty()) {
        return {0, 0};
    }
    auto at = std::find_if(segments.begin(), segments.end(),
                           [offset](const auto& segment) { return offset < segment.end; });
    // An offset at or past the end of the text takes the last segment. Otherwise, in "ab cd",
    // offset 2 finds the space but gives "ab", because the space starts right there and follows a
    // word.
    if (at == segments.end()) {
        at = segments.end() - 1;
    } else if (!at->isWord && at != segments.begin() && at->start == offset && (at - 1)->isWord) {
        // Just after a word, the word is what is meant.
        --at;
    }
    return {at->start, at->end};
}

bool EditableText::insert(std::string_view utf8, Input input)
{
    const std::string line = oneLine(utf8);
    // Empty input still counts as an edit when there is a selection: it deletes it.
    if (line.empty() && !hasSelection()) {
        return false;
    }
    // Typing goes on in the same undo step until a word begins after a space.
    const bool continuesTyping =
        input == Input::Typing && lastEdit_ == LastEdit::Typing && !hasSelection() && !undo_.empty() &&
        undo_.back().at + undo_.back().inserted.size() == active_ &&
        !(active_ > 0 && isSpace(text_[active_ - 1]) && !line.empty() && !isSpace(line.front()));
    // Typing "hi there" key by key makes two steps, "hi " and "there". A step can only grow at its
    // own end, so if the caret was pushed past the inserted text to a later boundary, the next key
    // starts a new step.
    change(selection(), line, input == Input::Typing ? LastEdit::Typing : LastEdit::Other, continuesTyping);
    return true;
}

bool EditableText::replaceRange(std::size_t start, std::size_t end, std::string_view utf8, Input input)
{
    // Resetting this keeps the replacement out of an earlier typing step. The selection set here
    // is also what change() records, so undo selects the replaced characters again.
    lastEdit_ = LastEdit::None;
    anchor_ = nearestBoundary(start);
    active_ = nearestBoundary(end);
    if (insert(utf8, input)) {
        return true;
    }
    notify(Update::Selection);
    return false;
}

bool EditableText::erase(Direction direction, Extent extent)
{
    Range range = selection();
    if (range.empty()) {
        const std::size_t other = boundary(active_, direction, extent);
        range = {std::min(active_, other), std::max(active_, other)};
    }
    // At the edge of the text the boundary is the caret itself and nothing is left to delete, yet
    // the attempt still ends the typing step.
    if (range.empty()) {
        lastEdit_ = LastEdit::None;
        return false;
    }
    change(range, {}, LastEdit::Other, false);
    return true;
}

void EditableText::change(Range range, std::string_view with, LastEdit edit, bool continuesLast)
{
    // Redo steps count towards historyBytes_, so their bytes must come off before they are
    // dropped.
    for (const Change& step : redo_) {
        historyBytes_ -= step.bytes();
    }
    redo_.clear();
    // A continued step only gains inserted text; it keeps the removed text and selection of its
    // first key, so one undo goes back to before the whole run.
    if (continuesLast) {
        undo_.back().inserted.append(with);
    } else {
        // Taken before replace() runs, while the old text and selection are still there. The caret
        // position afterwards is not known yet and is filled in below.
        Change step{range.start,        text_.substr(range.start, range.end - range.start),
                    std::string(with),  selection(),
                    active_ >= anchor_, 0};
        undo_.push_back(std::move(step));
        // Only the removed bytes are added here, as the inserted ones are added below for both
        // cases. Replacing "abc" with "de" adds 3 and then 2.
        historyBytes_ += undo_.back().removed.size();
    }
    historyBytes_ += with.size();
    trimHistory();
    replace(range, with);
    undo_.back().caretAfter = active_;
    lastEdit_ = edit;
    notify(Update::Edit);
}

void EditableText::replace(Range range, std::string_view with)
{
    text_.replace(range.start, range.end - range.start, with);
    boundariesValid_ = false;
    // What was inserted may join the character after it (a combining mark before it, a second
    // regional indicator): the caret goes to the boundary that follows.
    const std::size_t end = range.start + with.size();
    const std::vector<std::size_t>& all = boundaries();
    // The last boundary is the size of the text, which end cannot exceed, so the search always
    // finds one.
    active_ = *std::lower_bound(all.begin(), all.end(), end);
    anchor_ = active_;
}

void EditableText::trimHistory()
{
    // Steps are counted first and erased together, so the vector shifts once. The redo stack is
    // already empty here, so the bytes are those of undo_ alone; with 101 small steps, one goes.
    std::size_t dropped = 0;
    while (undo_.size() - dropped > 1 &&
           (undo_.size() - dropped > undoLimit || historyBytes_ > historyByteLimit_)) {
        historyBytes_ -= undo_[dropped++].bytes();
    }
    undo_.erase(undo_.begin(), undo_.begin() + static_cast<std::ptrdiff_t>(dropped));
}

bool EditableText::undo()
{
    if (undo_.empty()) {
        return false;
    }
    Change step = std::move(undo_.back());
    undo_.pop_back();
    // Steps come off in reverse order, so the text is as this step left it and its offset still
    // holds. The step then moves to redo_ whole, leaving historyBytes_ unchanged.
    text_.replace(step.at, step.inserted.size(), step.removed);
    boundariesValid_ = false;
    // The range has lost its direction; beforeForward tells which end was the caret, so extending
    // the selection continues from the same side.
    anchor_ = step.beforeForward ? step.before.start : step.before.end;
    active_ = step.beforeForward ? step.before.end : step.before.start;
    lastEdit_ = LastEdit::None;
    redo_.push_back(std::move(step));
    notify(Update::Edit);
    return true;
}

bool EditableText::redo()
{
    if (redo_.empty()) {
        return false;
    }
    Change step = std::move(redo_.back());
    redo_.pop_back();
    text_.replace(step.at, step.removed.size(), step.inserted);
    boundariesValid_ = false;
    // The recorded caret is used because it may lie beyond the end of the inserted text.
    anchor_ = active_ = step.caretAfter;
    lastEdit_ = LastEdit::None;
    undo_.push_back(std::move(step));
    notify(Update::Edit);
    return true;
}

void EditableText::notify(Update update) const
{
    if (observer_) {
        observer_(update);
    }
}

} // namespace UIKit
