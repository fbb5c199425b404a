// Both conversions against the floor: copying the same hex text into a new string.
// The argument is the size of the plain data; the hex text is three times as long.

#include "PublicFunction.h"

#include <benchmark/benchmark.h>
#include <random>
#include <string>

namespace {

std::string RandomBytes(std::size_t size) {
    std::mt19937 random(42);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(byte(random));
    }
    return bytes;
}

void CopyHexText(benchmark::State& state) {
    const std::string hex =
        PublicFunction::StringToHexText(RandomBytes(std::size_t(state.range(0))));
    for (auto _ : state) {
        std::string copy(hex);
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void StringToHexText(benchmark::State& state) {
    const std::string bytes = RandomBytes(std::size_t(state.range(0)));
    for (auto _ : state) {
        std::string hex = PublicFunction::StringToHexText(bytes);
        benchmark::DoNotOptimize(hex.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void HexTextToString(benchmark::State& state) {
    const std::string hex =
        PublicFunction::StringToHexText(RandomBytes(std::size_t(state.range(0))));
    for (auto _ : state) {
        std::string bytes = PublicFunction::HexTextToString(hex);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(CopyHexText)->Arg(1 << 10)->Arg(1 << 20)->Arg(16 << 20);
BENCHMARK(StringToHexText)->Arg(1 << 10)->Arg(1 << 20)->Arg(16 << 20);
BENCHMARK(HexTextToString)->Arg(1 << 10)->Arg(1 << 20)->Arg(16 << 20);
