# TALVO build entry points. Each installs the packages it needs first (scripts/install-deps):
# `make run` what building and running take, `make test` the test tools too.
BUILD      ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
WIN_BUILD  ?= build-win
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
RUN_DIR    ?= $(BUILD)/run

PREFIX     ?= /usr/local

.PHONY: all build test run bench deps format check-style fuzz install package windows clean

all: build

CONFIGURE   = cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

deps:
	@scripts/install-deps test

# The normal build holds the tests and the benchmarks, so that `make test` proves the benchmarks
# still build. A build folder that `make run` made without them is given them here.
build:
	@grep -qx 'TALVO_TESTS:BOOL=ON' $(BUILD)/CMakeCache.txt 2>/dev/null || \
	  $(CONFIGURE) -DTALVO_TESTS=ON -DTALVO_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS)

$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTALVO_SANITIZE=ON

# The Windows build, cross-built with mingw-w64 (cmake/mingw-w64-x86_64.cmake) and statically
# linked; its tests run under Wine. It knows the Linux build, whose programs its end-to-end
# tests compare it with.
$(WIN_BUILD)/build.ninja:
	cmake -S . -B $(WIN_BUILD) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DTALVO_LINUX_BUILD=$(abspath $(BUILD))

# talvo.exe, kbdtool.exe and the tests, and the package $(WIN_BUILD)/talvo-3.41-win64.zip.
windows: deps $(WIN_BUILD)/build.ninja
	cmake --build $(WIN_BUILD) -j $(JOBS)

# The style and naming rules, then every test, in a normal build and in an address- and
# undefined-behaviour-sanitizer build, then the rules over the Windows build's own files and its
# tests under Wine. Wine, with many programs starting at once, now and then leaves a test program
# that has finished (or not yet begun) hanging: a test that runs out of time runs once more.
test: deps build $(ASAN_BUILD)/build.ninja
	JOBS=$(JOBS) scripts/check-style $(BUILD)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)
	$(MAKE) windows
	JOBS=$(JOBS) scripts/check-style $(WIN_BUILD) $(BUILD)
	cd $(WIN_BUILD) && ctest --output-on-failure -j $(JOBS) --repeat after-timeout:2

# talvo, kbdtool, kbdsim, the help file and the three manual pages under $(PREFIX) (staged
# under $(DESTDIR) when it is set).
install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package of talvo, kbdtool, kbdsim, the help file, the manual pages, the bash
# completions and the examples: $(BUILD)/package/talvo_<version>_<arch>.deb, built with Debian's
# hardening flags and checked by lintian where it is installed.
package: deps build
	rm -rf $(BUILD)/package
	cpack --config $(BUILD)/CPackConfig.cmake -B $(BUILD)/package
	@if command -v lintian >/dev/null; then lintian --fail-on error $(BUILD)/package/*.deb; fi
	@ls $(BUILD)/package/*.deb

# The interactive TALVO on the bundled sample setup with the simulated keyboard on COM1 (unless
# TALVO_COM1 is set), in a scratch folder so that LASTFILE.DAT and saved
# setups stay out of the source tree. Only the program and its help file are built; a build
# folder made here leaves out the tests and the benchmarks, whose packages it does not need.
run:
	@scripts/install-deps run
	@[ -f $(BUILD)/build.ninja ] || $(CONFIGURE) -DTALVO_TESTS=OFF -DTALVO_BENCH=OFF
	cmake --build $(BUILD) -j $(JOBS) --target talvo talvo_help
	@mkdir -p $(RUN_DIR)
	@[ -f $(RUN_DIR)/SAMPLE.KBD ] || cp examples/SAMPLE.KBD $(RUN_DIR)/
	cd $(RUN_DIR) && TALVO_COM1=$${TALVO_COM1:-sim} $(abspath $(BUILD))/src/app/talvo SAMPLE

bench:
	@scripts/install-deps bench
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALVO_BENCH=ON -DTALVO_TESTS=OFF
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	$(BENCH_BUILD)/bench/talvo_bench
	bench/run-startup $(BENCH_BUILD)/src/app/talvo $(BENCH_BUILD)/src/app/kbdtool
	bench/run-overlays $(BENCH_BUILD)/src/app/kbdtool
	bench/run-interactive $(BENCH_BUILD)/src/app/talvo

# libFuzzer builds of every fuzz target (clang); run one with e.g.
#   build-fuzz/fuzz/fuzz_setup_file -max_total_time=60 fuzz/corpus/setup_file
fuzz:
	@scripts/install-deps fuzz
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVO_FUZZ=ON -DTALVO_TESTS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

format:
	find src tests fuzz bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

# Formatting and naming only (needs a configured build for clang-tidy).
check-style: build
	JOBS=$(JOBS) scripts/check-style $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD) $(WIN_BUILD)
