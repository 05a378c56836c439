# Entry points: make test, make demo, make bench, make dist. Each installs what is missing first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS = -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i686-w64-mingw32.cmake \
              -DCMAKE_BUILD_TYPE=Release -DWARNINGS_AS_ERRORS=ON
WINERUN = tools/winerun
# Each build folder has its own Wine prefix, so that two builds can test at once.
export WINERUN_HOME = $(abspath $(BUILD_DIR))/wine

.PHONY: all deps build test check format check-native demo bench dist clean

all: build

deps:
	@tools/install-deps $(BUILD_DIR)

$(BUILD_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j$(JOBS)

# The display and the wineserver start once for the whole run; every test program reuses them.
# The programs run one at a time: they share one display, and the host's windows are found by
# class and title as the plug-ins find them, so two hosts on screen at once would meet.
test: build
	$(WINERUN) --session ctest --test-dir $(BUILD_DIR) --output-on-failure </dev/null

# Every C and C++ source of the project must be as the committed .clang-format writes it, and the
# host's folders must keep their layers; make format rewrites the sources that check refuses.
check: deps
	@tools/check-format
	@tools/check-layers

format: deps
	@tools/check-format --fix

# The Windows-free code built natively with clang under the sanitizers, its tests, and each fuzzer
# for FUZZ_SECONDS (default 20) seconds.
check-native: deps
	@tools/check-native

demo: build
	mkdir -p out/demo
	$(WINERUN) $(BUILD_DIR)/bin/plughost.exe demo out/demo </dev/null

bench: build
	@tools/install-deps --bench $(BUILD_DIR)
	$(WINERUN) --session tools/run-benchmarks $(BUILD_DIR)/bin </dev/null

dist: build
	rm -rf dist/plugins
	mkdir -p dist/plugins
	cp $(BUILD_DIR)/bin/plugins/* $(BUILD_DIR)/bin/hostsdk.dll dist/plugins/

clean:
	rm -rf $(BUILD_DIR) build-native dist out
