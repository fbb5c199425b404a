// The edit box's line wrapping over whatever text, edits and idle steps the fuzzer's bytes spell:
// the same property as the unit test's, for as long as the fuzzer runs.

#include "LineWrapProperty.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TChoices choices({data, size});
    const std::string failure =
        LineWrapProperty::Check(choices, LineWrapProperty::TTableAlphabet());
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
