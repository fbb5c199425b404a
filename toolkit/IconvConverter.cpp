/*
 * Owns one iconv handle from opening to closing and turns iconv's failure results into an
 * exception or an errno value.
 */
#include "IconvConverter.h"

#include <cerrno>
#include <stdexcept>

TIconvConverter::TIconvConverter(const std::string& to, const std::string& from)
    : handle_(iconv_open(to.c_str(), from.c_str())) {
    // iconv_open reports failure as -1, not null; throwing here means the destructor never closes
    // that value.
    if (handle_ == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error("unknown character set: " + from + " or " + to);
    }
}

TIconvConverter::~TIconvConverter() {
    iconv_close(handle_);
}

void TIconvConverter::Reset() {
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
}

int TIconvConverter::Convert(const char** in, std::size_t* inLeft, char** out,
                             std::size_t* outLeft) {
    // iconv takes its input through a pointer to non-const that it never writes through.
    char** input = const_cast<char**>(in);
    const std::size_t result = iconv(handle_, input, inLeft, out, outLeft);
    // errno counts only after a result of -1; otherwise it may be stale.
    return result == static_cast<std::size_t>(-1) ? errno : 0;
}
