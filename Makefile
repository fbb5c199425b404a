# The everyday commands; each installs what it needs on Debian 12 first.
#   make run    builds the program and opens its window   make test   builds and runs every test: unit tests, the same under ASan/UBSan, the fuzz target
#   make bench  builds and runs the conversion benchmark, then compares with Python and basenc
# Everything builds through the CMake presets in CMakePresets.json.

BUILD_PACKAGES := cmake g++ make qt6-base-dev fonts-arphic-uming
TEST_PACKAGES := $(BUILD_PACKAGES) clang libclang-rt-14-dev libgtest-dev libbenchmark-dev xvfb xauth
JOBS := $(shell nproc)

.PHONY: test bench test-release test-sanitize test-fuzz

test: test-release test-sanitize test-fuzz

test-release test-sanitize test-fuzz: test-%:
	@scripts/require-packages.sh $(TEST_PACKAGES)
	cmake --preset $*
	cmake --build --preset $* --parallel $(JOBS)
	ctest --preset $* --parallel $(JOBS)

bench:
	@scripts/require-packages.sh $(TEST_PACKAGES)
	cmake --preset release
	cmake --build --preset release --parallel $(JOBS) --target PublicFunctionBench
	build/release/bench/PublicFunctionBench --benchmark_repetitions=5 \
		--benchmark_report_aggregates_only=true
	bench/compare-tools.py build/release/bench/PublicFunctionBench

.PHONY: run
run:
	@scripts/require-packages.sh $(BUILD_PACKAGES)
	cmake -S . -B build/app -DCMAKE_BUILD_TYPE=Release -DZORVANE_TESTS=OFF -DZORVANE_BENCH=OFF
	cmake --build build/app --parallel $(JOBS) --target zorvane
	@scripts/open-window.sh build/app/window/zorvane
