# Thin wrapper over CMake: `make`, `make demo`, `make test`, `make package`,
# `make bench`, `make fuzz`. Each first installs the Debian packages it needs
# that are missing (debian-packages.txt, tools/install-packages); where it
# cannot, it names them and the command that installs them, and stops.
BUILD      ?= build
TEST_BUILD ?= build-test
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
PREFIX     ?= /usr/local
DEMO       ?= $(BUILD)/demo

INSTALL_PACKAGES := tools/install-packages
CONFIGURE        := tools/configure
# The test trees treat a warning in src/ as an error.
TEST_OPTIONS     := -DKESTROVA_TESTS=ON -DKESTROVA_PREVIEW=ON -DKESTROVA_WERROR=ON

.PHONY: all programs test test-packages test-release test-sanitizers demo install package bench fuzz clean

# The programs and the sample photos, in a release tree without the tests.
# Configuring again is cheap and mends a tree whose last configure failed.
all: programs
programs:
	$(INSTALL_PACKAGES) build preview
	$(CONFIGURE) $(BUILD) -DCMAKE_BUILD_TYPE=Release -DKESTROVA_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS) --target all kestrova-sample-photos

# Every test, in a release tree and again under AddressSanitizer and
# UndefinedBehaviorSanitizer.
test: test-release test-sanitizers

# Once, however many trees are built at a time (make -j).
test-release test-sanitizers: test-packages
test-packages:
	$(INSTALL_PACKAGES) build preview test package

test-release:
	$(CONFIGURE) $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Release $(TEST_OPTIONS)
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitizers:
	$(CONFIGURE) $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKESTROVA_SANITIZE=ON $(TEST_OPTIONS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# A fresh folder of sample photos (drawn by the project), and the builder on it.
demo: programs
	rm -rf $(DEMO) && mkdir -p $(DEMO)
	$(BUILD)/kestrova-sample-photos $(DEMO)
	cd $(DEMO) && $(abspath $(BUILD))/kestrova build

# Honours PREFIX and DESTDIR.
install: programs
	cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package of both programs, their manual pages, the bash completion,
# the copyright file and the changelog, in $(BUILD)/:
# apt install ./$(BUILD)/kestrova_*.deb
package: programs
	$(INSTALL_PACKAGES) package
	cd $(BUILD) && cpack -G DEB

bench: programs
	$(INSTALL_PACKAGES) bench
	bench/run-bench $(BUILD)

# Every fuzzing target for FUZZ_SECONDS each, from the seed corpus, in a
# clang tree of its own; corpora, logs and crash inputs stay under FUZZ_BUILD.
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_CXX     ?= clang++-14
fuzz:
	$(INSTALL_PACKAGES) build preview fuzz
	$(CONFIGURE) $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) \
	  -DKESTROVA_FUZZ=ON -DKESTROVA_TESTS=OFF -DKESTROVA_SANITIZE=ON -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target kestrova-fuzzing
	fuzz/run-fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
