# The two everyday commands: `make run` starts the viewer, `make test` runs the suite.
# Both install the Debian packages they need when those are missing.

BUILD_DIR   ?= build
BUILD_TYPE  ?= RelWithDebInfo
FUZZ_SECONDS ?= 60
JOBS        ?= $(shell nproc)
PACKAGES    := cmake g++ make qt6-base-dev libxcb1-dev qt6-translations-l10n fonts-liberation locales python3 xvfb
EXECUTABLE  := $(BUILD_DIR)/src/Orlivex

.PHONY: all deps build run test bench clean fuzz

all: build

deps:
	@scripts/install-packages.sh $(PACKAGES)

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_ARGS)

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "Orlivex needs a graphical display: run it from a desktop session, or without one as 'xvfb-run $(EXECUTABLE)'."; \
	  exit 1; \
	fi
	$(EXECUTABLE)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The benchmark of the user's wait on large sweep files (BENCHMARKS.md), against a lean
# reader and gnuplot; it shows the viewer on DISPLAY, or on an Xvfb of its own without one.
# `make bench BENCH_ARGS=--quick` measures the sizes up to 10^6 lines with fewer repetitions.
BENCH_ARGS ?=
bench: build
	@scripts/install-packages.sh gnuplot-nox xvfb
	$(BUILD_DIR)/bench/orlivex_bench $(BENCH_ARGS)

# Every fuzz target for FUZZ_SECONDS seconds, side by side; fails on any finding.
fuzz:
	scripts/fuzz.sh $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD_DIR)
