#pragma once

// The line-breaking rules of Unicode (UAX #14), by ICU's line break iterator.

#include "LineBreaks.h"

class TUnicodeLineBreaks : public TLineBreaks {
public:
    // The offsets where the rules find a line break opportunity in text (after spaces, beside
    // ideographs but never before closing punctuation such as "。" and "，", after hyphens,
    // after each line break); Korean breaks between its words, as Latin text does. Runs of
    // plain ASCII (letters, digits, spaces and the punctuation that only ever joins what it
    // stands beside) take their breaks from a table, and runs of ideographs and emoji break
    // before each without asking the rules; they are the same breaks.
    void Find(std::u16string_view text, std::vector<std::size_t>& breaks) const override;

    // The start of the grapheme cluster holding position (TextRules::GraphemeStart).
    std::size_t CharacterStart(const TTextView& text, std::size_t position) const override;
};

namespace UnicodeLineBreaks {

// The breaks Find gives, found by the general analysis for every character: what the table
// stands in for, so that the two can be compared.
void FindByRules(std::u16string_view text, std::vector<std::size_t>& breaks);

} // namespace UnicodeLineBreaks
