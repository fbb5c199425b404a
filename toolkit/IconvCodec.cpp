#include "IconvCodec.h"

#include "NarrowTextUnits.h"
#include "UnitScans.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <stdexcept>

using namespace NarrowTextUnits;

namespace {

constexpr const char* kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// Decoded text is checked in blocks of at least this many bytes, each ending before an ASCII
// byte.
constexpr std::size_t kBlock = 4096;
// No character of any set takes more bytes than this, shift sequences included.
constexpr std::size_t kLongestCharacter = 8;

std::string_view BytesOf(std::u16string_view text) {
    return {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t)};
}

void ThrowUnlessExpected(int error) {
    if (error != 0 && error != EILSEQ && error != EINVAL) {
        throw std::runtime_error("character conversion failed: error " + std::to_string(error));
    }
}

// One conversion from the initial state to its end; false if it stopped early.
template <class Out> bool ConvertWhole(TIconvConverter& converter, std::string_view in, Out& out) {
    converter.Reset();
    const TIconvConverter::TStop stop = converter.Append(in, out);
    ThrowUnlessExpected(stop.Error);
    converter.Finish(out);
    return stop.Error == 0;
}

// Whether text[i] starts a tag character, U+E0000-U+E007F (U+DB40 U+DC00-U+DC7F).
bool IsTagCharacter(std::u16string_view text, std::size_t i) {
    return text[i] == 0xDB40 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
           text[i + 1] < 0xDC80;
}

} // namespace

TIconvCodec::TTraits TIconvCodec::Probe(const std::string& codeset) {
    TIconvConverter decoder(kUtf16, codeset);
    TIconvConverter encoder(codeset, kUtf16);
    TTraits traits{true, "?"};
    for (char16_t unit = 0; unit < 0x80 && traits.AsciiTransparent; ++unit) {
        const char byte = static_cast<char>(unit);
        std::u16string text;
        std::string bytes;
        traits.AsciiTransparent = ConvertWhole(decoder, std::string_view(&byte, 1), text) &&
                                  ConvertWhole(encoder, BytesOf({&unit, 1}), bytes) &&
                                  text == std::u16string(1, unit) && bytes == std::string(1, byte);
    }
    std::string mark;
    if (ConvertWhole(encoder, BytesOf(u"?"), mark) && !mark.empty()) {
        traits.QuestionMark = mark;
    }
    return traits;
}

TIconvCodec::TIconvCodec(const std::string& codeset, const TTraits& traits)
    : codeset_(codeset), traits_(traits), encoder_(codeset, kUtf16) {}

TIconvConverter& TIconvCodec::Decoder() {
    if (!decoder_) {
        decoder_.emplace(kUtf16, codeset_);
    }
    return *decoder_;
}

template <class In, class Out>
std::size_t TIconvCodec::AppendAscii(std::basic_string_view<In> in, std::size_t start, Out& out) {
    const std::size_t end = UnitScans::AsciiRunEnd(in, start);
    const std::size_t at = out.size();
    out.resize(at + (end - start));
    std::transform(in.begin() + static_cast<std::ptrdiff_t>(start),
                   in.begin() + static_cast<std::ptrdiff_t>(end),
                   out.begin() + static_cast<std::ptrdiff_t>(at),
                   [](In unit) { return static_cast<typename Out::value_type>(unit); });
    return end;
}

void TIconvCodec::AppendNarrow(std::u16string_view text, std::string& out) {
    std::size_t runStart = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (traits_.AsciiTransparent && text[i] < 0x80) {
            // A run of ASCII is its own bytes, between runs for the converter.
            EncodeRun(text.substr(runStart, i - runStart), out);
            runStart = i = AppendAscii(text, i, out);
            continue;
        }
        const TUnit unit = Classify(text, i, traits_.AsciiTransparent);
        if (unit.Kind == TKind::Character && !IsTagCharacter(text, i)) {
            i += unit.Length;
            continue;
        }
        EncodeRun(text.substr(runStart, i - runStart), out);
        if (unit.Kind == TKind::Character) {
            // glibc's table-driven sets drop tag characters without a word; one the set cannot
            // hold is "?", as any other.
            const std::size_t before = out.size();
            EncodeRun(text.substr(i, unit.Length), out);
            if (out.size() == before) {
                out += traits_.QuestionMark;
                ++replaced_;
            }
            runStart = i += unit.Length;
            continue;
        }
        if (unit.Kind == TKind::Stray) {
            out += traits_.QuestionMark;
            ++replaced_;
        } else {
            // A byte passed through or kept: the unit's low byte either way.
            out.push_back(static_cast<char>(text[i] & 0xFF));
        }
        runStart = ++i;
    }
    EncodeRun(text.substr(runStart), out);
}

void TIconvCodec::EncodeRun(std::u16string_view run, std::string& out) {
    if (run.empty()) {
        return;
    }
    // The encoder is in its initial state: each run is finished.
    const std::string_view in = BytesOf(run);
    std::size_t position = 0;
    while (true) {
        const TIconvConverter::TStop stop = encoder_.Append(in.substr(position), out);
        ThrowUnlessExpected(stop.Error);
        position += stop.Used;
        if (stop.Error == 0) {
            break;
        }
        // A character the set cannot hold (a run has only whole characters): "?" instead.
        const char16_t unit = run[position / sizeof(char16_t)];
        position += (IsHighSurrogate(unit) ? 2 : 1) * sizeof(char16_t);
        ++replaced_;
        if (encoder_.Append(BytesOf(u"?"), out).Error != 0) {
            out.push_back('?');
        }
    }
    encoder_.Finish(out);
}

void TIconvCodec::AppendText(std::string_view narrow, std::u16string& out) {
    // A unit a byte at most, and an eighth more: room that costs nothing untouched, and that an
    // edit box given the text keeps for typing, so that its first keystroke moves no text to a
    // new store.
    out.reserve(out.size() + narrow.size() + narrow.size() / 8);
    lineBreak_ = std::string_view::npos;
    std::size_t i = 0;
    while (i < narrow.size()) {
        if (traits_.AsciiTransparent && static_cast<unsigned char>(narrow[i]) < 0x80) {
            i = AppendAscii(narrow, i, out);
        } else if (IsPassByte(static_cast<unsigned char>(narrow[i]), traits_.AsciiTransparent)) {
            out.push_back(static_cast<unsigned char>(narrow[i++]));
        } else {
            i = DecodeSpan(narrow, i, out);
        }
    }
}

std::size_t TIconvCodec::DecodeSpan(std::string_view narrow, std::size_t start,
                                    std::u16string& out) {
    // CR and LF pass through on their own; in an ASCII-transparent set the converter reads them
    // as themselves anyway, and may go on beyond them.
    if (!traits_.AsciiTransparent && (lineBreak_ == std::string_view::npos || lineBreak_ < start)) {
        lineBreak_ = std::min(narrow.find_first_of("\r\n", start), narrow.size());
    }
    const std::size_t end = traits_.AsciiTransparent ? narrow.size() : lineBreak_;
    TIconvConverter& decoder = Decoder();
    decoder.Reset();
    block_.clear();
    std::size_t position = start;
    TIconvConverter::TStop stop{};
    while (true) {
        const std::size_t pieceEnd = PieceEnd(narrow, position, end);
        stop = decoder.Append(narrow.substr(position, pieceEnd - position), block_);
        ThrowUnlessExpected(stop.Error);
        position += stop.Used;
        // A character cut by the end of the piece goes on in the next one.
        const bool cut = stop.Error == EINVAL && pieceEnd < end;
        if (stop.Error != 0 && !cut) {
            break;
        }
        if (position == end || EndsBlock(narrow, position)) {
            stop.Error = 0;
            break;
        }
    }
    decoder.Finish(block_);
    AppendChecked(narrow.substr(start, position - start), out);
    if (stop.Error == EILSEQ || stop.Error == EINVAL) {
        AppendByte(narrow[position++], out);
    }
    return position;
}

std::size_t TIconvCodec::PieceEnd(std::string_view narrow, std::size_t position,
                                  std::size_t end) const {
    if (!traits_.AsciiTransparent || end - position <= kBlock) {
        return end;
    }
    // Text without ASCII goes on in pieces of bounded length, so that no byte is looked at more
    // than twice however often decoding stops.
    const std::size_t last = std::min(end, position + 2 * kBlock);
    for (std::size_t i = position + kBlock; i < last; ++i) {
        if (static_cast<unsigned char>(narrow[i]) < 0x80) {
            return i;
        }
    }
    return last;
}

bool TIconvCodec::EndsBlock(std::string_view narrow, std::size_t position) const {
    return traits_.AsciiTransparent && static_cast<unsigned char>(narrow[position]) < 0x80;
}

void TIconvCodec::AppendChecked(std::string_view bytes, std::u16string& out) {
    if (EncodesBackTo(block_, bytes)) {
        out += block_;
    } else {
        AppendCharacterByCharacter(bytes, out);
    }
}

void TIconvCodec::AppendCharacterByCharacter(std::string_view bytes, std::u16string& out) {
    constexpr std::size_t kNoRun = std::u16string::npos;
    std::size_t runText = kNoRun; // where the open run of characters starts in out
    std::size_t runByte = 0;      // and in bytes
    std::size_t i = 0;
    while (i < bytes.size()) {
        const bool passes =
            IsPassByte(static_cast<unsigned char>(bytes[i]), traits_.AsciiTransparent);
        const std::size_t length = passes ? 0 : CharacterLength(bytes.substr(i), character_);
        if (length == 0) {
            CloseRun(bytes, i, runText, runByte, out);
            AppendByte(bytes[i++], out);
            continue;
        }
        if (runText == kNoRun) {
            runText = out.size();
            runByte = i;
        }
        out += character_;
        i += length;
    }
    CloseRun(bytes, i, runText, runByte, out);
}

void TIconvCodec::CloseRun(std::string_view bytes, std::size_t end, std::size_t& runText,
                           std::size_t runByte, std::u16string& out) {
    if (runText == std::u16string::npos) {
        return;
    }
    // Characters that each come back may still change one another on the way back (a set that
    // composes them, a shift state): then the run's bytes are kept as they are.
    const std::u16string_view run = std::u16string_view(out).substr(runText);
    if (!EncodesBackTo(run, bytes.substr(runByte, end - runByte))) {
        out.resize(runText);
        for (std::size_t i = runByte; i < end; ++i) {
            AppendByte(bytes[i], out);
        }
    }
    runText = std::u16string::npos;
}

std::size_t TIconvCodec::CharacterLength(std::string_view bytes, std::u16string& character) {
    TIconvConverter& decoder = Decoder();
    const std::size_t longest = std::min(bytes.size(), kLongestCharacter);
    for (std::size_t length = 1; length <= longest; ++length) {
        decoder.Reset();
        character.clear();
        const TIconvConverter::TStop stop = decoder.Append(bytes.substr(0, length), character);
        ThrowUnlessExpected(stop.Error);
        if (stop.Error == EILSEQ) {
            return 0; // more bytes will not make it valid
        }
        if (stop.Error != 0) {
            continue; // incomplete
        }
        decoder.Finish(character);
        // No output: a shift sequence so far, which needs the character after it.
        if (!character.empty() && EncodesBackTo(character, bytes.substr(0, length))) {
            return length;
        }
    }
    return 0;
}

bool TIconvCodec::EncodesBackTo(std::u16string_view text, std::string_view bytes) {
    if (!IsPlainText(text, traits_.AsciiTransparent)) {
        return false;
    }
    check_.clear();
    AppendNarrow(text, check_);
    return check_ == bytes;
}

void TIconvCodec::AppendByte(char byte, std::u16string& out) const {
    const auto value = static_cast<unsigned char>(byte);
    out.push_back(IsPassByte(value, traits_.AsciiTransparent)
                      ? value
                      : static_cast<char16_t>(KeptByteBase + value));
}
