# The two commands for a new user are `make run` and `make test`; each one
# installs what it needs first.
JOBS ?= $(shell nproc)
# RUN_ARGS: options of simulator/run-stack for `make run` (RUN_ARGS=--fresh: a new printer).
# ARCH=armhf: `make run` and `make bench` use the board's build (make armhf)
# under emulation; `make package` builds the board's package.
ARCH ?=

.PHONY: all deps deps-armhf deps-package deps-fuzz build test run asan fuzz soak bench format pot po armhf armhf-test package package-test

all: build

deps:
	./scripts/install-dependencies

deps-armhf:
	./scripts/install-dependencies --armhf

deps-fuzz:
	./scripts/install-dependencies --fuzz

deps-package:
	./scripts/install-dependencies --package $(if $(filter armhf,$(ARCH)),--armhf)

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

test: build
	ctest --preset default

asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

# Every fuzz target (fuzz/) for FUZZ_SECONDS seconds each (or FUZZ_RUNS
# executions, whichever comes first), one after the other, starting from its seed corpus and what earlier runs found
# (build/fuzz/corpus/). A finding stops the run and is written to
# build/fuzz/findings/.
FUZZ_SECONDS ?= 60
FUZZ_RUNS ?=
FUZZ_TARGETS = text message png layout layout-cjk mounts input
fuzz: deps-fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS) --target fuzzers
	FUZZ_RUNS=$(FUZZ_RUNS) ./fuzz/run $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# A long monkey soak (tools/monkey.py): SOAK_EVENTS random knob and printer
# events against the sanitizer build of the display on the simulated
# printer, from a seed it prints (SOAK_OPTIONS="--seed N" repeats a run).
SOAK_EVENTS ?= 100000
SOAK_OPTIONS ?=
soak: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS) --target tavir-display display-resources display-catalogues
	./tools/monkey.py --display build/asan/tavir-display --events $(SOAK_EVENTS) $(SOAK_OPTIONS)

# The board's program, tests and benchmarks, cross-built for armhf.
armhf: deps-armhf
	cmake --preset armhf
	cmake --build --preset armhf -j $(JOBS)

# The unit tests of the board's build under qemu-user; the bus and the test
# doubles are this machine's own.
armhf-test: armhf
	ctest --preset armhf

ifeq ($(ARCH),armhf)
run: armhf
	./simulator/run-stack --build-dir build/armhf --emulator qemu-arm $(RUN_ARGS)

bench: armhf
	qemu-arm ./build/armhf/bench/display-bench
else
run: build
	./simulator/run-stack --build-dir build/default $(RUN_ARGS)

bench: deps
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	./build/bench/bench/display-bench
endif

# The Debian package (build/package/ARCH/), checked with lintian.
package: deps-package
	./scripts/build-package $(if $(ARCH),--arch $(ARCH))

# Builds the packages for this machine and for the board, and checks their
# files, dependencies and service unit.
package-test:
	./scripts/install-dependencies --package --armhf
	/usr/bin/python3 -m pytest -q -p no:cacheprovider tests/package --arch $(shell dpkg --print-architecture) --arch armhf

format:
	find src tests bench tools -name '*.h' -o -name '*.cpp' | xargs clang-format -i

# The template of every text of the program, extracted from the code; run it
# after adding or changing a text, and commit the template with the code.
pot: deps
	./tools/translations.py extract

# Brings every catalogue in po/ up to the template, for the translators.
po: pot
	./tools/translations.py merge
