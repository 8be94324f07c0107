# Zeltor: `make run` plays the game, `make test` runs every test.
# Both first install the Debian packages that are missing, then configure and build into $(BUILD):
# `make run` the game alone, with only what building and running it needs; `make test` everything,
# the tests and the benchmarks too, with the tools they use.

BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
# WERROR=ON makes warnings in our own code errors (CI sets it; the sanitizer build always has it).
WERROR ?=

# What building and running the game needs, by Debian package name: the compiler and build tools,
# Qt and the fonts the window asks for.
RUN_PACKAGES := cmake ninja-build g++ pkg-config \
	qt6-base-dev qt6-base-dev-tools libgl-dev \
	fonts-ipafont-gothic fonts-liberation

# What the tests, the benchmarks, the checks and the package need besides.
TEST_PACKAGES := libxcb1-dev libxcb-xtest0-dev libxcb-damage0-dev \
	libgtest-dev libgmock-dev libbenchmark-dev \
	fonts-dejavu-core \
	xvfb xauth xdotool x11-utils imagemagick weston qt6-wayland \
	dbus-daemon at-spi2-core python3-dbus \
	dpkg-dev file appstream desktop-file-utils lintian man-db \
	clang libclang-rt-14-dev clang-format time locales shellcheck

PACKAGES := $(RUN_PACKAGES) $(TEST_PACKAGES)

# The browser edition's build (Debian's emscripten) and its tests (Debian's Chromium, driven by
# the playwright-core of package-lock.json, and Debian's Firefox ESR, driven by its
# puppeteer-core; npm installs both into node_modules).
WEB_PACKAGES := emscripten chromium firefox-esr

SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

# $(call install-missing,PACKAGES): installs those of the Debian packages that are missing.
define install-missing
	@missing=""; \
	for p in $(1); do \
		dpkg-query -W -f='$${Status}' "$$p" 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
		echo "Installing:$$missing"; \
		$(SUDO) apt-get update -q && \
		$(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $$missing; \
	fi
endef

.PHONY: all deps deps-run deps-web web configure configure-game build game run test test-sanitize \
	check-format check-layers check-shell bench sim fuzz package clean

all: build

deps:
	$(call install-missing,$(PACKAGES))

deps-run:
	$(call install-missing,$(RUN_PACKAGES))

# npm comes with Node.js from some sources and as a package of its own from Debian.
deps-web:
	$(call install-missing,$(WEB_PACKAGES) $(if $(shell command -v npm),,npm))

# The game's configure needs none of the tests' packages: without them, CMake leaves the tests and
# benchmarks out; with ZELTOR_REQUIRE_TESTS=ON a missing one is an error.
CMAKE_CONFIGURE = cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	-DZELTOR_WEB_BUILD=$(abspath $(WEB_BUILD)) $(if $(WERROR),-DZELTOR_WERROR=$(WERROR))

configure: deps
	$(CMAKE_CONFIGURE) -DZELTOR_REQUIRE_TESTS=ON

configure-game: deps-run
	$(CMAKE_CONFIGURE) -DZELTOR_REQUIRE_TESTS=OFF

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The program zeltor and what it needs, nothing else: the window opens without waiting for the
# tests and benchmarks to build.
game: configure-game
	cmake --build $(BUILD) --target zeltor -j $(JOBS)

run: game
	./$(BUILD)/zeltor

# The browser tests need the browser edition and playwright-core besides the native build.
WEB_TEST_NEEDS := web node_modules/.package-lock.json

test: build $(WEB_TEST_NEEDS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The browser edition into $(WEB_BUILD)/page: a static folder whose index.html plays from disk or
# from any static file server. Debian's emscripten finds its JavaScript tools only with Debian's own
# Node.js modules on the path when the node on PATH is another one.
WEB_BUILD ?= build-web
WEB_ENV := NODE_PATH=/usr/share/nodejs

web: deps-web
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
		$(if $(WERROR),-DZELTOR_WERROR=$(WERROR))
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

# playwright-core at the version package-lock.json pins; it brings no browser of its own.
node_modules/.package-lock.json: package.json package-lock.json | deps-web
	npm ci --no-audit --no-fund

# The whole suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer in a folder
# of its own: any report fails the test that made it. Qt's own leaks are suppressed, ours are not.
SANITIZE_BUILD ?= build-sanitize
SANITIZE_FLAGS := -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
SANITIZE_ENV := ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/.ci/lsan-qt.supp:print_suppressions=0

test-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELTOR_WERROR=ON \
		-DZELTOR_REQUIRE_TESTS=ON -DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE_FLAGS)" \
		-DCMAKE_SHARED_LINKER_FLAGS="$(SANITIZE_FLAGS)"
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	$(SANITIZE_ENV) ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

# Every tracked C++ source laid out as .clang-format says; nothing is rewritten, a difference fails.
check-format: deps
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

# The benchmarks of bench/, built in Release in a folder of their own, then the measurements of
# the real program under Xvfb. bench/README.md keeps the figures.
BENCH_BUILD ?= build-bench

bench: deps
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELTOR_REQUIRE_TESTS=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	bench/run.sh $(BENCH_BUILD)

# A Debian package of the game, $(BUILD)/zeltor_<version>_<arch>.deb.
package: build
	cd $(BUILD) && cpack -G DEB

# Every tracked shell script through shellcheck; .shellcheckrc lets it follow what they source.
check-shell: deps
	git ls-files -z '*.sh' .ci/run | xargs -0 shellcheck

# No source of src/ includes a header of a layer above its own (platform <- form <- game <-
# script <- qt); each one that does is named with the line.
check-layers:
	.ci/layers.sh

# The scenario runner alone, as $(BUILD)/zeltor-sim; its tests: ctest --test-dir $(BUILD) -R Script.
sim: configure-game
	cmake --build $(BUILD) --target zeltor-sim

# The libFuzzer targets, built with clang, AddressSanitizer and UndefinedBehaviorSanitizer in a
# folder of their own, each run for FUZZ_SECONDS: the runner's scripts from the golden
# scenarios, then recordings down --replay's path (against the runner) from the recordings of
# tools/zeltor-sim/fuzz/recordings. A crash, a hang or a report stops it, with the input saved
# in $(FUZZ_BUILD).
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_FLAGS := -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all

fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="$(FUZZ_FLAGS)" -DZELTOR_SIM_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target zeltor-sim-fuzz zeltor-recording-fuzz
	mkdir -p $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/recordings
	cp tests/script/scenarios/*.zsim $(FUZZ_BUILD)/corpus/
	cp tools/zeltor-sim/fuzz/recordings/*.zsim $(FUZZ_BUILD)/recordings/
	cd $(FUZZ_BUILD) && ./zeltor-sim-fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
		-dict=$(CURDIR)/tools/zeltor-sim/fuzz/script.dict corpus
	cd $(FUZZ_BUILD) && ./zeltor-recording-fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
		-dict=$(CURDIR)/tools/zeltor-sim/fuzz/script.dict recordings

clean:
	rm -rf $(BUILD) $(WEB_BUILD)
