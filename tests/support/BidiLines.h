#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace TestSupport {

// Lines that run both ways, and their caret's places as every display shows them: the indices of
// the line's character boundaries (0 before the first character, the count of characters at the
// end) in the order their carets stand from left to right. Left and Right walk these places one by
// one; Home and End go to index 0 and to the end, wherever those show. Ctrl+Right goes from the
// line's left end to where each word ends on the right, Ctrl+Left back from the right end to where
// each begins on the left.
struct BidiLine
{
    const char* what;
    std::string text;
    std::vector<std::size_t> leftToRight;
    std::vector<std::size_t> wordsRightward;
    std::vector<std::size_t> wordsLeftward;
};

inline const std::vector<BidiLine>& bidiLines()
{
    static const std::vector<BidiLine> lines = {
        // "abc مرحبا def": the Arabic word runs right to left inside the Latin line. After "abc "
        // the caret stands at the word's right end (index 4), after the word at its left end (9).
        {"Arabic inside Latin",
         "abc \u0645\u0631\u062D\u0628\u0627 def",
         {0, 1, 2, 3, 9, 8, 7, 6, 5, 4, 10, 11, 12, 13},
         {0, 3, 4, 13},
         {13, 10, 9, 0}},
        // "مرحبا abc def": the line runs right to left from its first letter, the Latin inside it
        // left to right; the text's end stands after "def", its start at the right end.
        {"Latin inside an Arabic line",
         "\u0645\u0631\u062D\u0628\u0627 abc def",
         {6, 7, 8, 9, 10, 11, 12, 13, 5, 4, 3, 2, 1, 0},
         {6, 9, 13, 0},
         {0, 5, 10, 6}},
        // "שלום 123 עולם": Hebrew with a number, which runs left to right inside it.
        {"a number inside Hebrew",
         "\u05E9\u05DC\u05D5\u05DD 123 \u05E2\u05D5\u05DC\u05DD",
         {13, 12, 11, 10, 9, 5, 6, 7, 8, 4, 3, 2, 1, 0},
         {13, 9, 8, 0},
         {0, 4, 5, 13}},
    };
    return lines;
}

} // namespace TestSupport
