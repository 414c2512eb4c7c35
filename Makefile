# TALVO build entry points. `make run` and `make test` install missing packages first.
BUILD      ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
RUN_DIR    ?= $(BUILD)/run

PREFIX     ?= /usr/local

.PHONY: all build test run bench deps format check-style fuzz install package clean

all: build

deps:
	@scripts/install-deps

# The normal build holds the benchmarks too, so that `make test` proves they still build.
$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVO_BENCH=ON

$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTALVO_SANITIZE=ON

build: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# The style and naming rules, then every test, in a normal build and in an address- and
# undefined-behaviour-sanitizer build.
test: deps build $(ASAN_BUILD)/build.ninja
	JOBS=$(JOBS) scripts/check-style $(BUILD)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

# talvo, kbdtool, kbdsim, the help file and the three manual pages under $(PREFIX) (staged
# under $(DESTDIR) when it is set).
install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package of talvo, kbdtool, kbdsim, the help file, the manual pages, the bash
# completions and the examples: $(BUILD)/package/talvo_<version>_<arch>.deb, checked by lintian.
package: deps build
	rm -rf $(BUILD)/package
	cpack --config $(BUILD)/CPackConfig.cmake -B $(BUILD)/package
	@if command -v lintian >/dev/null; then lintian --fail-on error $(BUILD)/package/*.deb; fi
	@ls $(BUILD)/package/*.deb

# The interactive TALVO on the bundled sample setup with the simulated keyboard on COM1 (unless
# TALVO_COM1 is set), in a scratch folder so that LASTFILE.DAT and saved
# setups stay out of the source tree.
run: deps build
	@mkdir -p $(RUN_DIR)
	@[ -f $(RUN_DIR)/SAMPLE.KBD ] || cp examples/SAMPLE.KBD $(RUN_DIR)/
	cd $(RUN_DIR) && TALVO_COM1=$${TALVO_COM1:-sim} $(CURDIR)/$(BUILD)/src/app/talvo SAMPLE

bench: deps
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALVO_BENCH=ON -DTALVO_TESTS=OFF
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	$(BENCH_BUILD)/bench/talvo_bench
	bench/run-startup $(BENCH_BUILD)/src/app/talvo $(BENCH_BUILD)/src/app/kbdtool
	bench/run-overlays $(BENCH_BUILD)/src/app/kbdtool
	bench/run-interactive $(BENCH_BUILD)/src/app/talvo

# libFuzzer builds of every fuzz target (clang); run one with e.g.
#   build-fuzz/fuzz/fuzz_setup_file -max_total_time=60 fuzz/corpus/setup_file
fuzz: deps
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVO_FUZZ=ON -DTALVO_TESTS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

format:
	find src tests fuzz bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

# Formatting and naming only (needs a configured build for clang-tidy).
check-style: build
	JOBS=$(JOBS) scripts/check-style $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD)
