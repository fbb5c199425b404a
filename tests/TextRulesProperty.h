#pragma once

// The property the box's text rules hold over any text, read over the store however it holds
// the text (the gap anywhere, one byte a unit where it can be): every place a rule gives lies on
// a grapheme boundary as ICU finds them in the whole text, and Backspace never leaves half a
// pair nor, where it takes a code point alone, a place inside a character. The unit test runs it
// over seeded random texts, the fuzz target over the fuzzer's bytes.

#include "Choices.h"
#include "RandomText.h"
#include "StoreView.h"
#include "TextBoundariesOracle.h"
#include "editor/TextRules.h"
#include "editor/Utf16.h"

#include <algorithm>
#include <string>
#include <unicode/ubrk.h>
#include <vector>

namespace TextRulesProperty {

// Whether text has a unit that is the first half of a pair, alone: one the rules made, since the
// random texts have none (the bytes a narrow text keeps are second halves).
inline bool HasLoneHighHalf(const std::u16string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (Utf16::IsHighSurrogate(text[i]) &&
            (i + 1 == text.size() || !Utf16::IsLowSurrogate(text[i + 1]))) {
            return true;
        }
    }
    return false;
}

// Runs the property over a text and places the choices make; what failed, or nothing.
inline std::string Check(TChoices& choices) {
    std::u16string text;
    if (choices.OneIn(4)) {
        // Latin-1 alone, which the store holds at one byte a unit.
        for (std::size_t length = choices.Below(3000); text.size() < length;) {
            text += static_cast<char16_t>(choices.OneIn(3) ? u' ' : 0x20 + choices.Below(0xE0));
        }
    } else {
        text = RandomText::Text(choices, choices.Below(2500));
    }
    const std::vector<std::size_t> graphemes = TextBoundariesOracle::Plain(UBRK_CHARACTER, text);
    const auto onBoundary = [&](std::size_t at) {
        return std::binary_search(graphemes.begin(), graphemes.end(), at);
    };
    const std::size_t gap = choices.Below(text.size() + 1);
    const TStoreView store(text, gap);
    const TTextView& view = store.View();
    for (int step = 0; step < 200 && choices.More(); ++step) {
        const std::size_t at = choices.Below(text.size() + 1);
        const std::string where = " at " + std::to_string(at) + " of " +
                                  std::to_string(text.size()) + ", gap at " + std::to_string(gap);
        const std::pair<const char*, std::size_t> found[] = {
            {"GraphemeStart", TextRules::GraphemeStart(view, at)},
            {"NearestGraphemeBoundary", TextRules::NearestGraphemeBoundary(view, at)},
            {"NextGrapheme", TextRules::NextGrapheme(view, at)},
            {"PreviousGrapheme", TextRules::PreviousGrapheme(view, at)},
            {"NextWordStart", TextRules::NextWordStart(view, at)},
            {"PreviousWordStart", TextRules::PreviousWordStart(view, at)},
            {"WordAt start", TextRules::WordAt(view, at).Start},
            {"WordAt end", TextRules::WordAt(view, at).End},
            {"word segment", TextRules::SegmentAt(view, at, TextRules::TSegmentKind::Word).Start},
            {"sentence", TextRules::SegmentAt(view, at, TextRules::TSegmentKind::Sentence).End},
        };
        for (const auto& [rule, position] : found) {
            if (position > text.size() || !onBoundary(position)) {
                return std::string(rule) + " gives " + std::to_string(position) + where;
            }
        }
        if (TextRules::IsGraphemeBoundary(view, at) != onBoundary(at)) {
            return "IsGraphemeBoundary" + where;
        }
        // Backspace from a caret stop never leaves half a pair; where it takes only the last
        // code point of a character, what it leaves ends on a boundary. (Where it takes a whole
        // one, what comes after may join the character before: the box's caret goes to that
        // one's start.)
        const std::size_t caret = TextRules::GraphemeStart(view, at);
        const std::size_t from = TextRules::BackspaceStart(view, caret);
        if (from > caret || (caret > 0 && from == caret)) {
            return "Backspace from " + std::to_string(caret) + " takes nothing" + where;
        }
        std::u16string after = text;
        after.erase(from, caret - from);
        if (HasLoneHighHalf(after)) {
            return "Backspace from " + std::to_string(caret) + " leaves half a pair" + where;
        }
        if (from != TextRules::PreviousGrapheme(view, caret)) {
            const std::vector<std::size_t> left =
                TextBoundariesOracle::Plain(UBRK_CHARACTER, after);
            if (!std::binary_search(left.begin(), left.end(), from)) {
                return "Backspace from " + std::to_string(caret) + " cuts a character" + where;
            }
        }
    }
    return {};
}

} // namespace TextRulesProperty
