# The two commands of the README (`make run`, `make test`) plus `make bench`, `make fuzz` and
# `make format`.
# Each one installs what it needs first (scripts/bootstrap), so a fresh Debian 12 machine works.

BUILD_DIR ?= build
BENCH_DIR ?= build-release
FUZZ_DIR ?= build-fuzz
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
SECONDS ?= 60

MAKEFLAGS += --no-print-directory

.PHONY: run test bench fuzz format configure build clean package

# CMake runs only for a build folder without a build system or with another build type: after that
# `cmake --build` runs it again by itself when a CMake file changed.
configure:
	scripts/bootstrap
	@if ! grep -qsx 'CMAKE_BUILD_TYPE:STRING=Debug' $(BUILD_DIR)/CMakeCache.txt \
	    || ! [ -f $(BUILD_DIR)/Makefile -o -f $(BUILD_DIR)/build.ninja ]; then \
	  echo "cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Debug"; \
	  cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Debug; \
	fi

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/kelvane/kelvane examples/demo

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# A .deb of the program (Release build), in $(BENCH_DIR), that lintian passes without an error or
# a warning.
package:
	scripts/bootstrap --package
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release
	rm -f $(BENCH_DIR)/kelvane_*.deb
	cmake --build $(BENCH_DIR) -j $(JOBS) --target package
	lintian --fail-on error,warning $(BENCH_DIR)/kelvane_*.deb

bench:
	scripts/bootstrap --bench
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DKELVANE_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS) --target kelvane_bench_document kelvane_bench_discovery kelvane_bench_workspace kelvane_bench_window kelvane
	$(BENCH_DIR)/bench/kelvane_bench_document --dotenv-script bench/dotenv_parse.js
	@echo
	$(BENCH_DIR)/bench/kelvane_bench_discovery
	@echo
	$(BENCH_DIR)/bench/kelvane_bench_workspace
	@echo
	$(BENCH_DIR)/bench/kelvane_bench_window
	@echo
	/usr/bin/python3 bench/real_window.py $(BENCH_DIR)/kelvane/kelvane

fuzz:
	scripts/bootstrap --fuzz
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVANE_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_env_document
	mkdir -p $(FUZZ_DIR)/corpus
	$(FUZZ_DIR)/tests/fuzz/fuzz_env_document -max_total_time=$(SECONDS) -timeout=10 \
		$(FUZZ_DIR)/corpus tests/fuzz/corpus

# clang-format over the C++ sources git tracks, with the committed .clang-format.
format:
	scripts/bootstrap
	scripts/format

clean:
	rm -rf $(BUILD_DIR) $(BENCH_DIR) $(FUZZ_DIR)
