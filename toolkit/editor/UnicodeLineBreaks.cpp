#include "UnicodeLineBreaks.h"

#include "IcuText.h"
#include "TextRules.h"
#include "Utf16.h"

#include <algorithm>
#include <array>
#include <string>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>

namespace {

// How the table sees a code unit: what a run of plain text is made of, and where such a run
// may be cut off from the text around it.
enum TPlain : unsigned char {
    kOther,  // not plain: the general analysis decides around it
    kLetter, // ASCII letters
    kDigit,  // ASCII digits
    kSpace,  // U+0020
    kJoiner, // punctuation that never allows a break before or after it on its own: ". , : ;"
};

constexpr std::array<TPlain, 128> PlainClasses() {
    std::array<TPlain, 128> classes{};
    for (char c = 'a'; c <= 'z'; ++c) {
        classes[static_cast<unsigned char>(c)] = kLetter;
        classes[static_cast<unsigned char>(c - 'a' + 'A')] = kLetter;
    }
    for (char c = '0'; c <= '9'; ++c) {
        classes[static_cast<unsigned char>(c)] = kDigit;
    }
    classes[' '] = kSpace;
    for (const char c : {'.', ',', ':', ';'}) {
        classes[static_cast<unsigned char>(c)] = kJoiner;
    }
    return classes;
}

constexpr std::array<TPlain, 128> kPlainClasses = PlainClasses();

TPlain PlainClass(char16_t unit) {
    return unit < 0x80 ? kPlainClasses[unit] : kOther;
}

// In plain text a line may break only after a run of spaces, before a letter or digit (between
// numbers too, as FindByRules adds).
bool PlainBreakBefore(std::u16string_view text, std::size_t i) {
    const TPlain here = PlainClass(text[i]);
    return text[i - 1] == u' ' && (here == kLetter || here == kDigit);
}

// Whether a piece with these classes is plain. The rules read punctuation beside a digit as
// part of a number ("1 .5", "5,54" break by rules of their own), so punctuation is plain only in
// a piece without digits.
bool IsPlain(unsigned classes) {
    constexpr unsigned kNumber = 1U << kDigit | 1U << kJoiner;
    return (classes & 1U << kOther) == 0 && (classes & kNumber) != kNumber;
}

// Whether c is an ideograph or an emoji to the rules (class ID), between two of which a line may
// always break. Those below U+2E80 are left to the rules.
bool IsIdeographic(char32_t c) {
    return c >= 0x2E80 &&
           u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_LINE_BREAK) == U_LB_IDEOGRAPHIC;
}

// The breaks of text by the rules, but inside a long run of ideographic characters (Han text,
// emoji side by side) those between its second and its last character come from the run alone:
// a line may break before each. A run shorter than kLongRun goes to the rules with the rest,
// which read it faster than the rules could be started anew after it. The rules see the run's first two characters with
// what comes before them, and its last with what follows; nothing they look back at passes an
// ideograph.
void FindWithIdeographicRuns(std::u16string_view text, std::vector<std::size_t>& breaks) {
    constexpr std::size_t kLongRun = 64;
    const TTextView view(text);
    std::size_t rulesFrom = 0; // where the text not yet handed to the rules starts
    const auto byRules = [&](std::size_t end) {
        const std::size_t first = breaks.size();
        UnicodeLineBreaks::FindByRules(text.substr(rulesFrom, end - rulesFrom), breaks);
        for (std::size_t i = first; i < breaks.size(); ++i) {
            breaks[i] += rulesFrom;
        }
    };
    std::size_t length = 1;
    for (std::size_t i = 0; i < text.size();) {
        if (!IsIdeographic(CharacterAt(view, i, length))) {
            i += length;
            continue;
        }
        const std::size_t second = i + length;
        std::size_t last = i;
        std::size_t count = 0;
        std::size_t end = i;
        for (; end < text.size() && IsIdeographic(CharacterAt(view, end, length)); end += length) {
            last = end;
            ++count;
        }
        if (count >= kLongRun) {
            byRules(second);
            for (std::size_t at = second; at < last;) {
                CharacterAt(view, at, length);
                at += length;
                breaks.push_back(at);
            }
            rulesFrom = last;
        }
        i = end;
    }
    if (rulesFrom < text.size()) {
        byRules(text.size());
    }
}

} // namespace

namespace UnicodeLineBreaks {

void FindByRules(std::u16string_view text, std::vector<std::size_t>& breaks) {
    // Korean is written with spaces between words and breaks as Latin text does, as a standard
    // box lays it out (a tailoring the rules allow): Hangul syllables and jamo count as
    // letters, and no line breaks between them or between them and Latin letters or digits.
    std::u16string tailored;
    const auto hangul = [](char16_t unit) {
        // Most text lies below the first jamo, among the ideographs or in surrogate pairs,
        // where there is no Hangul, and needs no look-up.
        if (unit < 0x1100 || (unit >= 0x4E00 && unit < 0xA000) || Utf16::IsSurrogate(unit)) {
            return false;
        }
        switch (u_getIntPropertyValue(unit, UCHAR_LINE_BREAK)) {
        case U_LB_H2:
        case U_LB_H3:
        case U_LB_JL:
        case U_LB_JV:
        case U_LB_JT:
            return true;
        default:
            return false;
        }
    };
    if (std::any_of(text.begin(), text.end(), hangul)) {
        tailored = text;
        std::replace_if(tailored.begin(), tailored.end(), hangul, u'a');
        text = tailored;
    }
    icu::BreakIterator* lines = BreakIteratorOver(TBreakKind::Line, TTextView(text));
    if (lines == nullptr) {
        // Without the rules (no memory), a line may still break after its spaces.
        for (std::size_t at = 1; at < text.size(); ++at) {
            if (text[at - 1] == u' ' && text[at] != u' ') {
                breaks.push_back(at);
            }
        }
        if (!text.empty()) {
            breaks.push_back(text.size());
        }
        return;
    }
    lines->first();
    for (int32_t at = lines->next(); at != icu::BreakIterator::DONE; at = lines->next()) {
        breaks.push_back(static_cast<std::size_t>(at));
    }
}

} // namespace UnicodeLineBreaks

void TUnicodeLineBreaks::Find(std::u16string_view text, std::vector<std::size_t>& breaks) const {
    // The text is cut into pieces where the rules decide alike whatever stands on the other
    // side: before a letter after spaces that follow plain text, which is always a break
    // (nothing the rules look back at passes a letter, nor do they look ahead past spaces).
    // Pieces of plain text take their breaks from the table; the others, run together, from
    // the rules.
    std::size_t rulesFrom = 0;      // where the text not yet handed to the rules starts
    std::size_t pieceStart = 0;     // where the piece being read starts
    unsigned pieceHas = 0;          // the classes in it so far, a bit each
    bool plainBeforeSpaces = false; // whether the last unit but spaces is plain
    const auto byRules = [&](std::size_t end) {
        if (rulesFrom < end) {
            const std::size_t first = breaks.size();
            FindWithIdeographicRuns(text.substr(rulesFrom, end - rulesFrom), breaks);
            for (std::size_t i = first; i < breaks.size(); ++i) {
                breaks[i] += rulesFrom;
            }
        }
    };
    const auto endPiece = [&](std::size_t end) {
        if (!IsPlain(pieceHas)) {
            return; // the rules take it along with what follows
        }
        byRules(pieceStart);
        for (std::size_t i = pieceStart + 1; i < end; ++i) {
            if (PlainBreakBefore(text, i)) {
                breaks.push_back(i);
            }
        }
        breaks.push_back(end);
        rulesFrom = end;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const TPlain here = PlainClass(text[i]);
        if (here == kLetter && plainBeforeSpaces && text[i - 1] == u' ') {
            endPiece(i);
            pieceStart = i;
            pieceHas = 0;
        }
        pieceHas |= 1U << here;
        if (here != kSpace) {
            plainBeforeSpaces = here != kOther;
        }
    }
    if (!text.empty()) {
        endPiece(text.size());
        byRules(text.size());
    }
}

std::size_t TUnicodeLineBreaks::CharacterStart(const TTextView& text, std::size_t position) const {
    return TextRules::GraphemeStart(text, position);
}
