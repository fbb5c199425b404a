#include "BreakCursor.h"

#include <algorithm>

namespace {

// Units of text handed to the break finder at a time, and how far back to look for a point
// whose breaks do not depend on the text before it.
constexpr std::size_t kWindow = 8192;
constexpr std::size_t kContext = 256;

bool IsLetterOrIdeograph(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= 0x3400 && c < 0x4DC0) ||
           (c >= 0x4E00 && c < 0xA000) || (c >= 0xF900 && c < 0xFB00);
}

// Whether the breaks after p follow from the text from p on alone. The line-breaking rules that
// look back over more than one character pass only through spaces, marks, digits, punctuation,
// hyphens and the like, so a letter or ideograph at p stops them, and so does a space before p
// (the rules treat the start of a text as a space).
bool StartsCleanly(std::u16string_view text, std::size_t p) {
    if (p == 0 || text[p - 1] == u'\n') {
        return true;
    }
    if (p >= text.size() || text[p] == u' ') {
        return false;
    }
    return text[p - 1] == u' ' || IsLetterOrIdeograph(text[p]);
}

} // namespace

std::size_t BreakContextStart(std::u16string_view text, std::size_t p) {
    const std::size_t limit = p > kContext ? p - kContext : 0;
    for (std::size_t q = p; q > limit; --q) {
        if (StartsCleanly(text, q)) {
            return q;
        }
    }
    // Not inside a surrogate pair.
    if (limit > 0 && limit < text.size() && text[limit] >= 0xDC00 && text[limit] < 0xE000) {
        return limit - 1;
    }
    return limit;
}

TBreakCursor::TBreakCursor(std::u16string_view text, const TLineBreaks& breaks, std::size_t from)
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
    // Near the window's end the finder cannot see what follows: those breaks wait for the next.
    const std::size_t trusted = end == text_.size() ? end : end - kBreakLookahead;
    window_.clear();
    breaks_.Find(text_.substr(start, end - start), window_);
    for (const std::size_t offset : window_) {
        const std::size_t at = start + offset;
        if (at > known_ && at <= trusted) {
            found_.push_back(at);
        }
    }
    known_ = trusted;
}
