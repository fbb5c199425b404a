#pragma once

// Random text for the edit box's properties, weighted toward what is easy to get wrong: surrogate
// pairs (emoji, flags of regional indicators, joined sequences, keycaps, skin tones), combining
// marks, Hangul syllables and jamo, Devanagari conjuncts, Chinese, Arabic, line breaks, bytes the
// narrow text keeps as lone surrogates (U+DC80 to U+DCFF, and U+DC0A and U+DC0D, its lone LF and
// CR), and runs of flags, marks, joiners, emoji and letters longer than any window a finder looks
// at.

#include "Choices.h"

#include <string>

namespace RandomText {

inline std::u16string Repeated(std::u16string_view piece, std::size_t times) {
    std::u16string text;
    text.reserve(piece.size() * times);
    for (; times > 0; --times) {
        text += piece;
    }
    return text;
}

// A run longer than the windows of the segment and word finders (64 and 1,024 units).
inline std::u16string LongRun(TChoices& choices) {
    static const std::u16string_view runs[] = {
        u"\U0001F1E8\U0001F1F3", // flags, an odd half added or not
        u"\U0001F600",           // emoji without a word between them
        u"\u0301",               // combining marks
        u"\u2060",               // word joiners
        u"x",                    // one long word
    };
    const std::u16string_view run = choices.Pick(runs);
    std::u16string text = Repeated(run, (run.size() == 1 ? 300 : 100) + choices.Below(600));
    if (choices.OneIn(2) && run.size() == 4) {
        text += u"\U0001F1E6";
    }
    return text;
}

inline std::u16string Piece(TChoices& choices) {
    static const std::u16string_view pieces[] = {
        u"a",
        u"word",
        u" ",
        u"\n",
        u"\n\n",
        u"\t",
        u"-",
        u". ",
        u"5F -20 ",
        u"e\u0301",
        u"a\u0308\u0323",
        u"\U0001F600",
        u"\U0001F44D\U0001F3FD",
        u"\U0001F468\u200D\U0001F469\u200D\U0001F467",
        u"\U0001F1E8\U0001F1F3",
        u"\U0001F1E6",
        u"1\uFE0F\u20E3",
        u"#\u20E3",
        u"\U0001F40D", // its low half is U+DC0D, like the escape of a lone CR
        u"\U0001F40A",
        u"\U00020000",
        u"\uD55C\uAD6D\uC5B4",
        u"\u1100\u1161\u11A8",
        u"中文，",
        u"字符。",
        u"\u0645\u0631\u062D\u0628\u0627",
        u"\u0915\u094D\u0937",                    // a Devanagari conjunct
        u"\u0928\u092E\u0938\u094D\u0924\u0947 ", // नमस्ते
        u"\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F", // a tag flag
        u"\U0001F469\U0001F3FD\u200D\U0001F4BB", // a ZWJ sequence with a skin tone
        u"\u0627\u0644\u0639\u0631\u0628\u064A\u0629 ",
        u"\u200B",
        u"\u200D",
        u"\xDC80",
        u"\xDCFF",
        u"\xDC0A",
        u"\xDC0D",
        u"\xDCA9\xDC80",
    };
    if (choices.OneIn(30)) {
        return LongRun(choices);
    }
    if (choices.OneIn(8)) {
        // A kept byte right after a surrogate pair's first or second half.
        static const std::u16string_view pairs[] = {u"\U0001F600", u"\U0001F40D"};
        return std::u16string(choices.Pick(pairs)) +
               static_cast<char16_t>(0xDC80 + choices.Below(128));
    }
    return std::u16string(choices.Pick(pieces));
}

// Random text of about length units.
inline std::u16string Text(TChoices& choices, std::size_t length) {
    std::u16string text;
    while (text.size() < length) {
        text += Piece(choices);
    }
    return text;
}

} // namespace RandomText
