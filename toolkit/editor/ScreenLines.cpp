#include "ScreenLines.h"

#include "BreakCursor.h"
#include "ShapedRuns.h"
#include "TextRules.h"

#include <algorithm>

namespace {

// How many lines before those asked for an island's wrap starts from a guessed start, so that
// its lines have settled into where a full wrap would put them by then, and how many it wraps
// past them.
constexpr std::size_t kSettlingLines = 50;
constexpr std::size_t kIslandMargin = 50;
// How far back from a guessed start an island looks for a line break to start after, where a
// line starts whatever came before it.
constexpr std::size_t kParagraphReach = 1 << 14;
// How many units after an edit an island starts at the least to be kept: more than the breaks
// look ahead; how far back the text bears on its lines is told by BreakContextStart and
// ShapedRuns::SettleAt.
constexpr std::size_t kIslandContext = 128;

// What a wrap of the box's text needs.
struct TWrapping {
    const TTextView& Text;
    int Width;
    const TCharacterWidths& Widths;
    const TLineBreaks& Breaks;
};

// Moves the line starts after an edit along with the text, dropping those inside what it
// removed, and the one it would move onto line 0.
void ShiftStarts(TLineStarts& starts, std::size_t from, std::size_t removed, std::size_t inserted) {
    const std::size_t first = std::max<std::size_t>(1, starts.FirstAtOrAfter(from));
    std::size_t kept = std::max(first, starts.FirstAtOrAfter(from + removed));
    if (from == 0 && inserted == 0 && kept < starts.size() && starts[kept] == removed) {
        ++kept;
    }
    starts.Replace(first, kept, {},
                   static_cast<std::ptrdiff_t>(inserted) - static_cast<std::ptrdiff_t>(removed));
}

// Whether the line starting at start is one the wrap made, exact or in the island, rather than a
// stand-in moved along with the edits.
bool IsWrapped(const TScreenLines& lines, std::size_t start) {
    return start <= lines.StaleFrom ||
           (lines.HasIsland() && start >= lines.IslandFrom && start <= lines.IslandTo);
}

// Keeps the stand-in lines that start in [from, to] at the start of a character, where an edit
// may have joined what they start with to what precedes it: each moved to the start of its
// character through breaks, or dropped where breaks is none or its line would be left empty (at
// the text's end, where an edit took the line break before it).
// Without breaks it needs no memory.
void KeepStandInsOnCharacters(const TTextView& text, const TLineBreaks* breaks, TScreenLines& lines,
                              std::size_t from, std::size_t to) {
    TLineStarts& starts = lines.Starts;
    const std::size_t first = std::max<std::size_t>(1, starts.FirstAtOrAfter(from));
    std::size_t last = starts.FirstAfter(to);
    for (std::size_t line = first; line < last && line < starts.size();) {
        const std::size_t start = starts[line];
        if (IsWrapped(lines, start)) {
            ++line;
            continue;
        }
        // A line starts at the text's end only after a line break.
        const bool empty = start == text.size() && !IsLineBreak(text[start - 1]);
        const std::size_t moved = breaks != nullptr ? breaks->CharacterStart(text, start) : start;
        if (empty) {
            starts.Replace(line, line + 1, {}, 0);
            --last;
        } else if (moved == start && breaks != nullptr) {
            ++line;
        } else if (moved > starts[line - 1] && breaks != nullptr) {
            starts.Replace(line, line + 1, {&moved, 1}, 0);
            ++line;
        } else {
            starts.Replace(line, line + 1, {}, 0);
            --last;
        }
    }
}

// Where offset, a line's start in the old text, is after an edit: moved with the text after
// what the edit removed, at the edit's end if inside it.
std::size_t Moved(std::size_t offset, std::size_t from, std::size_t removed, std::size_t inserted) {
    if (offset == kUpToDate || offset <= from) {
        return offset;
    }
    return offset >= from + removed ? offset - removed + inserted : from + inserted;
}

// Moves the island along with the text after an edit.
void MoveIsland(TScreenLines& lines, std::size_t from, std::size_t removed, std::size_t inserted) {
    lines.IslandFrom = Moved(lines.IslandFrom, from, removed, inserted);
    lines.IslandTo = Moved(lines.IslandTo, from, removed, inserted);
}

// What an edit does to the island.
enum class TIslandFate {
    Kept,    // none, or the edit lies well before it: it moves with the text
    Inside,  // its lines are to be wrapped anew near the edit, within the island
    Trimmed, // the edit lies after it: the lines the edit may change are no longer in it
    Dropped, // the edit reaches into what its first lines depend on: they are stand-ins now
};

// Where the lines known up to end (exact, or the island's, end being the start of the line a wrap
// gave after them) stay known after an edit that changes the breaks after context > end. The
// last of them ends where the line from end would first overflow, which lies up to the start of
// the line after that: where the edit reaches that far (found by wrapping those two lines, or
// taken to be so without wrapping), they are known only up to the start of their last line.
std::size_t KnownEndAfterEdit(const TWrapping* wrapping, const TLineStarts& starts, std::size_t end,
                              std::size_t context) {
    const std::size_t line = starts.LineOf(end);
    if (line == 0 || starts[line] != end) {
        return end;
    }
    if (wrapping != nullptr && LineStartAfter(wrapping->Text, wrapping->Width, wrapping->Widths,
                                              wrapping->Breaks, end, 2) < context) {
        return end;
    }
    return starts[line - 1];
}

// Sorts out the island before an edit of the text (text is the new text, the lines are still
// the old ones): trims or drops it where the edit touches it.
TIslandFate IslandBeforeEdit(const TTextView& text, const TWrapping* wrapping, TScreenLines& lines,
                             std::size_t from, std::size_t removed, std::size_t inserted) {
    if (!lines.HasIsland()) {
        return TIslandFate::Kept;
    }
    const std::size_t editEnd = from + inserted;
    if (lines.IslandFrom >= from + removed) {
        const std::size_t islandFrom = lines.IslandFrom - removed + inserted;
        if (islandFrom >= editEnd + kIslandContext &&
            BreakContextStart(text, islandFrom) >= editEnd &&
            ShapedRuns::SettleAt(text, editEnd, islandFrom) <= islandFrom) {
            return TIslandFate::Kept;
        }
    }
    const std::size_t context = FirstBreakAnEditCanChange(text, from);
    if (from < lines.IslandTo && context >= lines.IslandFrom) {
        return TIslandFate::Inside;
    }
    if (from >= lines.IslandTo) {
        const std::size_t changed =
            context > lines.IslandTo
                ? KnownEndAfterEdit(wrapping, lines.Starts, lines.IslandTo, context)
                : lines.Starts[FirstLineAnEditCanChange(text, lines.Starts, from)];
        lines.IslandTo = std::min(lines.IslandTo, changed);
        if (lines.IslandTo > lines.IslandFrom) {
            return TIslandFate::Trimmed;
        }
    }
    lines.DropIsland();
    return TIslandFate::Dropped;
}

// Where an island ends after its lines were re-wrapped within it up to islandEnd (where it ended,
// moved with the edit) without stopping short: there, where a line starts; else the re-wrap ran
// to the text's end, which the island now reaches.
std::size_t IslandEndAfterRewrap(const TScreenLines& lines, std::size_t islandEnd) {
    const std::size_t line = lines.Starts.FirstAtOrAfter(islandEnd);
    return line < lines.Starts.size() && lines.Starts[line] == islandEnd ? islandEnd : kUpToDate;
}

// Trims the island after a re-wrap of the exact lines that stopped at the line starting at
// stale, the first at or past the stale lines: the old lines before it are gone, the island's
// first ones among them where stale lies past the island's start, which then starts at its first
// line after stale.
void TrimIslandAfterRewrap(TScreenLines& lines, std::size_t stale) {
    if (!lines.HasIsland() || stale == kUpToDate || stale <= lines.IslandFrom) {
        return;
    }
    const std::size_t next = lines.Starts.FirstAfter(stale);
    lines.IslandFrom = next < lines.Starts.size() ? lines.Starts[next] : kUpToDate;
    if (lines.IslandFrom >= lines.IslandTo) {
        lines.DropIsland();
    }
}

// Where an island's wrap starts for lines from a guessed start on: after a line break not far
// before it, where a line starts anyway, if there is one after the exact lines.
std::size_t IslandStart(const TTextView& text, std::size_t guess, std::size_t exactEnd) {
    const std::size_t reach = guess > kParagraphReach ? guess - kParagraphReach : 0;
    for (std::size_t i = guess; i > std::max(reach, exactEnd + 1); --i) {
        if (IsLineBreak(text[i - 1])) {
            return i;
        }
    }
    return guess;
}

} // namespace

bool TScreenLines::Sure(std::size_t first, std::size_t last) const {
    const auto endsBy = [&](std::size_t line, std::size_t offset) {
        return offset == kUpToDate || (line + 1 < Starts.size() && Starts[line + 1] <= offset);
    };
    return endsBy(last, StaleFrom) ||
           (HasIsland() && Starts[first] >= IslandFrom && endsBy(last, IslandTo));
}

TScreenLines WrapFirstLines(const TTextView& text, int width, const TCharacterWidths& widths,
                            const TLineBreaks& breaks, std::size_t lineLimit, std::size_t atOnce) {
    if (text.size() <= atOnce) {
        return {WrapLines(text, width, widths, breaks)};
    }
    TScreenLines lines{TLineStarts(), 0};
    if (ContinueWrapping(text, width, widths, breaks, lines, lineLimit, kUpToDate)) {
        return lines;
    }
    const std::size_t known = lines.StaleFrom;
    GuessLines(text, breaks, known, text.size(), known / (lines.Starts.size() - 1), lines.Starts);
    return lines;
}

void RewrapLines(const TTextView& text, int width, const TCharacterWidths& widths,
                 const TLineBreaks& breaks, TScreenLines& lines, std::size_t from,
                 std::size_t removed, std::size_t inserted, std::size_t lineLimit,
                 std::size_t atOnce) {
    const TWrapping wrapping{text, width, widths, breaks};
    const TIslandFate island = IslandBeforeEdit(text, &wrapping, lines, from, removed, inserted);
    const std::size_t context = FirstBreakAnEditCanChange(text, from);
    const std::size_t settled = TextRules::GraphemesSettleAt(text, from + inserted);
    if (!lines.UpToDate() && context > lines.StaleFrom) {
        // The last exact line may end otherwise where the edit lies in the line after it.
        lines.StaleFrom = KnownEndAfterEdit(&wrapping, lines.Starts, lines.StaleFrom, context);
        if (island == TIslandFate::Inside) {
            // The island's lines re-wrapped as the exact ones would be, within it: up to where
            // they rejoin its old lines, or else to the first line they make past its end.
            const std::size_t islandEnd = Moved(lines.IslandTo, from, removed, inserted);
            const TRewrapBounds bounds{lines.Starts.LineOf(lines.IslandFrom), islandEnd, lineLimit,
                                       atOnce};
            const std::size_t stale = RewrapLines(text, width, widths, breaks, lines.Starts, from,
                                                  removed, inserted, bounds);
            lines.IslandTo = stale != kUpToDate ? stale : IslandEndAfterRewrap(lines, islandEnd);
        } else {
            // Among lines out of date already, where no line can be trusted to rejoin: they
            // move with the text, to be wrapped anew from the stale offset on.
            ShiftStarts(lines.Starts, from, removed, inserted);
            MoveIsland(lines, from, removed, inserted);
        }
        KeepStandInsOnCharacters(text, &breaks, lines, from, settled);
        return;
    }
    // Where the lines that were out of date already start now.
    const std::size_t staleAt = Moved(lines.StaleFrom, from, removed, inserted);
    // A re-wrap that rejoins the old lines before reaching those out of date leaves them so.
    const TRewrapBounds bounds{0, staleAt, lineLimit, atOnce};
    const std::size_t stale =
        RewrapLines(text, width, widths, breaks, lines.Starts, from, removed, inserted, bounds);
    lines.StaleFrom = std::min(staleAt, stale);
    MoveIsland(lines, from, removed, inserted);
    TrimIslandAfterRewrap(lines, stale);
    if (lines.UpToDate() || lines.IslandFrom <= lines.StaleFrom) {
        lines.DropIsland();
    }
    KeepStandInsOnCharacters(text, &breaks, lines, from, settled);
}

void LeaveOutOfDate(const TTextView& text, TScreenLines& lines, std::size_t from,
                    std::size_t removed, std::size_t inserted) noexcept {
    const std::size_t context = FirstBreakAnEditCanChange(text, from);
    std::size_t changed = lines.Starts[FirstLineAnEditCanChange(text, lines.Starts, from)];
    if (!lines.UpToDate() && context > lines.StaleFrom) {
        // Unwrapped, the line after the exact ones may be the edit's: the last exact line may
        // end otherwise.
        changed =
            std::min(changed, KnownEndAfterEdit(nullptr, lines.Starts, lines.StaleFrom, context));
    }
    if (IslandBeforeEdit(text, nullptr, lines, from, removed, inserted) == TIslandFate::Inside) {
        // The lines the edit can change are stand-ins now: the island ends before them.
        lines.IslandTo = changed;
        if (lines.IslandTo <= lines.IslandFrom) {
            lines.DropIsland();
        }
    }
    ShiftStarts(lines.Starts, from, removed, inserted);
    MoveIsland(lines, from, removed, inserted);
    lines.StaleFrom = std::min(lines.StaleFrom, changed);
    if (lines.IslandFrom <= lines.StaleFrom) {
        lines.DropIsland();
    }
    KeepStandInsOnCharacters(text, nullptr, lines, from,
                             TextRules::GraphemesSettleAt(text, from + inserted));
}

bool ContinueWrapping(const TTextView& text, int width, const TCharacterWidths& widths,
                      const TLineBreaks& breaks, TScreenLines& lines, std::size_t lineLimit,
                      std::size_t measurementLimit) {
    if (lines.UpToDate()) {
        return true;
    }
    // From the last line known to be right, every line anew: the old ones after it may come
    // from several edits, so meeting one of them proves nothing; meeting the island's does.
    const std::size_t from = lines.Starts[lines.Starts.LineOf(lines.StaleFrom)];
    const TStretchEnd end = WrapStretch(text, width, widths, breaks, lines.Starts, from, lineLimit,
                                        lines.IslandFrom, lines.IslandTo, measurementLimit);
    if (end.Rejoined) {
        lines.StaleFrom = lines.IslandTo;
        lines.DropIsland();
    } else {
        lines.StaleFrom = end.Last;
        if (lines.HasIsland() && lines.StaleFrom >= lines.IslandFrom) {
            // Past the island's start without meeting its lines: what is left of it starts at
            // its first line after.
            const std::size_t next = lines.Starts.FirstAfter(lines.StaleFrom);
            lines.IslandFrom = next < lines.Starts.size() ? lines.Starts[next] : kUpToDate;
            if (lines.UpToDate() || lines.IslandFrom >= lines.IslandTo) {
                lines.DropIsland();
            }
        }
    }
    return lines.UpToDate();
}

void WrapAround(const TTextView& text, int width, const TCharacterWidths& widths,
                const TLineBreaks& breaks, TScreenLines& lines, std::size_t position,
                std::size_t before, std::size_t after, std::size_t atOnce) {
    TLineStarts& starts = lines.Starts;
    // Each round makes more lines sure, until those asked for are.
    for (;;) {
        const std::size_t line = starts.LineOf(position);
        const std::size_t first = line > before ? line - before : 0;
        const std::size_t last = std::min(line + after, starts.size() - 1);
        if (lines.Sure(first, last)) {
            return;
        }
        const std::size_t staleLine = starts.LineOf(lines.StaleFrom);
        if (starts[first] < lines.StaleFrom + atOnce) {
            // Near enough for the exact lines to be wrapped on up to them.
            const std::size_t wanted = last > staleLine ? last - staleLine : 0;
            ContinueWrapping(text, width, widths, breaks, lines, wanted + kIslandMargin, kUpToDate);
            continue;
        }
        // Where the lines asked for would be wrapped from, a little before them.
        const std::size_t guessLine =
            std::max(staleLine + 1, first > kSettlingLines ? first - kSettlingLines : 0);
        const std::size_t from = IslandStart(text, starts[guessLine], lines.StaleFrom);
        if (lines.HasIsland() && starts[first] >= lines.IslandFrom && from <= lines.IslandTo) {
            // Lines in the island or a little after it: on from the island's end.
            const std::size_t wanted = last - starts.LineOf(lines.IslandTo);
            lines.IslandTo = WrapStretch(text, width, widths, breaks, starts, lines.IslandTo,
                                         wanted + kIslandMargin)
                                 .Last;
            continue;
        }
        // An island of its own, which takes in the island there is where it meets its lines.
        const std::size_t lineLimit = last - starts.LineOf(from) + kSettlingLines + kIslandMargin;
        const TStretchEnd end = WrapStretch(text, width, widths, breaks, starts, from, lineLimit,
                                            lines.IslandFrom, lines.IslandTo);
        if (!end.Rejoined) {
            lines.IslandTo = end.Last;
        }
        lines.IslandFrom = from;
    }
}
