// The edit box's line wrapping over whatever text, edits and idle steps the fuzzer's bytes spell:
// the same property as the unit test's, in either alphabet, for as long as the fuzzer runs.

#include "LineWrapProperty.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const LineWrapProperty::TTableAlphabet table;
    static const LineWrapProperty::TMixedAlphabet mixed;
    TChoices choices({data, size});
    const LineWrapProperty::TAlphabet& alphabet =
        choices.OneIn(2) ? static_cast<const LineWrapProperty::TAlphabet&>(table) : mixed;
    const std::string failure = LineWrapProperty::Check(choices, alphabet);
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
