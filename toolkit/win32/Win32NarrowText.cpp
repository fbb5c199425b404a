// The narrow character set on Windows: an ANSI code page, converted by Windows itself. Windows
// turns a byte that is no character of the page into some other character (U+FFFD, a private
// character or "?", by page), and several bytes may stand for one character; such bytes are
// kept as escapes instead. Windows converts each character of these pages on its own, so bytes
// are checked in blocks: a block whose text encodes back into its very bytes is taken whole, any
// other character by character. ASCII bytes are characters in every page taken here, so only
// 0x80-0xFF are ever kept.

#include "../NarrowText.h"
#include "../NarrowTextUnits.h"
#include "Win32CodePage.h"

#include <algorithm>
#include <stdexcept>

using namespace NarrowTextUnits;

static_assert(TNarrowText::ByteEscapeBase == KeptByteBase);

namespace {

// Bytes are checked in blocks of about this many.
constexpr std::size_t kBlock = 4096;

// Buffers that live for one conversion, so that checking a character allocates nothing.
struct TScratch {
    std::u16string Text;
    std::string Bytes;
};

// Whether bytes decode into text (left in scratch.Text) that encodes back into the same bytes.
bool DecodesExactly(const TCodePage& page, std::string_view bytes, TScratch& scratch) {
    if (!page.Decode(bytes, scratch.Text) || !IsPlainText(scratch.Text, true)) {
        return false;
    }
    scratch.Bytes.clear();
    page.Encode(scratch.Text, scratch.Bytes);
    return scratch.Bytes == bytes;
}

// Appends the text of bytes character by character: each character that comes back the same,
// or else its first byte, kept.
void AppendCharacterByCharacter(const TCodePage& page, std::string_view bytes, std::u16string& text,
                                TScratch& scratch) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t length = std::min(page.CharacterLength(bytes, i), bytes.size() - i);
        if (DecodesExactly(page, bytes.substr(i, length), scratch)) {
            text += scratch.Text;
            i += length;
            continue;
        }
        const auto byte = static_cast<unsigned char>(bytes[i++]);
        text.push_back(byte < 0x80 ? byte : static_cast<char16_t>(KeptByteBase + byte));
    }
}

// Where the block of bytes from start on ends: about kBlock bytes on, after a whole character.
std::size_t BlockEnd(const TCodePage& page, std::string_view bytes, std::size_t start) {
    std::size_t end = start;
    while (end < bytes.size() && end - start < kBlock) {
        end += page.CharacterLength(bytes, end);
    }
    return std::min(end, bytes.size());
}

// Appends one character beyond U+FFFF alone, since Windows would put a "?" for each of its
// halves where the page does not hold it; counts it in replaced if it becomes "?".
void EncodePair(const TCodePage& page, std::u16string_view pair, std::string& out,
                std::size_t& replaced) {
    bool lost = false;
    const std::size_t start = out.size();
    page.Encode(pair, out, &lost);
    if (lost) {
        out.resize(start);
        out.push_back('?');
        ++replaced;
    }
}

// Appends the bytes of a run of characters, and adds to replaced how many became "?". Windows
// only tells whether any did; each of them is a "?" byte the run's own "?" characters do not
// account for ("?" is the replacement of every ANSI code page, and no trail byte of theirs).
void EncodeRun(const TCodePage& page, std::u16string_view run, std::string& out,
               std::size_t& replaced) {
    bool lost = false;
    const std::size_t start = out.size();
    page.Encode(run, out, &lost);
    if (lost) {
        const auto marks = [](auto text) { return std::count(text.begin(), text.end(), '?'); };
        replaced +=
            static_cast<std::size_t>(marks(std::string_view(out).substr(start)) - marks(run));
    }
}

} // namespace

TNarrowText::TNarrowText(std::string codeset) : codeset_(std::move(codeset)) {
    const TCodePage page(codeset_);
    TScratch scratch;
    for (char16_t unit = 0; unit < 0x80; ++unit) {
        const char byte = static_cast<char>(unit);
        if (!DecodesExactly(page, std::string_view(&byte, 1), scratch) ||
            scratch.Text != std::u16string(1, unit)) {
            throw std::runtime_error("code page " + std::to_string(page.Id()) +
                                     " does not hold ASCII, so it is no character set for "
                                     "narrow text");
        }
    }
    asciiTransparent_ = true;
}

const TNarrowText& TNarrowText::System() {
    static const TNarrowText system("CP" + std::to_string(GetACP()));
    return system;
}

std::u16string TNarrowText::ToUtf16(std::string_view narrow) const {
    const TCodePage page(codeset_);
    std::u16string text;
    text.reserve(narrow.size());
    TScratch scratch;
    std::size_t start = 0;
    while (start < narrow.size()) {
        const std::size_t end = BlockEnd(page, narrow, start);
        const std::string_view block = narrow.substr(start, end - start);
        if (DecodesExactly(page, block, scratch)) {
            text += scratch.Text;
        } else {
            AppendCharacterByCharacter(page, block, text, scratch);
        }
        start = end;
    }
    return text;
}

std::string TNarrowText::FromUtf16(std::u16string_view text, std::size_t* replaced) const {
    const TCodePage page(codeset_);
    std::size_t lost = 0;
    std::string narrow;
    narrow.reserve(text.size());
    // Runs of characters are converted at once; ASCII is a character like any other here.
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const TUnit unit = Classify(text, i, asciiTransparent_);
        const bool inRun =
            unit.Kind == TKind::PassByte ||
            (unit.Kind == TKind::Character && (unit.Length == 1 || page.HoldsEveryCharacter()));
        if (inRun) {
            i += unit.Length;
            continue;
        }
        EncodeRun(page, text.substr(start, i - start), narrow, lost);
        if (unit.Kind == TKind::Character) {
            EncodePair(page, text.substr(i, 2), narrow, lost);
        } else if (unit.Kind == TKind::Stray) {
            narrow.push_back('?');
            ++lost;
        } else {
            narrow.push_back(static_cast<char>(text[i] - KeptByteBase));
        }
        i += unit.Length;
        start = i;
    }
    EncodeRun(page, text.substr(start), narrow, lost);
    if (replaced != nullptr) {
        *replaced = lost;
    }
    return narrow;
}
