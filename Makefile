# Thin wrapper over CMake. `make run` plays, `make test` runs every test.
# Without make, ./kesto.sh run and ./kesto.sh test install it first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
MAKEFLAGS += --no-print-directory
SHELL := /bin/bash

.PHONY: all bootstrap build run run-command test asan-test bench content level fuzz web serve web-test clean

all: build

bootstrap:
	@bash scripts/bootstrap.sh

# Configure only after bootstrap, also under make -j. New build folders use Ninja.
$(BUILD)/CMakeCache.txt: | bootstrap
	@cmake -S . -B $(BUILD) $$(command -v ninja >/dev/null && echo -G Ninja) $(CMAKE_FLAGS) >/dev/null

# Ninja shows one progress line on a terminal; in a log only what the compiler says (not even
# that there was nothing to do).
build: bootstrap $(BUILD)/CMakeCache.txt
	@if [ -f $(BUILD)/build.ninja ] && [ ! -t 1 ]; then \
		cmake --build $(BUILD) -j $(JOBS) -- --quiet | sed '/^ninja: no work to do\.$$/d'; \
		exit $${PIPESTATUS[0]}; \
	fi; \
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@./$(BUILD)/kesto $(ARGS)

# The command line `run` starts, as make would hand it to the shell. ./kesto.sh run starts it
# itself, so that the game's own message is the last word (make adds an error line of its own).
run-command:
	$(info ./$(BUILD)/kesto $(ARGS))
	@:

test: build
	@bash scripts/run-tests.sh $(BUILD) $(JOBS)

asan-test: bootstrap
	@$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DKESTO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DKESTO_BENCH=OFF"

# Every benchmark runs; any that fails (or crashes) fails the target, named at the end.
bench: build
	@failed=""; for b in $(BUILD)/bench_*; do echo "== $$b"; $$b || failed="$$failed $${b##*/}"; done; \
	[ -z "$$failed" ] || { echo "make bench: failed:$$failed"; exit 1; }

# libFuzzer targets for every reader, built with clang in build-fuzz (not part of make test),
# then each run for FUZZ_SECONDS seconds.
FUZZ_SECONDS ?= 30
fuzz: bootstrap
	@bash scripts/bootstrap.sh fuzz
	@$(MAKE) build BUILD=build-fuzz CMAKE_FLAGS="-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKESTO_FUZZ=ON -DKESTO_TESTS=OFF -DKESTO_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo"
	@bash fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

# Regenerates content/ from the designs and the scores. Rendering the music needs packages
# that nothing else does, so they are installed here and the build looks for them again.
content: bootstrap
	@bash scripts/bootstrap.sh content
	@$(MAKE) $(BUILD)/CMakeCache.txt
	@cmake $(BUILD) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@./$(BUILD)/contentgen generate content

# Appends one level made from a design (docs/designs.md): make level DESIGN=path/to/design.json.
# The path reaches the command through the environment, never through the shell's parsing.
level: bootstrap $(BUILD)/CMakeCache.txt
	@test -n "$$DESIGN" || { echo "usage: make level DESIGN=path/to/design.json"; exit 2; }
	@cmake --build $(BUILD) -j $(JOBS) --target contentgen -- $$([ -f $(BUILD)/build.ninja ] && [ ! -t 1 ] && echo --quiet)
	@./$(BUILD)/contentgen level "$$DESIGN" content --designs contentgen/designs --preview $(BUILD)/level-preview

# The browser build: emscripten into build-web/, and the site to serve in build-web/site (the
# page, its service worker and manifest, every other file named by its content's hash).
web:
	@bash scripts/bootstrap.sh web
	@[ -f build-web/CMakeCache.txt ] || emcmake cmake -S . -B build-web $$(command -v ninja >/dev/null && echo -G Ninja) \
		-DCMAKE_BUILD_TYPE=Release >/dev/null
	@if [ -f build-web/build.ninja ] && [ ! -t 1 ]; then quiet=--quiet; fi; \
	cmake --build build-web -j $(JOBS) -- $${quiet:-}

# Serves the browser build (make web) to this machine only and prints the address to open.
PORT ?= 8080
serve:
	@bash scripts/bootstrap.sh serve
	@node scripts/serve-web.mjs build-web/site $(PORT)

# Plays the first level of the browser build in chromium on a phone-sized page (tests/web), and
# checks the published site and its server without a browser. Where chromium cannot start, the
# browser test says so in one line and is skipped.
web-test: web
	@bash scripts/bootstrap.sh webtest || echo "web-test: chromium could not be installed"
	@cd tests/web && npm ci --no-audit --no-fund --loglevel=error
	@node --test tests/web/play.test.mjs tests/web/site.test.mjs

clean:
	rm -rf build build-asan build-fuzz build-web
