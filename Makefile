# make run:  installs what is missing, builds, launches the app.
# make test: the same, then runs the whole test suite.
# make install [PREFIX=/usr/local] [DESTDIR=]: installs the release build; make package: its Debian
# packages, tavrelios and tavrelios-window (package-arm64 / package-armhf: those of the cross builds).
# make build-arm64 / build-armhf: cross builds for 64-bit / 32-bit ARM; make test-arm64 / test-armhf
# run their suites under qemu-user (tests labelled host-only stay on the build machine).
BUILD ?= build/release
SANITIZE_BUILD ?= build/sanitize
HOST_BUILD ?= build/host
ARM64_BUILD ?= build/arm64
ARMHF_BUILD ?= build/armhf
TSAN_BUILD ?= build/tsan
FUZZ_BUILD ?= build/fuzz
FUZZ_SECONDS ?= 15
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: deps build run test sanitize test-sanitize test-tsan fuzz-build fuzz bench clean \
	host-tools build-arm64 test-arm64 build-armhf test-armhf format format-check \
	install package package-arm64 package-armhf

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Release

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/TavreliOS $(ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Under PREFIX, below DESTDIR when it is set (packaging/CMakeLists.txt says what goes where).
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The .debs land in the build folder, dated by the last commit (packaging/CPackProject.cmake.in).
package: build
	cd $(BUILD) && cpack

$(SANITIZE_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(SANITIZE_BUILD) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Debug -DTAVREL_SANITIZE=ON -DTAVREL_BENCHMARKS=OFF

sanitize: deps $(SANITIZE_BUILD)/CMakeCache.txt
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)

test-sanitize: sanitize
	ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

$(TSAN_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(TSAN_BUILD) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Debug -DTAVREL_TSAN=ON -DTAVREL_BENCHMARKS=OFF

# The run loop, tasks and their cross-thread posts, and the number formatters that threads share,
# under ThreadSanitizer: only the core tests.
test-tsan: deps $(TSAN_BUILD)/CMakeCache.txt
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target core_tests
	ctest --test-dir $(TSAN_BUILD) --output-on-failure -j $(JOBS) -R '^(RunLoop|Task|AsyncVoid|NumberFormatter\.)'

# libFuzzer needs clang; the fuzz targets and the libraries under them carry ASan and UBSan.
$(FUZZ_BUILD)/CMakeCache.txt: | deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Debug -DTAVREL_FUZZ=ON -DTAVREL_TESTS=OFF -DTAVREL_BENCHMARKS=OFF

fuzz-build: deps $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target markup_fuzz script_fuzz launch_arguments_fuzz \
	    entry_drawing_fuzz terminal_input_fuzz accessibility_fuzz

# Each target for FUZZ_SECONDS on its working corpus in $(FUZZ_BUILD)/corpus.
fuzz: fuzz-build
	scripts/fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done

# The markup compiler runs at build time, so a cross build takes it from a host build (just that
# tool) when the tree has it; the host build says where it is in xamlc.path.
$(HOST_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(HOST_BUILD) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Release -DTAVREL_TESTS=OFF -DTAVREL_BENCHMARKS=OFF

host-tools: deps $(HOST_BUILD)/CMakeCache.txt
	cmake $(HOST_BUILD)
	@if [ -f $(HOST_BUILD)/xamlc.path ]; then cmake --build $(HOST_BUILD) -j $(JOBS) --target xamlc; \
	else echo "host-tools: this tree has no markup compiler (xamlc) to build"; fi

# $(1): build folder, $(2): toolchain, $(3): install-deps flag. Configured on every run so that the
# host tool's path stays current.
define cross_build
	@scripts/install-deps $(3)
	xamlc=$$(cat $(HOST_BUILD)/xamlc.path 2>/dev/null || true); \
	cmake -S . -B $(1) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/$(2).cmake $${xamlc:+-DTAVREL_XAMLC=$$xamlc}
	cmake --build $(1) -j $(JOBS)
endef

build-arm64: host-tools
	$(call cross_build,$(ARM64_BUILD),aarch64-linux-gnu,--arm64)

test-arm64: build-arm64
	ctest --test-dir $(ARM64_BUILD) --output-on-failure -j $(JOBS) --label-exclude host-only

build-armhf: host-tools
	$(call cross_build,$(ARMHF_BUILD),arm-linux-gnueabihf,--armhf)

test-armhf: build-armhf
	ctest --test-dir $(ARMHF_BUILD) --output-on-failure -j $(JOBS) --label-exclude host-only

package-arm64: build-arm64
	cd $(ARM64_BUILD) && cpack

package-armhf: build-armhf
	cd $(ARMHF_BUILD) && cpack

# The tree follows .clang-format; format-check fails on any file that does not.
SOURCES = $(shell git ls-files '*.cpp' '*.h')

format:
	clang-format -i $(SOURCES)

format-check: deps
	@clang-format --dry-run --Werror $(SOURCES) && echo "format-check: $(words $(SOURCES)) files follow .clang-format"

clean:
	rm -rf build
