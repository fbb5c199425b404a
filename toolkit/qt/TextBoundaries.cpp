#include "TextBoundaries.h"

#include "WordBreaks.h"

#include <QList>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <string_view>
#include <unicode/uchar.h>
#include <vector>

namespace {

// How far around a position word motions and double-clicks look: far more than any word a box
// shows.
constexpr qsizetype kWordReach = 1024;

// Whether c makes its cluster one symbol that Backspace takes whole: a zero-width joiner, a
// variation selector, the keycap mark, a regional indicator, an emoji modifier (skin tone) or a
// tag.
bool IsSymbolPart(char32_t c) {
    return c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || c == 0x20E3 ||
           (c >= 0x1F1E6 && c <= 0x1F1FF) || (c >= 0x1F3FB && c <= 0x1F3FF) ||
           (c >= 0xE0020 && c <= 0xE007F) || (c >= 0xE0100 && c <= 0xE01EF);
}

// Whether the character at i is an emoji or a regional indicator (half a flag), which a
// double-click takes as a letter.
bool IsEmojiAt(QStringView text, qsizetype i) {
    if (i < 0 || i >= text.size()) {
        return false;
    }
    qsizetype length = 1;
    const auto point = static_cast<UChar32>(TextSegments::CodePointAt(text, i, length));
    return u_hasBinaryProperty(point, UCHAR_EXTENDED_PICTOGRAPHIC) ||
           u_hasBinaryProperty(point, UCHAR_REGIONAL_INDICATOR);
}

// What a word motion sees in a character: a space, a mark of ASCII punctuation, a Han
// ideograph, or any other (letters, digits, symbols, emoji, CJK punctuation).
enum class TWordClass { Space, Punctuation, Han, Other };

TWordClass ClassOf(char32_t c) {
    constexpr std::u16string_view kPunctuation = u"!\"#$%&'()*+,-./:;<=>?@[\\]^`{|}~";
    if (QChar::isSpace(c)) {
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

// A word motion goes from one paragraph to the next by stopping at the break that ends it; a
// line separator (U+2028) only breaks the line, and counts as a space.
using TextSegments::EndsParagraph;

// The places between characters (as the user sees them) of text in [from, to], a window within
// one paragraph, where Ctrl+Left and Ctrl+Right stop, as a standard box stops: where a run of
// spaces ends, and where a run of punctuation meets a run of anything else but spaces. Within
// and beside Han text, where the words' dictionary starts a word instead.
class WordStops {
public:
    WordStops(QStringView text, qsizetype from, qsizetype to) : text_(text), from_(from) {
        const QStringView window = text.sliced(from, to - from);
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, window.data(), window.size(),
                                      nullptr, 0);
        bool han = false;
        for (qsizetype at = 0; at >= 0; at = graphemes.toNextBoundary()) {
            starts_.push_back(at);
            const TWordClass c = at < window.size() ? ClassOf(window.mid(at, 2).toUcs4().value(0))
                                                    : TWordClass::Space;
            classes_.push_back(c);
            han = han || c == TWordClass::Han;
        }
        if (han) {
            dictionary_ = WordBreaks::Find(window);
        }
    }

    // The characters' starts in the window, from its start to its end: offsets in text.
    std::size_t Size() const { return starts_.size(); }
    qsizetype At(std::size_t i) const { return from_ + starts_[i]; }

    // Whether a word motion stops at the start i, within the window (neither of its ends).
    bool StopsAt(std::size_t i) const {
        const TWordClass before = classes_[i - 1];
        const TWordClass after = classes_[i];
        // A window cut inside a character sees other characters than the whole text.
        if (TextSegments::GraphemeStart(text_, At(i)) != At(i)) {
            return false;
        }
        if (before == TWordClass::Han || after == TWordClass::Han) {
            const auto found = std::lower_bound(
                dictionary_.begin(), dictionary_.end(), starts_[i],
                [](const WordBreaks::TBoundary& b, qsizetype at) { return b.Offset < at; });
            return found != dictionary_.end() && found->Offset == starts_[i] && found->StartsWord;
        }
        return after != TWordClass::Space && (before == TWordClass::Space || before != after);
    }

private:
    QStringView text_;
    qsizetype from_;
    std::vector<qsizetype> starts_;
    std::vector<TWordClass> classes_;
    std::vector<WordBreaks::TBoundary> dictionary_;
};

} // namespace

namespace TextBoundaries {

qsizetype NextGrapheme(QStringView text, qsizetype position) {
    if (position >= text.size()) {
        return text.size();
    }
    return TextSegments::At(text, position, QTextBoundaryFinder::Grapheme).End;
}

qsizetype PreviousGrapheme(QStringView text, qsizetype position) {
    if (position <= 0) {
        return 0;
    }
    return TextSegments::At(text, position - 1, QTextBoundaryFinder::Grapheme).Start;
}

qsizetype BackspaceStart(QStringView text, qsizetype position) {
    const qsizetype grapheme = PreviousGrapheme(text, position);
    const QStringView cluster = text.sliced(grapheme, position - grapheme);
    const QList<uint> characters = cluster.toUcs4();
    if (characters.size() <= 1 || std::any_of(characters.begin(), characters.end(), [](uint c) {
            return IsSymbolPart(static_cast<char32_t>(c));
        })) {
        return grapheme;
    }
    // The last code point: both halves of a surrogate pair.
    const bool pair = position - 2 >= grapheme && text[position - 1].isLowSurrogate() &&
                      text[position - 2].isHighSurrogate();
    return position - (pair ? 2 : 1);
}

qsizetype NextWordStart(QStringView text, qsizetype position) {
    if (position >= text.size()) {
        return text.size();
    }
    // At a paragraph's end the next stop is the next paragraph's start.
    if (EndsParagraph(text[position])) {
        return position + 1;
    }
    qsizetype end = position;
    const qsizetype reach = std::min(text.size(), position + kWordReach);
    while (end < reach && !EndsParagraph(text[end])) {
        ++end;
    }
    const WordStops stops(text, position, end);
    for (std::size_t i = 1; i + 1 < stops.Size(); ++i) {
        if (stops.StopsAt(i)) {
            return stops.At(i);
        }
    }
    // The paragraph's end, or as far as the reach goes, on a character's start.
    const qsizetype stop = end == text.size() || EndsParagraph(text[end])
                               ? end
                               : TextSegments::GraphemeStart(text, end);
    return stop > position ? stop : NextGrapheme(text, position);
}

qsizetype PreviousWordStart(QStringView text, qsizetype position) {
    if (position <= 0) {
        return 0;
    }
    // At a paragraph's start the previous stop is the previous paragraph's end.
    if (EndsParagraph(text[position - 1])) {
        return position - 1;
    }
    qsizetype start = position;
    const qsizetype reach = std::max<qsizetype>(0, position - kWordReach);
    while (start > reach && !EndsParagraph(text[start - 1])) {
        --start;
    }
    const WordStops stops(text, start, position);
    for (std::size_t i = stops.Size() - 1; i-- > 1;) {
        if (stops.StopsAt(i)) {
            return stops.At(i);
        }
    }
    return TextSegments::GraphemeStart(text, start);
}

TextSegments::TSegment WordAt(QStringView text, qsizetype position) {
    const TextSegments::TSegment paragraph =
        TextSegments::ParagraphAround(text, position, kWordReach);
    if (paragraph.Start == paragraph.End) {
        return {position, position};
    }
    // Within the paragraph, and whole graphemes: Unicode's words can start or end inside one
    // (marks after a kept byte, a mark between regional indicators).
    const auto clipped = [&](TextSegments::TSegment segment) {
        const qsizetype start =
            TextSegments::GraphemeStart(text, std::max(segment.Start, paragraph.Start));
        qsizetype end = std::min(segment.End, paragraph.End);
        if (end < text.size() && TextSegments::GraphemeStart(text, end) != end) {
            end = TextSegments::At(text, end, QTextBoundaryFinder::Grapheme).End;
        }
        return TextSegments::TSegment{start, end};
    };
    const auto wordLike = [&](qsizetype at) {
        return text[at].isLetterOrNumber() || IsEmojiAt(text, at);
    };
    const auto isWord = [&](TextSegments::TSegment segment) {
        return segment.Start < segment.End && wordLike(segment.Start);
    };
    // Emoji are words, and one with the words and emoji right beside them (ab👍🏽cd, flags side
    // by side), as in a standard box.
    const auto chosen = [&](TextSegments::TSegment segment) {
        for (bool emoji = IsEmojiAt(text, segment.Start);
             segment.End < paragraph.End && wordLike(segment.End) &&
             (emoji || IsEmojiAt(text, segment.End));) {
            emoji = IsEmojiAt(text, segment.End);
            segment.End = TextSegments::At(text, segment.End, QTextBoundaryFinder::Word).End;
        }
        for (bool emoji = IsEmojiAt(text, segment.Start); segment.Start > paragraph.Start;) {
            const TextSegments::TSegment before =
                TextSegments::At(text, segment.Start - 1, QTextBoundaryFinder::Word);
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
    if (position < paragraph.End && text[position].isSpace()) {
        qsizetype end = position;
        while (end > paragraph.Start && text[end - 1].isSpace()) {
            --end;
        }
        if (end == paragraph.Start) {
            return {end, end};
        }
        const TextSegments::TSegment before =
            TextSegments::At(text, end - 1, QTextBoundaryFinder::Word);
        if (isWord(before)) {
            return chosen(before);
        }
        return text[position] == QChar::LineSeparator ? TextSegments::TSegment{end, end}
                                                      : clipped(before);
    }
    if (position < paragraph.End) {
        const TextSegments::TSegment here =
            TextSegments::At(text, position, QTextBoundaryFinder::Word);
        if (isWord(here)) {
            return chosen(here);
        }
        if (position == paragraph.Start) {
            return clipped(here);
        }
    }
    // Between a word and what follows it, or right of a line's end, the word before is meant.
    const TextSegments::TSegment before =
        TextSegments::At(text, position - 1, QTextBoundaryFinder::Word);
    if (isWord(before)) {
        return chosen(before);
    }
    if (position == paragraph.End) {
        return {position, position}; // after a space or punctuation at a line's end: nothing
    }
    return clipped(TextSegments::At(text, position, QTextBoundaryFinder::Word));
}

} // namespace TextBoundaries
