# Thin wrapper over CMake: `make`, `make test`, `make demo`, `make bench`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
CMAKE_GEN  := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: all test test-release test-sanitizers demo install bench clean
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

bench: all
	bench/run-bench $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
