# The everyday commands; each installs what it needs on Debian 12 first.
#   make run      builds the program and opens its window (on a virtual display when there is
#                 no real one)
#   make test     builds and runs every test: unit and window tests on Linux, those that need no
#                 window under ASan/UBSan, the fuzz target, and the Windows build's tests under
#                 Wine
#   make bench    builds and runs the conversion benchmark, then compares with Python and basenc
#   make bench-win32  times the Windows build's window under Wine
#   make package  the Debian package of the Linux build and the zip of Zorvane.exe with its
#                 SHA256SUMS, in build/, and checks both (the Debian package with lintian,
#                 AppStream and its hardening; the zip's folder, sum, README and signature)
#   make package ZORVANE_SIGN_CERT=cert.pem ZORVANE_SIGN_KEY=key.pem
#                 the same, with Zorvane.exe in the zip signed (Authenticode, by osslsigncode);
#                 the cert may be a PKCS#12 .pfx without a key. The key's password, if any, is
#                 read from ZORVANE_SIGN_PASSWORD_FILE=file or from ZORVANE_SIGN_PASSWORD in the
#                 environment, never from the command line. ZORVANE_SIGN_TIMESTAMP_URL=url has
#                 the signature time-stamped; ZORVANE_SIGN_CA=ca.pem is what the check verifies
#                 the signature against (else the system's certificate authorities).
# Everything builds through the CMake presets in CMakePresets.json.

# The Debian packages each command needs, one list per command.
BUILD_PACKAGES := cmake g++ make qt6-base-dev libicu-dev fonts-arphic-uming
# A virtual display, for running the window where there is no real one.
DISPLAY_PACKAGES := xvfb xauth
TEST_PACKAGES := $(BUILD_PACKAGES) $(DISPLAY_PACKAGES) locales openbox x11-utils clang \
    libclang-rt-14-dev libgtest-dev libbenchmark-dev desktop-file-utils x11-xserver-utils \
    dbus at-spi2-core python3-pyatspi fcitx5 fcitx5-chinese-addons fcitx5-frontend-qt6 xdotool \
    unicode-data man-db
# The signing test makes a throwaway certificate with openssl and signs with osslsigncode.
WIN32_PACKAGES := cmake make g++-mingw-w64-i686 libgtest-dev wine wine32:i386 locales \
    fonts-arphic-uming icoutils $(DISPLAY_PACKAGES) x11-xserver-utils libxinerama1:i386 \
    osslsigncode openssl
BENCH_PACKAGES := $(TEST_PACKAGES) python3
RUN_PACKAGES := $(BUILD_PACKAGES) $(if $(DISPLAY)$(WAYLAND_DISPLAY),,$(DISPLAY_PACKAGES))
# CPack's DEB generator runs dpkg-shlibdeps (dpkg-dev) and file; the package is checked with
# lintian and appstreamcli.
PACKAGE_PACKAGES := $(BUILD_PACKAGES) g++-mingw-w64-i686 dpkg-dev file lintian appstream \
    osslsigncode

# Which list each goal needs.
packages-for-test := $(TEST_PACKAGES) $(WIN32_PACKAGES)
packages-for-test-release := $(TEST_PACKAGES)
packages-for-test-sanitize := $(TEST_PACKAGES)
packages-for-test-fuzz := $(TEST_PACKAGES)
packages-for-test-win32 := $(WIN32_PACKAGES)
packages-for-bench := $(BENCH_PACKAGES)
packages-for-bench-win32 := $(WIN32_PACKAGES)
packages-for-run := $(RUN_PACKAGES)
packages-for-package := $(PACKAGE_PACKAGES)

JOBS := $(shell nproc)

.PHONY: run test bench bench-win32 package test-release test-sanitize test-fuzz test-win32 packages

test: test-release test-sanitize test-fuzz test-win32

# One set-up step installs what all the goals of this make run need, before any of them starts,
# so that a parallel make runs apt only once.
packages:
	@scripts/require-packages.sh $(sort $(foreach goal,$(or $(MAKECMDGOALS),test),\
		$(packages-for-$(goal))))

test-release test-sanitize test-fuzz: test-%: packages
	cmake --preset $*
	cmake --build --preset $* --parallel $(JOBS)
	ctest --preset $* --parallel $(JOBS)

test-win32: packages
	cmake --preset win32
	cmake --build --preset win32 --parallel $(JOBS)
	ctest --preset win32

bench: packages
	cmake --preset release
	cmake --build --preset release --parallel $(JOBS) --target PublicFunctionBench
	build/release/bench/PublicFunctionBench --benchmark_repetitions=5 \
		--benchmark_report_aggregates_only=true
	bench/compare-tools.py build/release/bench/PublicFunctionBench

# The window benchmark of the Windows build, under Wine up to 30 KB; it leaves
# build/win32/bench/WindowBench.exe, the same benchmark for a real Windows machine.
bench-win32: packages
	cmake --preset win32
	cmake --build --preset win32 --parallel $(JOBS) --target WindowBench
	scripts/wine-run.sh build/win32/bench/WindowBench.exe 1 3 10 30

run: packages
	cmake -S . -B build/app -DCMAKE_BUILD_TYPE=Release -DZORVANE_TESTS=OFF -DZORVANE_BENCH=OFF
	cmake --build build/app --parallel $(JOBS) --target zorvane
	@scripts/open-window.sh build/app/window/zorvane

# The flags Debian builds its packages with, every hardening one included (bindnow too).
debian-flags = $$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get $(1))

# -DZORVANE_SIGN_<name>=<the file's absolute path>, empty when not given: given every time, so
# that a package made without a certificate is unsigned even after one made with it.
sign-path = -DZORVANE_SIGN_$(1)="$(if $(ZORVANE_SIGN_$(1)),$(abspath $(ZORVANE_SIGN_$(1))))"

package: packages
	cmake -S . -B build/app -DCMAKE_BUILD_TYPE=Release -DZORVANE_TESTS=OFF -DZORVANE_BENCH=OFF \
		-DCMAKE_CXX_FLAGS="$(call debian-flags,CPPFLAGS) $(call debian-flags,CXXFLAGS)" \
		-DCMAKE_EXE_LINKER_FLAGS="$(call debian-flags,LDFLAGS)"
	cmake --build build/app --parallel $(JOBS) --target zorvane
	rm -f build/app/zorvane_*.deb
	cd build/app && cpack -G DEB
	tests/check-deb.sh build/app/zorvane_*.deb build/app
	cmake -S . -B build/win32-app --toolchain cmake/i686-w64-mingw32.cmake \
		-DCMAKE_BUILD_TYPE=Release -DZORVANE_TESTS=OFF -DZORVANE_BENCH=OFF \
		$(call sign-path,CERT) $(call sign-path,KEY) $(call sign-path,PASSWORD_FILE) \
		-DZORVANE_SIGN_TIMESTAMP_URL="$(ZORVANE_SIGN_TIMESTAMP_URL)"
	cmake --build build/win32-app --parallel $(JOBS) --target zorvane
	rm -f build/win32-app/Zorvane-*.zip build/win32-app/SHA256SUMS
	cd build/win32-app && cpack -G ZIP
	tests/check-windows-zip.sh build/win32-app/Zorvane-*.zip build/win32-app/window/Zorvane.exe \
		$(if $(ZORVANE_SIGN_CERT),$(or $(ZORVANE_SIGN_CA),/etc/ssl/certs/ca-certificates.crt))
