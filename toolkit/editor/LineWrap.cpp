#include "LineWrap.h"

#include "BreakCursor.h"
#include "ShapedRuns.h"
#include "TextRules.h"

#include <algorithm>
#include <type_traits>

namespace {

// The most code units a line holds, which only a line of characters of no width reaches.
constexpr std::size_t kMostUnitsOnALine = 4096;

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// The advance of each character as a wrap measures it: its own width for simple text; within a
// run of text a font shapes (joined Arabic letters, jamo that make a syllable, an emoji
// sequence), its share of the shaped width of the piece of the run that holds it, the piece's
// characters sharing it as they share their widths alone. A long run is measured in pieces cut
// at fixed places from its start, where graphemes start, so that how a character is measured
// follows from the text alone and never from where the wrap began.
class TAdvances {
public:
    TAdvances(const TTextView& text, const TCharacterWidths& widths)
        : text_(text), widths_(widths) {}

    // The advance of c, the character at text[i], drawn x pixels from the line's start. The wrap
    // asks for characters in order from a grapheme's start on, a regional indicator it comes to
    // first being the first half of a flag.
    int At(std::size_t i, char32_t c, int x) {
        if (c < kFirstShaped) {
            return widths_.Advance(c, x); // simple text, as fast as ever
        }
        if (i >= pieceStart_ && i < pieceEnd_) {
            return piece_[i - pieceStart_];
        }
        if (!widths_.MeasuresRuns() || !TCharacterWidths::Shapes(c)) {
            return widths_.Advance(c, x);
        }
        const ShapedRuns::TJoin before = i > 0 ? ShapedRuns::JoinAt(text_, i) : TJoinNo;
        if (StandsAlone(i, c, before)) {
            return widths_.Advance(c, x);
        }
        MeasurePieceAt(i, before);
        return piece_[i - pieceStart_];
    }

    // How far the ink of the character at text[i, i + length) reaches past its advance where a
    // line may end after it: the overhang of a shaped word that ends there, before a space, a
    // line break or the text's end. At(i) comes first.
    int OverhangAt(std::size_t i, std::size_t length) const {
        const std::size_t next = i + length;
        if (pieceOverhang_ == 0 || next != pieceEnd_ || i < pieceStart_) {
            return 0;
        }
        std::size_t unused = 1;
        const char32_t after = next < text_.size() ? At(next, unused) : U' ';
        return IsSpace(after) || IsLineBreak(after) ? pieceOverhang_ : 0;
    }

    // Whether text[i] lies in the shaped piece measured last.
    bool InRun(std::size_t i) const { return i >= pieceStart_ && i < pieceEnd_; }

    // The width of text[from, to) drawn from a line's start.
    int WidthOf(std::size_t from, std::size_t to) {
        int x = 0;
        for (std::size_t i = from; i < to;) {
            std::size_t length = 1;
            x += At(i, CharacterAt(text_, i, length), x);
            i += length;
        }
        return x;
    }

private:
    // Characters below this one are simple text (TCharacterWidths::Shapes).
    static constexpr char32_t kFirstShaped = 0x0590;
    // How far apart the places lie where a long run is cut into the pieces measured.
    static constexpr std::size_t kPiece = 64;

    char32_t At(std::size_t i, std::size_t& length) const { return CharacterAt(text_, i, length); }

    // Whether c, at i, is an emoji with nothing joined to it (no joiner before it, as before
    // tells, none of what extends a symbol after it, no flag to pair with), which is a run of
    // its own, as wide shaped as alone: the common case, told without measuring a run.
    bool StandsAlone(std::size_t i, char32_t c, ShapedRuns::TJoin before) const {
        if (c < 0x1F000 || c >= 0x20000 || IsRegionalIndicator(c) || ShapedRuns::IsExtender(c) ||
            before != TJoinNo) {
            return false;
        }
        const std::size_t next = i + (c >= 0x10000 ? 2 : 1);
        return next >= text_.size() || ShapedRuns::JoinAt(text_, next) == TJoinNo;
    }

    // The start of the run that holds the character at i, which joins the one before it as
    // before says: the run measured last where it holds i, else as far back as its characters
    // join, i being no flag's second half.
    std::size_t RunStartAt(std::size_t i, ShapedRuns::TJoin before) const {
        if (i >= runFrom_ && (i < runKnownTo_ || (i == runKnownTo_ && runGoesOn_))) {
            return runFrom_;
        }
        if (before != ShapedRuns::TJoin::Yes) {
            return i;
        }
        std::size_t start = i;
        while (start > 0) {
            const ShapedRuns::TJoin join = ShapedRuns::JoinAt(text_, start);
            const bool paired = join == ShapedRuns::TJoin::IfPaired && start != i &&
                                !TextRules::IsGraphemeBoundary(text_, start);
            if (join == TJoinNo || (join == ShapedRuns::TJoin::IfPaired && !paired)) {
                break;
            }
            start = CharacterBefore(text_, start);
        }
        return start;
    }

    // Where the run that holds i ends, looked for up to limit at most.
    std::size_t RunEndFrom(std::size_t i, std::size_t limit) const {
        std::size_t length = 1;
        char32_t before = At(i, length);
        // Whether before is the first half of a flag.
        bool firstHalf = IsRegionalIndicator(before);
        std::size_t end = i + length;
        for (const std::size_t last = std::min(limit, text_.size()); end < last; end += length) {
            const char32_t c = At(end, length);
            const ShapedRuns::TJoin join = ShapedRuns::Joins(before, c);
            const bool pairs = join == ShapedRuns::TJoin::IfPaired;
            if (join == TJoinNo || (pairs && !firstHalf)) {
                break;
            }
            firstHalf = IsRegionalIndicator(c) && !pairs;
            before = c;
        }
        return end;
    }

    // Where a run that starts at from is cut the k-th time (k > 0): where the grapheme holding
    // the unit k pieces on starts, or at that unit where the grapheme reaches back a piece or
    // more.
    std::size_t CutAt(std::size_t from, std::size_t k) const {
        const std::size_t at = from + k * kPiece;
        const std::size_t start = TextRules::GraphemeStart(text_, at);
        if (start + kPiece > at) {
            return start;
        }
        return Utf16::SplitsPair(text_, at) ? at - 1 : at;
    }

    // Measures the piece of its run that holds i, which joins the character before it as before
    // says.
    void MeasurePieceAt(std::size_t i, ShapedRuns::TJoin before) {
        const std::size_t from = RunStartAt(i, before);
        const std::size_t k = (i - from) / kPiece;
        // The run's end, if it comes before the end of the piece after the one i lies in.
        const std::size_t end = RunEndFrom(i, from + (k + 2) * kPiece + 1);
        std::size_t start = k == 0 ? from : CutAt(from, k);
        std::size_t stop = end;
        if (from + (k + 1) * kPiece < end) {
            const std::size_t next = CutAt(from, k + 1);
            if (next <= i) {
                start = next;
                stop = from + (k + 2) * kPiece < end ? CutAt(from, k + 2) : end;
            } else {
                stop = next;
            }
        }
        runFrom_ = from;
        runKnownTo_ = stop;
        runGoesOn_ = stop < end;
        Measure(start, stop);
    }

    // Measures the piece text[start, stop) of a run.
    void Measure(std::size_t start, std::size_t stop) {
        std::size_t length = 1;
        const char32_t first = At(start, length);
        pieceOverhang_ = 0;
        if (stop - start == length) {
            // A character alone is as wide shaped as it is.
            piece_.assign(length, 0);
            piece_[0] = widths_.Advance(first, 0);
        } else {
            const std::u16string_view units = text_.Piece(start, stop - start, units_);
            const TCharacterWidths::TShapedRun& shaped = widths_.Shaped(units);
            piece_.assign(shaped.Advances.begin(), shaped.Advances.end());
            pieceOverhang_ = shaped.Overhang;
            KeepSimpleTextAlone(units);
        }
        pieceStart_ = start;
        pieceEnd_ = stop;
    }

    // Gives the characters of the piece measured last, whose units are piece, that the font
    // does not shape (which a joiner takes into the run) their width alone, whichever of the run
    // the wrap came to first. Those below kFirstShaped the wrap measures alone anyway; the
    // letters of the common joining scripts and emoji are told at a glance.
    void KeepSimpleTextAlone(std::u16string_view piece) {
        for (std::size_t k = 0; k < piece.size();) {
            const char16_t unit = piece[k];
            if (unit < 0x1200) {
                ++k;
                continue;
            }
            if (unit >= 0xD83C && unit < 0xD840 && k + 1 < piece.size() &&
                Utf16::IsLowSurrogate(piece[k + 1])) {
                k += 2; // an emoji
                continue;
            }
            std::size_t length = 1;
            const char32_t c = CharacterAt(piece, k, length);
            if (!TCharacterWidths::Shapes(c)) {
                piece_[k] = widths_.Advance(c, 0);
            }
            k += length;
        }
    }

    static constexpr ShapedRuns::TJoin TJoinNo = ShapedRuns::TJoin::No;

    TTextView text_;
    const TCharacterWidths& widths_;
    std::u16string units_; // a piece that lies on both sides of the text's gap
    std::size_t pieceStart_ = 0;
    std::size_t pieceEnd_ = 0;
    std::vector<int> piece_; // the advance at each unit of the piece measured last
    int pieceOverhang_ = 0;  // and how far its last character's ink reaches past its end
    // The run of the piece measured last: it starts at runFrom_ and holds the text up to
    // runKnownTo_, and goes on after it where runGoesOn_.
    std::size_t runFrom_ = 0;
    std::size_t runKnownTo_ = 0;
    bool runGoesOn_ = false;
};

// The run of regional indicators that the wrap is in, which pair up into flags counted from the
// run's start: followed as the wrap walks, so that a break inside a long run of flags needs no
// look back to where it began.
class TFlagRun {
public:
    TFlagRun(const TTextView& text, std::size_t start) : text_(text), wrapStart_(start) {}

    // Notes the character c at i.
    void See(std::size_t i, char32_t c) {
        if (!IsRegionalIndicator(c)) {
            return;
        }
        if (i != end_) {
            std::size_t length = 0;
            // A run that began before the wrap did has a start unknown here.
            const bool before =
                i == wrapStart_ && i >= 2 && IsRegionalIndicator(CharacterAt(text_, i - 2, length));
            start_ = before ? kUpToDate : i;
        }
        end_ = i + 2;
    }

    // Whether position lies between two indicators of the run, and if so the start of the flag
    // that holds it.
    bool Holds(std::size_t position, std::size_t& flagStart) const {
        if (start_ == kUpToDate || position <= start_ || position >= end_) {
            return false;
        }
        flagStart = (position - start_) % 4 == 0 ? position : position - 2;
        return true;
    }

private:
    TTextView text_;
    std::size_t wrapStart_;
    std::size_t start_ = kUpToDate;
    std::size_t end_ = kUpToDate;
};

// How many of units [0, run) fit on from x, printable ASCII each, with their widths added to x:
// up to the first that is no printable ASCII, or does not fit but for the first character of a
// line (units[0] is the line's first when first is set). Units are bytes or UTF-16 code units.
template <class Unit>
std::size_t FittingAscii(const Unit* units, std::size_t run,
                         const TCharacterWidths::TPlainAscii& widths, bool first, int width,
                         int& x) {
    std::size_t k = 0;
    for (; k < run; ++k) {
        const auto unit = static_cast<std::make_unsigned_t<Unit>>(units[k]);
        const int advance = unit < 0x80 ? widths[unit] : -1;
        // A space hangs past the edge; the rest must fit, but for the first character of a
        // line.
        const bool fits = unit == ' ' || x + advance <= width;
        if (advance < 0 || (!fits && !(first && k == 0))) {
            break;
        }
        x += advance;
    }
    return k;
}

// Runs of printable ASCII on a line that goes on fitting, the bulk of most texts, from a table of
// their widths, with none of the checks other text needs: from i, with the line starting at
// lineStart and x pixels wide so far, up to the first unit the general step must look at (one
// that is no printable ASCII, does not fit, or where a line of no width would be cut).
std::size_t PlainRun(const TTextView& text, const TCharacterWidths::TPlainAscii& widths,
                     std::size_t i, std::size_t lineStart, int width, int& x) {
    const std::size_t along = i - lineStart;
    if (along >= kMostUnitsOnALine && along % kMostUnitsOnALine == 0) {
        return i;
    }
    const std::size_t cut = lineStart + kMostUnitsOnALine * (along / kMostUnitsOnALine + 1);
    while (i < std::min(cut, text.size())) {
        const TTextView::TRun units = text.RunAt(i);
        const std::size_t run = std::min(units.Size, cut - i);
        const bool first = i == lineStart;
        const std::size_t k = units.Narrow != nullptr
                                  ? FittingAscii(units.Narrow, run, widths, first, width, x)
                                  : FittingAscii(units.Wide, run, widths, first, width, x);
        i += k;
        if (k < run) {
            break;
        }
    }
    return i;
}

// Wraps text from start, the start of a line, calling line(offset) with the start of each line
// after it until line returns false.
template <class OnLine>
void Wrap(const TTextView& wrapped, int width, const TCharacterWidths& widths,
          const TLineBreaks& breaks, std::size_t start, OnLine&& line) {
    // A copy of the view, which the compiler can keep in registers: nothing the loop writes
    // can change it.
    const TTextView text = wrapped;
    TBreakCursor opportunities(text, breaks, start);
    TAdvances advances(text, widths);
    std::size_t lineStart = start;
    int x = 0;
    std::size_t i = start;
    const auto breakAt = [&](std::size_t at) {
        lineStart = at;
        x = advances.WidthOf(at, i);
        return line(at);
    };
    TFlagRun flags(text, start);
    const auto characterStart = [&](std::size_t at) {
        std::size_t flagStart = at;
        return flags.Holds(at, flagStart) ? flagStart : breaks.CharacterStart(text, at);
    };
    const TCharacterWidths::TPlainAscii* plain = widths.PlainAscii();
    while (i < text.size()) {
        std::size_t length = 1;
        char32_t c = CharacterAt(text, i, length);
        // A letter that a font shapes with what comes before it (after an emoji and a joiner)
        // is measured with its run, whose overhang may not fit.
        if (c < 0x80 && plain != nullptr && (*plain)[c] >= 0 && !advances.InRun(i)) {
            i = PlainRun(text, *plain, i, lineStart, width, x);
            if (i == text.size()) {
                break;
            }
            c = CharacterAt(text, i, length);
        }
        flags.See(i, c);
        if (IsLineBreak(c)) {
            i += length;
            if (!breakAt(i)) {
                return;
            }
            continue;
        }
        if (i - lineStart >= kMostUnitsOnALine && (i - lineStart) % kMostUnitsOnALine == 0) {
            // A line of characters of no width is drawn a line at a time like any other.
            const std::size_t at = characterStart(i);
            if (at > lineStart && !breakAt(at)) {
                return;
            }
        }
        int advance = advances.At(i, c, x);
        // Spaces at a line's end hang past the edge, however many; the line breaks before what
        // follows them.
        if (!IsSpace(c)) {
            // Break at the last opportunity on this line, or else before the character as the
            // user sees it that does not fit; one that fills a line alone stays on it. A
            // character of no width (a mark, a joiner) stays with the one before it.
            while (x + advance + advances.OverhangAt(i, length) > width && advance > 0 &&
                   i > lineStart) {
                std::size_t at = opportunities.LastBreak(lineStart, i);
                if (at > lineStart) {
                    // The rules allow a break before a mark that follows a space.
                    at = characterStart(at);
                }
                if (at <= lineStart) {
                    if (x + advance <= width) {
                        break; // only ink past the edge, which the line's first word may keep
                    }
                    at = characterStart(i);
                }
                if (at <= lineStart) {
                    break;
                }
                if (!breakAt(at)) {
                    return;
                }
                advance = advances.At(i, c, x);
            }
        }
        x += advance;
        i += length;
    }
}

} // namespace

std::vector<std::size_t> WrapLines(const TTextView& text, int width, const TCharacterWidths& widths,
                                   const TLineBreaks& breaks) {
    std::vector<std::size_t> starts{0};
    Wrap(text, width, widths, breaks, 0, [&starts](std::size_t start) {
        starts.push_back(start);
        return true;
    });
    return starts;
}

std::size_t LineStartAfter(const TTextView& text, int width, const TCharacterWidths& widths,
                           const TLineBreaks& breaks, std::size_t from, std::size_t count) {
    if (count == 0) {
        return from;
    }
    std::size_t start = text.size();
    Wrap(text, width, widths, breaks, from, [&](std::size_t next) {
        start = next;
        return --count > 0;
    });
    return count == 0 ? start : text.size();
}

std::size_t FirstBreakAnEditCanChange(const TTextView& text, std::size_t from) {
    return from > kBreakLookahead ? BreakContextStart(text, from - kBreakLookahead) : 0;
}

std::size_t FirstLineAnEditCanChange(const TTextView& text, const TLineStarts& starts,
                                     std::size_t from) {
    // A line's end depends on the text up to the character that did not fit on it, and on the
    // text after that which decides whether a line may break before it. That character is at
    // most the first of the line after next, so lines more than one before the line holding the
    // text that can decide breaks at the edit stay as they are.
    const std::size_t touched = starts.LineOf(FirstBreakAnEditCanChange(text, from));
    return touched > 0 ? touched - 1 : 0;
}

std::size_t RewrapLines(const TTextView& text, int width, const TCharacterWidths& widths,
                        const TLineBreaks& breaks, TLineStarts& starts, std::size_t from,
                        std::size_t removed, std::size_t inserted, const TRewrapBounds& bounds) {
    const std::size_t restart =
        std::max(bounds.FirstLine, FirstLineAnEditCanChange(text, starts, from));
    // The lines after restart as the text now breaks, until they meet the old ones.
    std::vector<std::size_t> rewrapped;
    // Once a line starts where one started before, past the edit and past the text that could
    // change the breaks after it, the rest is as it was.
    const std::size_t editEnd = from + inserted;
    std::size_t rejoined = starts.size();
    std::size_t linesPastEdit = 0;
    std::size_t stale = kUpToDate;
    // Where a line start of the new text was in the old one.
    const auto oldStart = [&](std::size_t start) {
        return start >= editEnd ? start - inserted + removed : start;
    };
    // Where the runs a font shapes, and where long ones are cut, no longer depend on the edit:
    // looked for from where the last look ended, no further than the line start come to.
    std::size_t runsSettle = kUpToDate;
    std::size_t looked = editEnd;
    const auto runsSettled = [&](std::size_t start) {
        if (runsSettle == kUpToDate && looked < start) {
            const std::size_t settled = ShapedRuns::SettleAt(text, looked, start);
            runsSettle = settled <= start ? settled : kUpToDate;
            looked = start;
        }
        return runsSettle <= start;
    };
    Wrap(text, width, widths, breaks, starts[restart], [&](std::size_t start) {
        if (start < bounds.StaleAt && start >= editEnd &&
            BreakContextStart(text, start) >= editEnd && runsSettled(start)) {
            const std::size_t same = starts.FirstAtOrAfter(oldStart(start));
            if (same < starts.size() && same > restart && starts[same] == oldStart(start)) {
                rejoined = same;
                return false;
            }
        }
        rewrapped.push_back(start);
        if (start < editEnd && editEnd - start > bounds.AtOnce &&
            rewrapped.size() >= bounds.LineLimit) {
            // Deep in a long text brought in: lines of the length of those so far stand in for
            // the rest of it, and the old lines after it move with the text.
            GuessLines(text, breaks, start, editEnd, (start - starts[restart]) / rewrapped.size(),
                       rewrapped);
            stale = start;
            rejoined = std::max(restart + 1, starts.FirstAtOrAfter(from + removed));
            return false;
        }
        if (start >= bounds.StaleAt || (start >= editEnd && ++linesPastEdit >= bounds.LineLimit)) {
            // Lines out of date ahead, or enough for now: the old lines after this one, shifted,
            // stand in until wrapped again.
            stale = start;
            rejoined = std::max(restart + 1, starts.FirstAfter(oldStart(start)));
            return false;
        }
        return true;
    });
    // The old lines from rejoined on move with the text, but for those inside what the edit
    // removed, which go; those before the edit stay.
    const std::size_t firstMoved = std::max(rejoined, starts.FirstAtOrAfter(from + removed));
    const std::size_t firstGone = std::max(rejoined, starts.FirstAtOrAfter(from));
    for (std::size_t line = rejoined; line < firstGone; ++line) {
        rewrapped.push_back(starts[line]);
    }
    starts.Replace(restart + 1, firstMoved, rewrapped,
                   static_cast<std::ptrdiff_t>(inserted) - static_cast<std::ptrdiff_t>(removed));
    return stale;
}

TStretchEnd WrapStretch(const TTextView& text, int width, const TCharacterWidths& widths,
                        const TLineBreaks& breaks, TLineStarts& starts, std::size_t from,
                        std::size_t lineLimit, std::size_t rejoinFrom, std::size_t rejoinTo,
                        std::size_t measurementLimit) {
    const std::size_t measuredBefore = widths.Measurements();
    const std::size_t first = starts.FirstAtOrAfter(from);
    const bool known = first < starts.size() && starts[first] == from;
    std::vector<std::size_t> wrapped;
    if (!known) {
        wrapped.push_back(from);
    }
    std::size_t keptFrom = starts.size();
    TStretchEnd end;
    Wrap(text, width, widths, breaks, from, [&](std::size_t start) {
        if (start >= rejoinFrom && start < rejoinTo) {
            const std::size_t same = starts.FirstAtOrAfter(start);
            if (same < starts.size() && starts[same] == start) {
                keptFrom = same;
                end = {start, true};
                return false;
            }
        }
        wrapped.push_back(start);
        if (wrapped.size() >= lineLimit ||
            widths.Measurements() - measuredBefore >= measurementLimit) {
            keptFrom = starts.FirstAfter(start);
            end = {start, false};
            return false;
        }
        return true;
    });
    const std::size_t replacedFrom = known ? first + 1 : first;
    starts.Replace(replacedFrom, std::max(replacedFrom, keptFrom), wrapped, 0);
    return end;
}
