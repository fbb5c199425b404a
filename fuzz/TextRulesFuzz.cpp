// The box's text rules over whatever text, store and places the fuzzer's bytes spell: the same
// property as the unit test's, for as long as the fuzzer runs.

#include "TextRulesProperty.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TChoices choices({data, size});
    const std::string failure = TextRulesProperty::Check(choices);
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
