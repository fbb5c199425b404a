// Holds the hex routines to a plain model on any input: decoding never writes past its span or
// beyond the bytes it decoded, and agrees with the model; encoding then decoding gives any bytes
// back unchanged.

#include "PublicFunction.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The model: collect the digit values, pair them up in order, drop a lone last digit.
std::string ModelDecode(std::string_view text) {
    const std::string_view digits = "0123456789abcdefABCDEF";
    std::vector<int> values;
    for (const char c : text) {
        const std::size_t pos = c == '\0' ? std::string_view::npos : digits.find(c);
        if (pos != std::string_view::npos) {
            values.push_back(static_cast<int>(pos < 16 ? pos : pos - 6));
        }
    }
    std::string bytes;
    for (std::size_t i = 0; i + 1 < values.size(); i += 2) {
        bytes.push_back(static_cast<char>(values[i] * 16 + values[i + 1]));
    }
    return bytes;
}

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string expected = ModelDecode(text);

    // The first byte also picks the capacity, so that both a short and a roomy span are tried.
    const std::size_t capacity = size == 0 ? 0 : data[0] % 2 == 0 ? data[0] / 2U : size;
    constexpr std::size_t kGuard = 32;
    constexpr char kUntouched = '\xA5';
    std::vector<char> memory(capacity + kGuard, kUntouched);
    const std::size_t written =
        PublicFunction::HexTextToBuffer(text, std::span(memory.data(), capacity));
    Require(written == std::min(capacity, expected.size()));
    Require(std::string_view(memory.data(), written) ==
            std::string_view(expected).substr(0, written));
    for (std::size_t i = written; i < memory.size(); ++i) {
        Require(memory[i] == kUntouched);
    }

    Require(PublicFunction::HexTextToString(text) == expected);
    Require(PublicFunction::HexTextToString(PublicFunction::StringToHexText(text)) == text);
    return 0;
}
