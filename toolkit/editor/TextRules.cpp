#include "TextRules.h"

#include "IcuText.h"
#include "Utf16.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <unicode/brkiter.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <vector>

namespace TextRules {

namespace {

// How far around a position word motions and double-clicks look: far more than any word a box
// shows.
constexpr std::size_t kWordReach = 1024;

int32_t At32(std::size_t offset) {
    return static_cast<int32_t>(offset);
}

std::size_t FromIcu(int32_t offset, std::size_t fallback) {
    return offset == icu::BreakIterator::DONE ? fallback : static_cast<std::size_t>(offset);
}

// The boundary at or before offset, which is no boundary: the start of the segment holding it.
// (ICU's preceding() would first move an offset inside a surrogate pair to the pair's start.)
std::size_t StartBefore(icu::BreakIterator* iterator, std::size_t offset) {
    iterator->following(At32(offset));
    return FromIcu(iterator->previous(), 0);
}

// Units between which a grapheme always ends, whatever stands around them, so that most text
// needs no iterator: Latin before the combining marks (but CR, which joins LF), CJK punctuation,
// kana and ideographs, and full-width forms. None joins what follows or what comes before.
bool IsSimple(char16_t unit) {
    return (unit < 0x300 && unit != u'\r') || (unit >= 0x3000 && unit < 0x302A) ||
           (unit >= 0x3030 && unit < 0x3099) || (unit >= 0x309B && unit < 0x3100) ||
           (unit >= 0x4E00 && unit < 0xA000) || (unit >= 0xFF01 && unit < 0xFF9E);
}

// Whether a character joins nothing before it, nor, as before, anything after it, by its
// grapheme break property: neither a mark or joiner (which also ends a conjunct's virama), nor a
// regional indicator (which pairs), nor Hangul jamo or syllables, nor what prepends, nor CR.
bool JoinsNothing(char32_t c) {
    switch (u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_GRAPHEME_CLUSTER_BREAK)) {
    case U_GCB_OTHER:
    case U_GCB_CONTROL:
    case U_GCB_LF:
        return true;
    default:
        return false;
    }
}

// Whether a grapheme surely ends at offset, told from the characters beside it alone: between
// two that join nothing (most text, emoji side by side too) there is no rule to ask.
bool SurelyBoundary(const TTextView& text, std::size_t offset) {
    if (offset == 0 || offset >= text.size()) {
        return true;
    }
    if (IsSimple(text[offset - 1]) && IsSimple(text[offset])) {
        return true;
    }
    if (Utf16::SplitsPair(text, offset)) {
        return false;
    }
    std::size_t length = 1;
    return JoinsNothing(CharacterAt(text, CharacterBefore(text, offset), length)) &&
           JoinsNothing(CharacterAt(text, offset, length));
}

// Where ICU cannot help (no memory), the caret still steps over whole code points.
std::size_t NextCodePoint(const TTextView& text, std::size_t position) {
    std::size_t length = 1;
    CharacterAt(text, position, length);
    return position + length;
}

// The segment holding the unit at inside, by iterator, set on text; a code point where there is
// no iterator. One iterator asked again and again keeps what it found, and moves on cheaply.
TSegment SegmentIn(icu::BreakIterator* iterator, const TTextView& text, std::size_t inside) {
    if (iterator == nullptr) {
        const std::size_t start = Utf16::SplitsPair(text, inside) ? inside - 1 : inside;
        return {start, start < text.size() ? NextCodePoint(text, start) : start};
    }
    const std::size_t end = FromIcu(iterator->following(At32(inside)), text.size());
    return {FromIcu(iterator->previous(), 0), end};
}

// Whether c makes its cluster one symbol that Backspace takes whole: a zero-width joiner, a
// variation selector, the keycap mark, a regional indicator, an emoji modifier (skin tone), a
// tag, or a pictograph.
bool IsSymbolPart(char32_t c) {
    return c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || c == 0x20E3 || IsRegionalIndicator(c) ||
           (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F) ||
           (c >= 0xE0100 && c <= 0xE01EF) ||
           u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_EXTENDED_PICTOGRAPHIC);
}

// Whether text [from, to) followed by text [after, ...) ends on a grapheme boundary: whether
// what Backspace leaves before the caret would still be whole characters.
bool EndsCleanly(const TTextView& text, std::size_t from, std::size_t to, std::size_t after) {
    // A few characters after are enough: a grapheme's end is decided by what follows closely.
    constexpr std::size_t kFollowing = 32;
    const std::size_t following = std::min(kFollowing, text.size() - after);
    std::u16string joined(to - from + following, u'\0');
    text.CopyOut(from, to - from, joined.data());
    text.CopyOut(after, following, joined.data() + (to - from));
    return IsGraphemeBoundary(TTextView(joined), to - from);
}

bool IsEmoji(char32_t c) {
    const auto point = static_cast<UChar32>(c);
    return u_hasBinaryProperty(point, UCHAR_EXTENDED_PICTOGRAPHIC) ||
           u_hasBinaryProperty(point, UCHAR_REGIONAL_INDICATOR);
}

// Whether the character at i is an emoji or a regional indicator (half a flag), which a
// double-click takes as a letter.
bool IsEmojiAt(const TTextView& text, std::size_t i) {
    std::size_t length = 1;
    return i < text.size() && IsEmoji(CharacterAt(text, i, length));
}

bool IsLetterOrNumberAt(const TTextView& text, std::size_t i) {
    std::size_t length = 1;
    return i < text.size() && (U_GET_GC_MASK(static_cast<UChar32>(CharacterAt(text, i, length))) &
                               (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

// A space as a standard box's word motions see one: the separators and the controls that
// space text.
bool IsSpace(char32_t c) {
    return c == U' ' || (c >= U'\t' && c <= U'\r') || c == 0x85 ||
           (c > 0x7F && (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_Z_MASK) != 0);
}

// What a word motion sees in a character: a space, a mark of ASCII punctuation, a Han
// ideograph, or any other (letters, digits, symbols, emoji, CJK punctuation).
enum class TWordClass { Space, Punctuation, Han, Other };

TWordClass ClassOf(char32_t c) {
    constexpr std::u16string_view kPunctuation = u"!\"#$%&'()*+,-./:;<=>?@[\\]^`{|}~";
    if (IsSpace(c)) {
        return TWordClass::Space;
    }
    if (c < 0x80 && kPunctuation.find(static_cast<char16_t>(c)) != kPunctuation.npos) {
        return TWordClass::Punctuation;
    }
    if ((c >= 0x3400 && c < 0xA000) || (c >= 0xF900 && c < 0xFB00) ||
        (c >= 0x20000 && c < 0x40000)) {
        return TWordClass::Han;
    }
    return TWordClass::Other;
}

TWordClass ClassAt(const TTextView& text, std::size_t i) {
    std::size_t length = 1;
    return i < text.size() ? ClassOf(CharacterAt(text, i, length)) : TWordClass::Space;
}

// The starts of the graphemes in [from, to], from and to included, from a grapheme's start.
std::vector<std::size_t> GraphemeStarts(const TTextView& text, std::size_t from, std::size_t to) {
    std::vector<std::size_t> starts{from};
    icu::BreakIterator* graphemes = BreakIteratorOver(TBreakKind::Grapheme, text);
    for (std::size_t at = from; at < to;) {
        at = graphemes != nullptr ? FromIcu(graphemes->following(At32(at)), text.size())
                                  : NextCodePoint(text, at);
        starts.push_back(std::min(at, to));
    }
    return starts;
}

// Whether a dictionary's word, or a word by the rules, starts at the boundary at: Han text goes
// by the words of the dictionary.
bool StartsWordAt(icu::BreakIterator* words, std::size_t at) {
    if (words == nullptr || !words->isBoundary(At32(at))) {
        return false;
    }
    words->next();
    return words->getRuleStatus() >= UBRK_WORD_NONE_LIMIT;
}

// Whether a word motion stops at the grapheme start at, with the grapheme start before it at
// before: where a run of spaces ends, and where a run of punctuation meets a run of anything
// else but spaces, as a standard box stops; within and beside Han text, where the words'
// dictionary starts a word instead.
bool StopsAt(const TTextView& text, icu::BreakIterator* words, std::size_t before, std::size_t at) {
    const TWordClass previous = ClassAt(text, before);
    const TWordClass next = ClassAt(text, at);
    if (previous == TWordClass::Han || next == TWordClass::Han) {
        return StartsWordAt(words, at);
    }
    return next != TWordClass::Space && (previous == TWordClass::Space || previous != next);
}

// The paragraph around position, no more than reach units on either side of it.
TSegment ParagraphWithin(const TTextView& text, std::size_t position, std::size_t reach) {
    std::size_t start = position;
    const std::size_t low = position > reach ? position - reach : 0;
    while (start > low && !EndsParagraph(text[start - 1])) {
        --start;
    }
    std::size_t end = position;
    const std::size_t high = std::min(text.size(), position + reach);
    while (end < high && !EndsParagraph(text[end])) {
        ++end;
    }
    return {start, end};
}

// Where the paragraph holding at starts and ends (before its break), read across the store run
// by run however far it goes.
std::size_t ParagraphStart(const TTextView& text, std::size_t at) {
    while (at > 0) {
        const TTextView::TRun run = text.RunBefore(at);
        std::size_t k = run.Size;
        if (run.Narrow != nullptr) {
            const void* found = memrchr(run.Narrow, '\n', run.Size);
            k = found == nullptr
                    ? 0
                    : static_cast<std::size_t>(static_cast<const char*>(found) - run.Narrow) + 1;
        } else {
            while (k > 0 && !EndsParagraph(run.Wide[k - 1])) {
                --k;
            }
        }
        if (k > 0) {
            return at - run.Size + k;
        }
        at -= run.Size;
    }
    return 0;
}

std::size_t ParagraphEnd(const TTextView& text, std::size_t at) {
    while (at < text.size()) {
        const TTextView::TRun run = text.RunAt(at);
        std::size_t k = 0;
        if (run.Narrow != nullptr) {
            const void* found = std::memchr(run.Narrow, '\n', run.Size);
            k = found == nullptr
                    ? run.Size
                    : static_cast<std::size_t>(static_cast<const char*>(found) - run.Narrow);
        } else {
            k = static_cast<std::size_t>(
                std::find_if(run.Wide, run.Wide + run.Size,
                             [](char16_t unit) { return EndsParagraph(unit); }) -
                run.Wide);
        }
        if (k < run.Size) {
            return at + k;
        }
        at += run.Size;
    }
    return text.size();
}

// Whether no grapheme rule reads through the unit: a rule that looks back (through marks,
// joiners, linkers or regional indicators) stops at it, and whether a boundary follows it
// depends only on what follows. Only a few common scripts are told: Latin before the marks,
// Arabic letters, Hangul jamo and syllables, Han.
bool EndsGraphemeContext(char16_t unit) {
    return unit < 0x0300 || (unit >= 0x0620 && unit <= 0x064A) ||
           (unit >= 0x1100 && unit < 0x1200) || (unit >= 0x3400 && unit < 0x4DC0) ||
           (unit >= 0x4E00 && unit < 0xA000) || (unit >= 0xAC00 && unit < 0xD7A4);
}

} // namespace

bool IsGraphemeBoundary(const TTextView& text, std::size_t offset) {
    if (SurelyBoundary(text, offset)) {
        return true;
    }
    icu::BreakIterator* graphemes = BreakIteratorOver(TBreakKind::Grapheme, text);
    return graphemes != nullptr ? graphemes->isBoundary(At32(offset))
                                : !Utf16::SplitsPair(text, offset);
}

std::size_t GraphemeStart(const TTextView& text, std::size_t offset) {
    offset = std::min(offset, text.size());
    if (SurelyBoundary(text, offset)) {
        return offset;
    }
    icu::BreakIterator* graphemes = BreakIteratorOver(TBreakKind::Grapheme, text);
    if (graphemes == nullptr) {
        return Utf16::SplitsPair(text, offset) ? offset - 1 : offset;
    }
    return graphemes->isBoundary(At32(offset)) ? offset : StartBefore(graphemes, offset);
}

std::size_t GraphemesSettleAt(const TTextView& text, std::size_t editEnd,
                              std::size_t limit) noexcept {
    std::size_t at = editEnd;
    while (at < std::min(limit, text.size()) && !EndsGraphemeContext(text[at])) {
        ++at;
    }
    return at;
}

std::size_t NearestGraphemeBoundary(const TTextView& text, std::size_t offset) {
    const std::size_t start = GraphemeStart(text, offset);
    if (start == offset || offset >= text.size()) {
        return start;
    }
    const std::size_t end = NextGrapheme(text, start);
    return offset - start <= end - offset ? start : end;
}

std::size_t NextGrapheme(const TTextView& text, std::size_t position) {
    if (position >= text.size()) {
        return text.size();
    }
    if (SurelyBoundary(text, position + 1)) {
        return position + 1;
    }
    icu::BreakIterator* graphemes = BreakIteratorOver(TBreakKind::Grapheme, text);
    return graphemes != nullptr ? FromIcu(graphemes->following(At32(position)), text.size())
                                : NextCodePoint(text, position);
}

std::size_t PreviousGrapheme(const TTextView& text, std::size_t position) {
    position = std::min(position, text.size());
    if (position == 0) {
        return 0;
    }
    if (SurelyBoundary(text, position - 1)) {
        return position - 1;
    }
    icu::BreakIterator* graphemes = BreakIteratorOver(TBreakKind::Grapheme, text);
    if (graphemes == nullptr) {
        return CharacterBefore(text, position);
    }
    return graphemes->isBoundary(At32(position)) ? FromIcu(graphemes->preceding(At32(position)), 0)
                                                 : StartBefore(graphemes, position);
}

std::size_t BackspaceStart(const TTextView& text, std::size_t position) {
    position = std::min(position, text.size());
    if (position == 0) {
        return 0;
    }
    const std::size_t grapheme = PreviousGrapheme(text, position);
    const std::size_t last = CharacterBefore(text, position);
    if (last <= grapheme) {
        return grapheme;
    }
    for (std::size_t i = grapheme, length = 1; i < position; i += length) {
        if (IsSymbolPart(CharacterAt(text, i, length))) {
            return grapheme;
        }
    }
    return EndsCleanly(text, grapheme, last, position) ? last : grapheme;
}

std::size_t NextWordStart(const TTextView& text, std::size_t position) {
    if (position >= text.size()) {
        return text.size();
    }
    // At a paragraph's end the next stop is the next paragraph's start.
    if (EndsParagraph(text[position])) {
        return position + 1;
    }
    const std::size_t end = ParagraphWithin(text, position, kWordReach).End;
    const std::vector<std::size_t> starts =
        GraphemeStarts(text, GraphemeStart(text, position), end);
    icu::BreakIterator* words = BreakIteratorOver(TBreakKind::Word, text);
    for (std::size_t i = 1; i + 1 < starts.size(); ++i) {
        if (starts[i] > position && StopsAt(text, words, starts[i - 1], starts[i])) {
            return starts[i];
        }
    }
    // The paragraph's end, or as far as the reach goes, on a character's start.
    const std::size_t stop =
        end == text.size() || EndsParagraph(text[end]) ? end : GraphemeStart(text, end);
    return stop > position ? stop : NextGrapheme(text, position);
}

std::size_t PreviousWordStart(const TTextView& text, std::size_t position) {
    position = std::min(position, text.size());
    if (position == 0) {
        return 0;
    }
    // At a paragraph's start the previous stop is the previous paragraph's end.
    if (EndsParagraph(text[position - 1])) {
        return position - 1;
    }
    const std::size_t start =
        GraphemeStart(text, ParagraphWithin(text, position, kWordReach).Start);
    const std::vector<std::size_t> starts = GraphemeStarts(text, start, position);
    icu::BreakIterator* words = BreakIteratorOver(TBreakKind::Word, text);
    for (std::size_t i = starts.size() - 1; i-- > 1;) {
        if (starts[i] < position && StopsAt(text, words, starts[i - 1], starts[i])) {
            return starts[i];
        }
    }
    return start;
}

TSegment SegmentAt(const TTextView& text, std::size_t offset, TSegmentKind kind) {
    if (text.empty()) {
        return {};
    }
    const std::size_t inside = std::min(offset, text.size() - 1);
    const TBreakKind breaks = kind == TSegmentKind::Grapheme ? TBreakKind::Grapheme
                              : kind == TSegmentKind::Word   ? TBreakKind::Word
                                                             : TBreakKind::Sentence;
    icu::BreakIterator* iterator = BreakIteratorOver(breaks, text);
    if (iterator == nullptr || kind == TSegmentKind::Grapheme) {
        return SegmentIn(iterator, text, inside);
    }
    // Words and sentences end where a character does: Unicode's rules for them pass over marks
    // and joiners, and so may pair the halves of flags otherwise than graphemes do. A boundary
    // inside a character is none; the segments on either side of it are one.
    std::size_t end = FromIcu(iterator->following(At32(inside)), text.size());
    while (end < text.size() && !IsGraphemeBoundary(text, end)) {
        end = FromIcu(iterator->next(), text.size());
    }
    iterator->following(At32(inside));
    std::size_t start = FromIcu(iterator->previous(), 0);
    while (start > 0 && !IsGraphemeBoundary(text, start)) {
        start = FromIcu(iterator->previous(), 0);
    }
    return {start, end};
}

TSegment WordAt(const TTextView& text, std::size_t position) {
    position = std::min(position, text.size());
    const TSegment paragraph = ParagraphWithin(text, position, kWordReach);
    if (paragraph.Start == paragraph.End) {
        return {position, position};
    }
    icu::BreakIterator* words = BreakIteratorOver(TBreakKind::Word, text);
    const auto word = [&](std::size_t at) { return SegmentIn(words, text, at); };
    // Within the paragraph, and whole graphemes.
    const auto clipped = [&](TSegment segment) {
        const std::size_t start = GraphemeStart(text, std::max(segment.Start, paragraph.Start));
        std::size_t end = std::min(segment.End, paragraph.End);
        if (!IsGraphemeBoundary(text, end)) {
            end = NextGrapheme(text, end);
        }
        return TSegment{start, end};
    };
    const auto wordLike = [&](std::size_t at) {
        return IsLetterOrNumberAt(text, at) || IsEmojiAt(text, at);
    };
    const auto isWord = [&](TSegment segment) {
        return segment.Start < segment.End && wordLike(segment.Start);
    };
    // Emoji are words, and one with the words and emoji right beside them (ab👍🏽cd, flags side
    // by side), as in a standard box.
    const auto chosen = [&](TSegment segment) {
        for (bool emoji = IsEmojiAt(text, segment.Start);
             segment.End < paragraph.End && wordLike(segment.End) &&
             (emoji || IsEmojiAt(text, segment.End));) {
            emoji = IsEmojiAt(text, segment.End);
            segment.End = word(segment.End).End;
        }
        for (bool emoji = IsEmojiAt(text, segment.Start); segment.Start > paragraph.Start;) {
            const TSegment before = word(segment.Start - 1);
            if (!isWord(before) || !(emoji || IsEmojiAt(text, before.Start))) {
                break;
            }
            emoji = IsEmojiAt(text, before.Start);
            segment.Start = before.Start;
        }
        return clipped(segment);
    };
    // On spaces, the word before them is meant, past any further spaces and line separators
    // (U+2028, never selected), as a standard box takes it; punctuation before them is
    // selected as itself, except before a line separator; with nothing before them, nothing at
    // their start.
    if (position < paragraph.End && IsSpaceAt(text, position)) {
        std::size_t end = position;
        while (end > paragraph.Start && IsSpaceAt(text, end - 1)) {
            --end;
        }
        if (end == paragraph.Start) {
            return {end, end};
        }
        const TSegment before = word(end - 1);
        if (isWord(before)) {
            return chosen(before);
        }
        return text[position] == 0x2028 ? TSegment{end, end} : clipped(before);
    }
    if (position < paragraph.End) {
        const TSegment here = word(position);
        if (isWord(here)) {
            return chosen(here);
        }
        if (position == paragraph.Start) {
            return clipped(here);
        }
    }
    // Between a word and what follows it, or right of a line's end, the word before is meant.
    const TSegment before = word(position - 1);
    if (isWord(before)) {
        return chosen(before);
    }
    if (position == paragraph.End) {
        return {position, position}; // after a space or punctuation at a line's end: nothing
    }
    return clipped(word(position));
}

TSegment ParagraphAt(const TTextView& text, std::size_t offset) {
    offset = std::min(offset, text.size());
    return {ParagraphStart(text, offset), ParagraphEnd(text, offset)};
}

bool IsSpaceAt(const TTextView& text, std::size_t i) {
    std::size_t length = 1;
    return i < text.size() && IsSpace(CharacterAt(text, i, length));
}

} // namespace TextRules
