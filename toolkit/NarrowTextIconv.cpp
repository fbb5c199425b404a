// The narrow character set on POSIX systems: the locale's codeset, converted through iconv.

#include "NarrowText.h"

#include <bit>
#include <cerrno>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <stdexcept>
#include <vector>

namespace {

constexpr const char* kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
constexpr char16_t kEscapeBase = TNarrowText::ByteEscapeBase;
constexpr std::size_t kChunk = 4096;

// An open iconv conversion, closed when it goes out of scope.
class TConverter {
public:
    TConverter(const std::string& to, const std::string& from)
        : handle_(iconv_open(to.c_str(), from.c_str())) {
        if (handle_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error("unknown character set: " + from + " or " + to);
        }
    }
    TConverter(const TConverter&) = delete;
    TConverter& operator=(const TConverter&) = delete;
    ~TConverter() { iconv_close(handle_); }

    // Converts as much of in as it can into out; returns false with errno set where it stopped
    // early. Advances in and out past what it converted.
    bool Convert(const char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft) {
        char* input = const_cast<char*>(in);
        const std::size_t result = iconv(handle_, &input, &inLeft, &out, &outLeft);
        in = input;
        return result != static_cast<std::size_t>(-1);
    }
    void Reset() { iconv(handle_, nullptr, nullptr, nullptr, nullptr); }

private:
    iconv_t handle_;
};

bool IsAscii(char c) {
    return static_cast<unsigned char>(c) < 0x80;
}

std::string LocaleCodeset() {
    const locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) {
        return "UTF-8";
    }
    std::string codeset = nl_langinfo_l(CODESET, locale);
    freelocale(locale);
    // The plain C locale names ASCII; its superset UTF-8 keeps every such text the same and
    // lets other characters through.
    return codeset == "ANSI_X3.4-1968" || codeset.empty() ? "UTF-8" : codeset;
}

} // namespace

TNarrowText::TNarrowText(std::string codeset) : codeset_(std::move(codeset)) {
    TConverter probe(kUtf16, codeset_);
}

const TNarrowText& TNarrowText::System() {
    static const TNarrowText system(LocaleCodeset());
    return system;
}

std::u16string TNarrowText::ToUtf16(std::string_view narrow) const {
    TConverter converter(kUtf16, codeset_);
    std::u16string text;
    text.reserve(narrow.size());
    std::vector<char> out(kChunk * 4);
    std::size_t i = 0;
    while (i < narrow.size()) {
        if (IsAscii(narrow[i])) {
            text.push_back(static_cast<char16_t>(narrow[i++]));
            continue;
        }
        // A run of characters from a non-ASCII byte on; at most four bytes of UTF-16 a byte.
        const std::size_t chunkEnd = std::min(narrow.size(), i + kChunk);
        const char* in = narrow.data() + i;
        std::size_t inLeft = chunkEnd - i;
        char* outPos = out.data();
        std::size_t outLeft = out.size();
        const bool complete = converter.Convert(in, inLeft, outPos, outLeft);
        const int error = errno;
        const auto* units = reinterpret_cast<const char16_t*>(out.data());
        text.append(units, static_cast<std::size_t>(outPos - out.data()) / 2);
        i = static_cast<std::size_t>(in - narrow.data());
        const bool cutByChunk = !complete && error == EINVAL && chunkEnd < narrow.size();
        if (!complete && !cutByChunk) {
            // An invalid or incomplete sequence: keep its first byte as an escape.
            text.push_back(
                static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(narrow[i])));
            ++i;
            converter.Reset();
        }
    }
    return text;
}

std::string TNarrowText::FromUtf16(std::u16string_view text) const {
    TConverter converter(codeset_, kUtf16);
    std::string narrow;
    narrow.reserve(text.size());
    std::vector<char> out(16);
    std::size_t i = 0;
    while (i < text.size()) {
        const char16_t unit = text[i];
        if (unit < 0x80) {
            narrow.push_back(static_cast<char>(unit));
            ++i;
            continue;
        }
        if (unit >= kEscapeBase && unit <= kEscapeBase + 0xFF) {
            narrow.push_back(static_cast<char>(unit - kEscapeBase));
            ++i;
            continue;
        }
        // One character: a surrogate pair or a single unit.
        const bool pair = unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() &&
                          text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000;
        const std::size_t units = pair ? 2 : 1;
        const char* in = reinterpret_cast<const char*>(text.data() + i);
        std::size_t inLeft = units * 2;
        char* outPos = out.data();
        std::size_t outLeft = out.size();
        if (converter.Convert(in, inLeft, outPos, outLeft)) {
            narrow.append(out.data(), static_cast<std::size_t>(outPos - out.data()));
        } else {
            narrow.push_back('?');
            converter.Reset();
        }
        i += units;
    }
    return narrow;
}
