#include "BreakCursor.h"

#include "Utf16.h"

#include <algorithm>
#include <unicode/uchar.h>

namespace {

// Units of text handed to the break finder at a time, and how far back to look for a point
// whose breaks do not depend on the text before it.
constexpr std::size_t kWindow = 8192;
constexpr std::size_t kContext = 1024;

bool IsLetterOrIdeograph(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= 0x3400 && c < 0x4DC0) ||
           (c >= 0x4E00 && c < 0xA000) || (c >= 0xF900 && c < 0xFB00);
}

bool IsAsciiLetterOrDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool IsRegionalIndicatorAt(const TTextView& text, std::size_t i) {
    std::size_t length = 0;
    return i < text.size() && IsRegionalIndicator(CharacterAt(text, i, length));
}

// Whether the character at i is a mark or a joiner to the line-breaking rules, which takes the
// class of the character before its run.
bool IsCombiningMarkAt(const TTextView& text, std::size_t i) {
    std::size_t length = 0;
    const auto lineBreak = static_cast<ULineBreak>(u_getIntPropertyValue(
        static_cast<UChar32>(CharacterAt(text, i, length)), UCHAR_LINE_BREAK));
    return lineBreak == U_LB_COMBINING_MARK || lineBreak == U_LB_ZWJ;
}

} // namespace

// Whether the breaks after p follow from the text from p on alone, and those up to p from the
// text before it and a little after. The rules (as Qt applies them) carry state a long way only
// through numbers with their punctuation, through spaces, across line breaks, through marks and
// joiners, and through runs of regional indicators, which pair up into flags. Neither reaches
// past a letter or ideograph that follows a plain character, nor past the start of a group of
// two letters or digits standing between spaces, as in hex text. The text's start counts too.
bool StartsCleanly(const TTextView& text, std::size_t p) {
    if (p == 0) {
        return true;
    }
    if (p >= text.size()) {
        return false;
    }
    const char16_t before = text[p - 1];
    if (IsLetterOrIdeograph(text[p]) &&
        ((before >= 0x20 && before < 0x7F) || IsLetterOrIdeograph(before))) {
        return true;
    }
    return before == u' ' && p + 1 < text.size() && IsAsciiLetterOrDigit(text[p]) &&
           IsAsciiLetterOrDigit(text[p + 1]) && (p + 2 == text.size() || text[p + 2] == u' ');
}

std::size_t BreakContextStart(const TTextView& text, std::size_t p) {
    p = std::min(p, text.size());
    const std::size_t limit = p > kContext ? p - kContext : 0;
    for (std::size_t q = p; q > limit; --q) {
        if (StartsCleanly(text, q)) {
            return q;
        }
    }
    // Far enough back for all but numbers of a thousand digits; never inside a run of marks,
    // which take the class of the character before them, nor inside a run of regional
    // indicators, whose pairing counts from the run's start, nor inside a surrogate pair.
    std::size_t start = limit;
    if (Utf16::SplitsPair(text, start)) {
        --start;
    }
    while (start > 0 && IsCombiningMarkAt(text, start)) {
        start = CharacterBefore(text, start);
    }
    while (start >= 2 && IsRegionalIndicatorAt(text, start) &&
           IsRegionalIndicatorAt(text, start - 2)) {
        start -= 2;
    }
    return start;
}

TBreakCursor::TBreakCursor(const TTextView& text, const TLineBreaks& breaks, std::size_t from)
    : text_(text), breaks_(breaks), known_(from) {}

std::size_t TBreakCursor::LastBreak(std::size_t after, std::size_t at) {
    while (known_ < at) {
        FindMore(after);
    }
    const auto next = std::upper_bound(found_.begin(), found_.end(), at);
    return next != found_.begin() && *(next - 1) > after ? *(next - 1) : after;
}

void TBreakCursor::FindMore(std::size_t after) {
    found_.erase(found_.begin(), std::upper_bound(found_.begin(), found_.end(), after));
    known_ = std::max(known_, after);
    const std::size_t start = BreakContextStart(text_, known_);
    const std::size_t end = std::min(text_.size(), known_ + kWindow + kBreakLookahead);
    const std::size_t trusted = TrustedEnd(end);
    window_.clear();
    breaks_.Find(text_.Piece(start, end - start, piece_), window_);
    for (const std::size_t offset : window_) {
        const std::size_t at = start + offset;
        if (at > known_ && at <= trusted) {
            found_.push_back(at);
        }
    }
    known_ = trusted;
}

std::size_t TBreakCursor::TrustedEnd(std::size_t end) const {
    if (end == text_.size()) {
        return end;
    }
    // Near the window's end the finder cannot see what follows, and a number that goes on past
    // it may change breaks within it: trust the breaks up to a clean start before that.
    const std::size_t last = end - kBreakLookahead;
    for (std::size_t q = last; q > known_ + 1 && q + kWindow / 2 > last; --q) {
        if (StartsCleanly(text_, q)) {
            return q;
        }
    }
    return last;
}
