#pragma once

// One open iconv conversion between two character sets, closed when it goes out of scope. Its
// output is appended to a string of bytes or of UTF-16 code units.

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <iconv.h>
#include <string>
#include <string_view>
#include <vector>

class TIconvConverter {
public:
    // Why Append stopped, and how many input bytes it had used by then.
    struct TStop {
        std::size_t Used;
        int Error; // 0: all input used; EILSEQ or EINVAL: at an invalid or incomplete sequence
    };

    // Opens the conversion from one iconv name to another; throws std::runtime_error if either
    // is unknown.
    TIconvConverter(const std::string& to, const std::string& from);
    TIconvConverter(const TIconvConverter&) = delete;
    TIconvConverter& operator=(const TIconvConverter&) = delete;
    ~TIconvConverter();

    // Converts in, appending to out, until the input is used up or a sequence cannot be
    // converted. The conversion state carries over.
    template <class Out> TStop Append(std::string_view in, Out& out);

    // Appends what the conversion state still holds back (a character waiting for a combining
    // one, the shift back to the initial state) and returns to the initial state.
    template <class Out> void Finish(Out& out);

    // Returns to the initial state, dropping what it holds back.
    void Reset();

private:
    // One iconv call on raw buffers, advancing them; 0 or the errno it stopped with. With a
    // null in, it finishes the conversion state instead.
    int Convert(const char** in, std::size_t* inLeft, char** out, std::size_t* outLeft);

    // Appends the first bytes of buffer_ to out, as units of out.
    template <class Out> void AppendOutput(Out& out, std::size_t bytes) const {
        const std::size_t start = out.size();
        out.resize(start + bytes / sizeof(typename Out::value_type));
        std::memcpy(out.data() + start, buffer_.data(), bytes);
    }

    iconv_t handle_;
    std::vector<char> buffer_; // output, kept for the next call
};

template <class Out> TIconvConverter::TStop TIconvConverter::Append(std::string_view in, Out& out) {
    using Unit = typename Out::value_type;
    const char* input = in.data();
    std::size_t inLeft = in.size();
    // Room for a unit a byte, which most conversions need at most, and more when they do not.
    // (Output that runs out costs iconv a second conversion of what it had read ahead.)
    std::size_t room = (in.size() + 16) * sizeof(Unit);
    while (true) {
        if (buffer_.size() < room) {
            buffer_.resize(room);
        }
        char* output = buffer_.data();
        std::size_t outLeft = room;
        const int error = Convert(&input, &inLeft, &output, &outLeft);
        AppendOutput(out, room - outLeft);
        if (error != E2BIG) {
            return {in.size() - inLeft, error};
        }
        room = (2 * inLeft + 16) * sizeof(Unit);
    }
}

template <class Out> void TIconvConverter::Finish(Out& out) {
    using Unit = typename Out::value_type;
    std::size_t room = 16 * sizeof(Unit);
    while (true) {
        if (buffer_.size() < room) {
            buffer_.resize(room);
        }
        char* output = buffer_.data();
        std::size_t outLeft = room;
        const int error = Convert(nullptr, nullptr, &output, &outLeft);
        AppendOutput(out, room - outLeft);
        if (error != E2BIG) {
            return;
        }
        room *= 2;
    }
}
