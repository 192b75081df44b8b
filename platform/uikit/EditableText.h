#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace UIKit {

// One line of editable text: the text, the selection as an anchor and an active end (the caret,
// where Shift moves), both always on character (grapheme cluster) boundaries, and the undo history.
// Text that comes in is made fit for one line first (see oneLine). Offsets are UTF-8 byte offsets.
class EditableText
{
public:
    struct Range
    {
        std::size_t start = 0;
        std::size_t end = 0;
        bool empty() const { return start == end; }
        bool operator==(const Range&) const = default;
    };
    enum class Direction
    {
        Backward,
        Forward,
    };
    enum class Extent
    {
        Character,
        Word,
        Line, // to the start or the end of the text
    };
    // Typing is undone a word at a time; anything else one edit at a time.
    enum class Input
    {
        Typing,
        Paste,
    };

    // The history keeps at most this many steps, and steps of at most historyBytes bytes of text
    // all told; the oldest go first. The latest step is kept however large, so that it can be undone.
    static constexpr std::size_t undoLimit = 100;
    static constexpr std::size_t undoByteLimit = 16 * 1024 * 1024;

    explicit EditableText(std::size_t historyBytes = undoByteLimit) : historyByteLimit_(historyBytes) {}

    // What changed, as the one observer (the field that shows the text) hears it after each call
    // that changed something: the selection only, the text replaced by setText, or an edit.
    enum class Update
    {
        Selection,
        Text,
        Edit,
    };
    using Observer = std::function<void(Update)>;
    void setObserver(Observer observer) { observer_ = std::move(observer); }

    // Line breaks and tabs become spaces, other control characters are dropped, and bytes that are
    // not UTF-8 become U+FFFD.
    static std::string oneLine(std::string_view utf8);

    const std::string& text() const { return text_; }
    // Replaces the text (made one line), the caret at its end, and forgets the undo history.
    void setText(std::string_view utf8);

    std::size_t anchor() const { return anchor_; }
    std::size_t caret() const { return active_; }
    Range selection() const;
    bool hasSelection() const { return anchor_ != active_; }
    std::string selectedText() const;
    // Character boundaries of the text, ascending, 0 and its size included.
    const std::vector<std::size_t>& boundaries() const;

    // Moves the caret; extend keeps the anchor where it is (a selection grows or shrinks), else the
    // selection collapses. A character step with a selection and no extend lands on its edge.
    void move(Direction direction, Extent extent, bool extend);
    // Puts the caret at the character boundary nearest offset.
    void setCaret(std::size_t offset, bool extend);
    void selectAll();
    // Selects the word (or the run of spaces or punctuation) at offset.
    void selectWord(std::size_t offset);
    // That word's range.
    Range wordAt(std::size_t offset) const;
    // The anchor and the caret at the character boundaries nearest them.
    void select(std::size_t anchor, std::size_t caret);

    // Each returns whether the text changed.
    // Replaces the selection with the text, made one line; the caret after it.
    bool insert(std::string_view utf8, Input input = Input::Typing);
    // Replaces the characters between the boundaries nearest start and end as insert() replaces a
    // selection of them; told as one edit (or, changing no text, as a selection).
    bool replaceRange(std::size_t start, std::size_t end, std::string_view utf8, Input input);
    // Deletes the selection, or else from the caret to the boundary in that direction.
    bool erase(Direction direction, Extent extent);
    bool undo();
    bool redo();

private:
    // One step of the history: what replaced what, and the selection on each side. Only the
    // changed part is kept, so that a long text costs its length once, not once per step.
    struct Change
    {
        std::size_t at = 0;
        std::string removed;
        std::string inserted;
        Range before;
        bool beforeForward = true; // the active end was the selection's end
        std::size_t caretAfter = 0;
        std::size_t bytes() const { return removed.size() + inserted.size(); }
    };
    enum class LastEdit
    {
        None,
        Typing,
        Other,
    };
    std::size_t boundary(std::size_t from, Direction direction, Extent extent) const;
    std::size_t nearestBoundary(std::size_t offset) const;
    // Replaces the range, remembering it as a step of its own or as part of the last one.
    void change(Range range, std::string_view with, LastEdit edit, bool continuesLast);
    // Puts the text in, the caret after it (on the boundary that follows).
    void replace(Range range, std::string_view with);
    void notify(Update update) const;
    // Drops the oldest steps beyond the history's limits.
    void trimHistory();

    std::string text_;
    std::size_t anchor_ = 0;
    std::size_t active_ = 0;
    std::vector<Change> undo_;
    std::vector<Change> redo_;
    std::size_t historyByteLimit_;
    std::size_t historyBytes_ = 0; // of the steps in undo_ and redo_
    LastEdit lastEdit_ = LastEdit::None;
    mutable std::vector<std::size_t> boundaries_{0};
    mutable bool boundariesValid_ = true;
    Observer observer_;
};

} // namespace UIKit
