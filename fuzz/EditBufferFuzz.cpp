// The edit box's editing model over whatever sequence of edits, moves, undos, redos, roll-backs
// and failing allocations the fuzzer's bytes spell: the same property as the unit test's, for as
// long as the fuzzer runs.

#include "EditBufferProperty.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TChoices choices({data, size});
    const std::string failure = EditBufferProperty::Check(choices);
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
