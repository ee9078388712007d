# Thin wrapper over CMake: `make`, `make test`, `make demo`, `make package`, `make bench`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
CMAKE_GEN  := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: all test test-release test-sanitizers demo install package bench fuzz clean
PREFIX     ?= /usr/local
DEMO       ?= $(BUILD)/demo

# Configuring again is cheap and mends a tree whose last configure failed.
all:
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

# Every test, in the release tree and again under AddressSanitizer and
# UndefinedBehaviorSanitizer.
test: test-release test-sanitizers

test-release: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitizers:
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DKESTROVA_SANITIZE=ON >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# A fresh folder of sample photos (drawn by the project), and the builder on it.
demo: all
	cmake --build $(BUILD) --target kestrova-sample-photos
	rm -rf $(DEMO) && mkdir -p $(DEMO)
	$(BUILD)/kestrova-sample-photos $(DEMO)
	cd $(DEMO) && $(abspath $(BUILD))/kestrova build

# Honours PREFIX and DESTDIR.
install: all
	cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package of both programs, their manual pages and the bash
# completion, in $(BUILD)/: apt install ./$(BUILD)/kestrova_*.deb
package: all
	cd $(BUILD) && cpack -G DEB

bench: all
	bench/run-bench $(BUILD)

# Every fuzzing target for FUZZ_SECONDS each, from the seed corpus, in a
# clang tree of its own; corpora, logs and crash inputs stay under FUZZ_BUILD.
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_CXX     ?= clang++-14
fuzz:
	cmake -S . -B $(FUZZ_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) \
	  -DKESTROVA_FUZZ=ON -DKESTROVA_TESTS=OFF -DKESTROVA_SANITIZE=ON -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target kestrova-fuzzing
	fuzz/run-fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD)
