#pragma once

// A property of the edit box's line wrapping over any sequence of edits (anywhere, to the text's
// end, left out of date as when memory runs out), idle steps, far jumps and islands: lines
// re-wrapped near each edit and brought up to date later equal the lines of a full wrap, the
// break finder's windows give the breaks it finds in the whole text, and at every moment every
// line starts after the one before it, where a grapheme starts (as ICU finds them). Two
// alphabets: one whose line-breaking rules fit in a table here (letters, digits, spaces, tabs,
// hyphens, ideographs, closing punctuation, line breaks, combining marks, emoji with skin tones
// and joiners, keycaps, regional indicators, bytes kept as lone surrogates, and long runs of
// marks, flags and letters, longer than the finder looks back), and one of mixed scripts
// (Devanagari conjuncts, Arabic, Hangul jamo and syllables, emoji sequences, flags, keycaps,
// runs of marks) under the same rules, measured as a font shapes them.

#include "Choices.h"
#include "IcuGraphemes.h"
#include "RandomText.h"
#include "editor/BreakCursor.h"
#include "editor/GapText.h"
#include "editor/ScreenLines.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace LineWrapProperty {

enum class TClass { Letter, Digit, Space, LineBreak, Hyphen, Wide, Closing, Mark, Joiner, Flag };

inline TClass ClassOf(char32_t c) {
    switch (c) {
    case U'\n':
        return TClass::LineBreak;
    case U' ':
    case U'\t':
        return TClass::Space;
    case U'-':
        return TClass::Hyphen;
    case U'。':
    case U'，':
        return TClass::Closing;
    case 0x301:
    case 0xFE0F:
    case 0x20E3:
    case 0x1F3FD: // a skin tone: attached to its emoji, though it has a width of its own
        return TClass::Mark;
    case 0x200D:
        return TClass::Joiner;
    default:
        break;
    }
    if (c >= U'0' && c <= U'9') {
        return TClass::Digit;
    }
    if (c >= 0x1F1E6 && c <= 0x1F1FF) {
        return TClass::Flag;
    }
    if (c >= 0x2E80 && (c < 0xD800 || c >= 0xE000)) {
        return TClass::Wide;
    }
    return TClass::Letter; // letters, and the lone surrogates of kept bytes
}

inline bool IsPictograph(char32_t c) {
    return c == 0x1F600 || c == 0x1F466;
}

inline int Width(char32_t c) {
    const TClass kind = ClassOf(c);
    if (kind == TClass::Joiner || (kind == TClass::Mark && c != 0x1F3FD)) {
        return 0;
    }
    return kind == TClass::Wide || kind == TClass::Flag || c == 0x1F3FD ? 12 : 6;
}

inline bool InsidePair(std::u16string_view text, std::size_t at) {
    return at > 0 && at < text.size() && text[at] >= 0xDC00 && text[at] < 0xE000 &&
           text[at - 1] >= 0xD800 && text[at - 1] < 0xDC00;
}

// The line-breaking rules for the alphabet, as the Unicode ones have them: marks and joiners
// take the class of the character they follow (a letter's at a text's or a line's start or after
// a space), flags pair up from the start of their run, no break before spaces, closing
// punctuation, hyphens or marks, a break after spaces, a hyphen (not before a digit), beside
// ideographs, between flags and letters, and none between letters and digits.
class TRuleBreaks : public TLineBreaks {
public:
    void Find(std::u16string_view text, std::vector<std::size_t>& breaks) const override {
        // What came before: the last character's class, the class marks take on after it, and
        // how many flag halves run up to it.
        TClass last = TClass::LineBreak;
        TClass base = TClass::Letter;
        std::size_t flags = 0;
        for (std::size_t at = 0; at < text.size();) {
            std::size_t length = 1;
            const TClass next = ClassOf(CharacterAt(text, at, length));
            if (at > 0 && MayBreak(last, base, flags, next)) {
                breaks.push_back(at);
            }
            if (next == TClass::Mark || next == TClass::Joiner) {
                if (last == TClass::Space || last == TClass::LineBreak) {
                    base = TClass::Letter;
                }
                flags = 0; // a flag half with a mark is a character of its own
            } else {
                base = next;
                flags = next == TClass::Flag ? flags + 1 : 0;
            }
            last = next;
            at += length;
        }
        breaks.push_back(text.size());
    }

private:
    static bool MayBreak(TClass last, TClass base, std::size_t flags, TClass next) {
        if (last == TClass::LineBreak) {
            return true;
        }
        if (next == TClass::LineBreak || next == TClass::Space || next == TClass::Mark ||
            next == TClass::Joiner || last == TClass::Joiner) {
            return false;
        }
        if (base == TClass::Space) {
            return true;
        }
        if (next == TClass::Closing || next == TClass::Hyphen) {
            return false;
        }
        if (base == TClass::Flag && next == TClass::Flag) {
            return flags % 2 == 0;
        }
        if (base == TClass::Hyphen) {
            return next != TClass::Digit;
        }
        const auto word = [](TClass c) { return c == TClass::Letter || c == TClass::Digit; };
        return !(word(base) && word(next));
    }
};

// What a run of the property is made of: the pieces of its texts, the widths of their
// characters, their line-breaking rules and where their graphemes end.
class TAlphabet {
public:
    virtual ~TAlphabet() = default;
    virtual std::u16string Piece(TChoices& choices) const = 0;
    virtual const TCharacterWidths& Widths() const = 0;
    // The break finder, as the box asks it about windows of the text.
    virtual const TLineBreaks& Breaks() const = 0;
    // For each offset of text, its end included, whether a grapheme may end there.
    virtual std::vector<bool> GraphemeBoundaries(std::u16string_view text) const = 0;
};

// The breaks a finder gives for the whole text, whatever window of it is asked about: what the
// windows of a wrap must agree with.
class TWholeTextBreaks : public TLineBreaks {
public:
    TWholeTextBreaks(std::u16string_view text, const TLineBreaks& finder)
        : text_(text), finder_(finder) {
        finder.Find(text, breaks_);
    }

    std::size_t CharacterStart(const TTextView& text, std::size_t position) const override {
        return finder_.CharacterStart(text, position);
    }

    void Find(std::u16string_view window, std::vector<std::size_t>& breaks) const override {
        const auto start = static_cast<std::size_t>(window.data() - text_.data());
        const std::size_t end = start + window.size();
        for (auto at = std::upper_bound(breaks_.begin(), breaks_.end(), start);
             at != breaks_.end() && *at <= end; ++at) {
            breaks.push_back(*at - start);
        }
        if (breaks.empty() || breaks.back() != window.size()) {
            breaks.push_back(window.size()); // a window's end is the end of its text
        }
    }

private:
    std::u16string_view text_;
    const TLineBreaks& finder_;
    std::vector<std::size_t> breaks_;
};

// The alphabet whose rules are the tables above.
class TTableAlphabet : public TAlphabet {
public:
    std::u16string Piece(TChoices& choices) const override { return RandomPiece(choices); }
    const TCharacterWidths& Widths() const override { return widths_; }
    const TLineBreaks& Breaks() const override { return graphemes_; }
    std::vector<bool> GraphemeBoundaries(std::u16string_view text) const override {
        return IcuGraphemes::Boundaries(text);
    }

private:
    static std::u16string RandomPiece(TChoices& choices) {
        static const std::u16string pieces[] = {u"a",
                                                u"bcd",
                                                u"efghijklmno",
                                                u" ",
                                                u"  ",
                                                u"\t",
                                                u"\n",
                                                u"-",
                                                u"5F -20 ",
                                                u"4A ",
                                                u"3",
                                                u"中",
                                                u"。",
                                                u"，",
                                                u"e\u0301",
                                                u"\u0301",
                                                u"\U0001F600",
                                                u"\U0001F466\U0001F3FD",
                                                u"\U0001F1E6",
                                                u"\U0001F466\u200D\U0001F466\u200D\U0001F466",
                                                u"\U0001F1E8\U0001F1F3",
                                                u"1\uFE0F\u20E3",
                                                u"\xDC8A",
                                                u"\xDCFF",
                                                u"\xDC0D"};
        switch (choices.Below(40)) {
        case 0: // runs longer than the break finder looks back
            return std::u16string(100 + choices.Below(300), u'x');
        case 1: {
            std::u16string flags;
            for (std::size_t n = 100 + choices.Below(1500); n > 0; --n) {
                flags += u"\U0001F1E8";
            }
            return flags;
        }
        case 2: {
            std::u16string marks(100 + choices.Below(300), u'\u0301');
            marks.front() = u'-';
            return marks;
        }
        default:
            return choices.Pick(pieces);
        }
    }

    TCharacterWidths widths_{Width};
    TRuleBreaks breaks_;
    IcuGraphemes::TBreaks graphemes_{breaks_};
};

// Mixed scripts under the table's rules, runs of them shaped by a font that draws each a little
// narrower than its characters alone, the ink of its last one 3 pixels past its end.
class TMixedAlphabet : public TAlphabet {
public:
    std::u16string Piece(TChoices& choices) const override {
        static const std::u16string_view more[] = {
            u"\u0915\u094D\u0937",                   // a conjunct: ka, virama, ssa
            u"\u0938\u094D\u0924\u094D\u0930\u0940", // stri
            u"\u0928\u092E\u0938\u094D\u0924\u0947 ",
            u"\u1100\u1100\u1161\u11A8\u11A8", // jamo of one syllable
            u"\uAC00\u11A8",
            u"\U0001F469\U0001F3FD\u200D\U0001F4BB", // a joined emoji with a skin tone
            u"\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F",
            u"#\uFE0F\u20E3",
            u"\u0645\u0631\u062D\u0628\u0627 ",
        };
        if (choices.OneIn(4)) {
            return std::u16string(choices.Pick(more));
        }
        return RandomText::Piece(choices);
    }
    const TCharacterWidths& Widths() const override { return widths_; }
    const TLineBreaks& Breaks() const override { return graphemes_; }
    std::vector<bool> GraphemeBoundaries(std::u16string_view text) const override {
        return IcuGraphemes::Boundaries(text);
    }

private:
    static TCharacterWidths::TRunWidth Shaped(std::u16string_view run) {
        int width = 0;
        for (const char16_t unit : run) {
            width += unit >= 0xDC00 && unit < 0xE000 ? 0 : Width(unit) * 5 / 6;
        }
        return {width, 3};
    }

    TCharacterWidths widths_{Width, Shaped};
    TRuleBreaks breaks_;
    IcuGraphemes::TBreaks graphemes_{breaks_};
};

// The code units around offset at, in hex, "|" at at.
inline std::string Units(std::u16string_view text, std::size_t at) {
    std::ostringstream out;
    out << std::hex;
    for (std::size_t i = at < 8 ? 0 : at - 8; i < std::min(text.size(), at + 8); ++i) {
        out << (i == at ? "| " : "") << static_cast<unsigned>(text[i]) << ' ';
    }
    return out.str();
}

inline std::string Describe(const std::vector<std::size_t>& starts) {
    std::ostringstream out;
    for (const std::size_t start : starts) {
        out << start << ' ';
    }
    return out.str();
}

// What is wrong with the island of lines, if anything: it lies among the stand-ins, and its
// lines are those a wrap from its start gives.
inline std::string IslandFault(const TTextView& text, int width, const TCharacterWidths& widths,
                               const TLineBreaks& breaks, const TScreenLines& lines) {
    if (!lines.HasIsland()) {
        return {};
    }
    if (lines.UpToDate() || lines.StaleFrom >= lines.IslandFrom ||
        lines.IslandFrom >= lines.IslandTo) {
        return "the island [" + std::to_string(lines.IslandFrom) + ", " +
               std::to_string(lines.IslandTo) + ") is out of place, the stale lines from " +
               std::to_string(lines.StaleFrom);
    }
    TLineStarts fromIsland;
    WrapStretch(text, width, widths, breaks, fromIsland, lines.IslandFrom, kUpToDate);
    const auto within = [&](const TLineStarts& starts) {
        std::vector<std::size_t> island;
        for (std::size_t line = starts.FirstAtOrAfter(lines.IslandFrom);
             line < starts.size() && starts[line] <= lines.IslandTo; ++line) {
            island.push_back(starts[line]);
        }
        return island;
    };
    const std::vector<std::size_t> expected = within(fromIsland);
    const bool ends =
        lines.IslandTo == kUpToDate || (!expected.empty() && expected.back() == lines.IslandTo);
    if (within(lines.Starts) != expected || !ends) {
        return "the island's lines are " + Describe(within(lines.Starts)) + "instead of " +
               Describe(expected) + "to " + std::to_string(lines.IslandTo);
    }
    return {};
}

// What is wrong with where the lines start, if anything: the first at 0, each after the one
// before it, where a grapheme starts, and at the text's end only after a line break.
inline std::string StartsFault(std::u16string_view text, const std::vector<bool>& graphemes,
                               const TScreenLines& lines) {
    const std::vector<std::size_t> starts = lines.Starts.ToVector();
    if (starts.empty() || starts[0] != 0) {
        return "the first line starts elsewhere than at 0";
    }
    for (std::size_t line = 1; line < starts.size(); ++line) {
        const std::size_t start = starts[line];
        if (start <= starts[line - 1] || start > text.size()) {
            return "line " + std::to_string(line) + " starts at " + std::to_string(start) +
                   ", after " + std::to_string(starts[line - 1]);
        }
        if (!graphemes[start]) {
            return "line " + std::to_string(line) + " starts inside a grapheme at " +
                   std::to_string(start) + " (" + Units(text, start) + ")";
        }
        if (start == text.size() && text.back() != u'\n') {
            return "an empty line at the end, after no line break";
        }
    }
    return {};
}

// Runs the property for up to steps edits and idle steps, or for as long as choices last; gives
// what went wrong, or nothing. Each width is wider than any grapheme of the alphabet.
inline std::string Check(TChoices& choices, const TAlphabet& alphabet,
                         std::size_t steps = kUpToDate) {
    static const int widths[] = {40, 63, 100, 120, 165};
    const int width = choices.Pick(widths);
    const TCharacterWidths& measure = alphabet.Widths();
    const TLineBreaks& finder = alphabet.Breaks();
    std::u16string text;
    if (choices.OneIn(3)) {
        // Evenly spaced hex, where an edit moves every line after it and lines go stale.
        for (std::size_t groups = 10 + choices.Below(1000); groups > 0; --groups) {
            text += u"5A ";
        }
    }
    // Short texts, of a few lines, where every edit is near a stale line, and long ones, longer
    // than the break finder is shown at once.
    static const std::size_t lengths[] = {100, 3000, 20000};
    for (std::size_t length = text.size() + choices.Below(choices.Pick(lengths));
         text.size() < length;) {
        text += alphabet.Piece(choices);
    }
    // The text as the box's store holds it, read across its gap: at one byte a unit while
    // every unit fits in one.
    TGapText store;
    store.Assign(text);
    std::ostringstream log;
    log << "width " << width << ", " << text.size() << " units; ";
    const auto full = [&] {
        return WrapLines(text, width, measure, TWholeTextBreaks(text, finder));
    };
    // How much text is wrapped at once: as the box has it, or little enough for the lines to go
    // out of date and for islands to be made far into the text.
    static const std::size_t atOnceChoices[] = {kWrapAtOnce, 300, 2000};
    const std::size_t atOnce = choices.Pick(atOnceChoices);
    log << "at once " << atOnce << "; ";
    TScreenLines lines{full()};
    if (choices.OneIn(2)) {
        const std::size_t limit = 1 + choices.Below(30);
        log << "first lines " << limit << "; ";
        lines = WrapFirstLines(store.View(), width, measure, finder, limit, atOnce);
    }
    std::vector<bool> graphemes = alphabet.GraphemeBoundaries(text);
    for (std::size_t step = 0; step < steps && choices.More(); ++step) {
        if (choices.OneIn(4)) {
            const std::size_t position = choices.Below(text.size() + 1);
            const std::size_t before = choices.Below(8);
            const std::size_t after = choices.Below(8);
            log << "wrap around " << position << " " << before << " " << after << "; ";
            WrapAround(store.View(), width, measure, finder, lines, position, before, after,
                       atOnce);
            const std::size_t line = lines.Starts.LineOf(position);
            if (!lines.Sure(line > before ? line - before : 0,
                            std::min(line + after, lines.Starts.size() - 1))) {
                return "the lines around " + std::to_string(position) + " are not sure after " +
                       log.str();
            }
        } else if (choices.OneIn(3)) {
            const std::size_t limit = 1 + choices.Below(50);
            log << "wrap on " << limit << "; ";
            ContinueWrapping(store.View(), width, measure, finder, lines, limit);
        } else {
            // Between graphemes, as the box edits, and often at a line's start, where an edit can
            // change the line before it most; or at any character, as a screen reader may ask;
            // or to the text's end.
            std::size_t from = choices.OneIn(2) ? lines.Starts[choices.Below(lines.Starts.size())]
                                                : choices.Below(text.size() + 1);
            from = std::min(from, text.size());
            const bool anywhere = choices.OneIn(5);
            while (anywhere ? InsidePair(text, from) : !graphemes[from]) {
                --from;
            }
            std::size_t removed = choices.OneIn(8) ? text.size() - from
                                                   : std::min(choices.Below(6), text.size() - from);
            while (anywhere ? InsidePair(text, from + removed) : !graphemes[from + removed]) {
                ++removed;
            }
            std::u16string inserted;
            for (std::size_t count = choices.Below(3); count > 0; --count) {
                inserted += alphabet.Piece(choices);
            }
            const bool outOfDate = choices.OneIn(6);
            const std::size_t limit = choices.OneIn(3) ? kUpToDate : 1 + choices.Below(8);
            log << (outOfDate ? "leave out of date " : "replace ") << removed << " at " << from
                << " by " << inserted.size() << " limit " << (limit == kUpToDate ? 0 : limit)
                << "; ";
            text.replace(from, removed, inserted);
            store.Replace(from, removed, inserted);
            graphemes = alphabet.GraphemeBoundaries(text);
            if (outOfDate) {
                LeaveOutOfDate(store.View(), lines, from, removed, inserted.size());
            } else {
                RewrapLines(store.View(), width, measure, finder, lines, from, removed,
                            inserted.size(), limit, atOnce);
            }
        }
        if (const std::string fault = StartsFault(text, graphemes, lines); !fault.empty()) {
            return fault + " after " + log.str();
        }
        // The break cursor, started anywhere, finds the whole text's breaks after its start.
        std::vector<std::size_t> breaks;
        finder.Find(text, breaks);
        for (int probe = 0; probe < 3; ++probe) {
            std::size_t from = choices.Below(text.size() + 1);
            if (InsidePair(text, from)) {
                --from;
            }
            TBreakCursor cursor(store.View(), finder, from);
            for (std::size_t at = from + 1; at <= std::min(text.size(), from + 3000); ++at) {
                if ((cursor.LastBreak(from, at) == at) !=
                    std::binary_search(breaks.begin(), breaks.end(), at)) {
                    return "the break cursor from " + std::to_string(from) + " is wrong at " +
                           std::to_string(at) + " (" + Units(text, at) + ") after " + log.str();
                }
            }
        }
        const std::vector<std::size_t> expected = full();
        const std::vector<std::size_t> windowed = WrapLines(store.View(), width, measure, finder);
        if (windowed != expected) {
            const auto differ =
                std::mismatch(windowed.begin(), windowed.end(), expected.begin(), expected.end());
            const std::size_t at = differ.first != windowed.end() ? *differ.first : text.size();
            return "the break finder's windows wrap otherwise than the whole text, a line at " +
                   std::to_string(at) + " (" + Units(text, at) + "): " + Describe(windowed) +
                   "instead of " + Describe(expected) + "after " + log.str();
        }
        for (const std::size_t start : expected) {
            if (!graphemes[start]) {
                return "a line starts inside a grapheme at " + std::to_string(start) + " (" +
                       Units(text, start) + ") after " + log.str();
            }
        }
        const std::vector<std::size_t> starts = lines.Starts.ToVector();
        for (std::size_t line = 0; line < expected.size() && expected[line] <= lines.StaleFrom;
             ++line) {
            if (line >= lines.Starts.size() || lines.Starts[line] != expected[line]) {
                return "a line before the stale ones is wrong: " + Describe(starts) +
                       "instead of " + Describe(expected) + "after " + log.str();
            }
        }
        if (const std::string island = IslandFault(store.View(), width, measure, finder, lines);
            !island.empty()) {
            return island + " after " + log.str();
        }
        TScreenLines finished = lines;
        while (!ContinueWrapping(store.View(), width, measure, finder, finished, 50)) {
        }
        if (!(finished.Starts == expected)) {
            return "wrapping on gives " + Describe(finished.Starts.ToVector()) + "instead of " +
                   Describe(expected) + "after " + log.str();
        }
    }
    return {};
}

} // namespace LineWrapProperty
