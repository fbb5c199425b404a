# The everyday commands; each installs what it needs on Debian 12 first.
#   make run      builds the program and opens its window
#   make test     builds and runs every test: unit and window tests on Linux, the same under
#                 ASan/UBSan, the fuzz target, and the Windows build's tests under Wine
#   make bench    builds and runs the conversion benchmark, then compares with Python and basenc
#   make package  the Debian package of the Linux build and the zip of Zorvane.exe, in build/
# Everything builds through the CMake presets in CMakePresets.json.

BUILD_PACKAGES := cmake g++ make qt6-base-dev fonts-arphic-uming
WIN32_PACKAGES := cmake make g++-mingw-w64-i686 libgtest-dev wine wine32:i386 locales \
    fonts-arphic-uming xvfb xauth
TEST_PACKAGES := $(BUILD_PACKAGES) locales openbox x11-utils clang libclang-rt-14-dev libgtest-dev libbenchmark-dev xvfb xauth \
    dbus at-spi2-core python3-pyatspi fcitx5 fcitx5-chinese-addons fcitx5-frontend-qt6 xdotool
JOBS := $(shell nproc)

.PHONY: run test bench package test-release test-sanitize test-fuzz test-win32

test: test-release test-sanitize test-fuzz test-win32

test-release test-sanitize test-fuzz: test-%:
	@scripts/require-packages.sh $(TEST_PACKAGES)
	cmake --preset $*
	cmake --build --preset $* --parallel $(JOBS)
	ctest --preset $* --parallel $(JOBS)

test-win32:
	@scripts/require-packages.sh $(WIN32_PACKAGES)
	cmake --preset win32
	cmake --build --preset win32 --parallel $(JOBS)
	ctest --preset win32

bench:
	@scripts/require-packages.sh $(TEST_PACKAGES)
	cmake --preset release
	cmake --build --preset release --parallel $(JOBS) --target PublicFunctionBench
	build/release/bench/PublicFunctionBench --benchmark_repetitions=5 \
		--benchmark_report_aggregates_only=true
	bench/compare-tools.py build/release/bench/PublicFunctionBench

run:
	@scripts/require-packages.sh $(BUILD_PACKAGES)
	cmake -S . -B build/app -DCMAKE_BUILD_TYPE=Release -DZORVANE_TESTS=OFF -DZORVANE_BENCH=OFF
	cmake --build build/app --parallel $(JOBS) --target zorvane
	@scripts/open-window.sh build/app/window/zorvane

package:
	@scripts/require-packages.sh $(BUILD_PACKAGES) g++-mingw-w64-i686 dpkg-dev
	cmake -S . -B build/app -DCMAKE_BUILD_TYPE=Release -DZORVANE_TESTS=OFF -DZORVANE_BENCH=OFF
	cmake --build build/app --parallel $(JOBS) --target zorvane
	cd build/app && cpack -G DEB
	cmake -S . -B build/win32-app --toolchain cmake/i686-w64-mingw32.cmake \
		-DCMAKE_BUILD_TYPE=Release -DZORVANE_TESTS=OFF -DZORVANE_BENCH=OFF
	cmake --build build/win32-app --parallel $(JOBS) --target zorvane
	cd build/win32-app && cpack -G ZIP
