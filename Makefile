# The two commands for a new user are `make run` and `make test`; each one
# installs what it needs first.
JOBS ?= $(shell nproc)

.PHONY: all deps build test run asan bench format pot po

all: build

deps:
	./scripts/install-dependencies

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

test: build
	ctest --preset default

run: build
	./simulator/run-stack --build-dir build/default

asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

bench: deps
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	./build/bench/bench/display-bench

format:
	find src tests bench tools -name '*.h' -o -name '*.cpp' | xargs clang-format -i

# The template of every text of the program, extracted from the code; run it
# after adding or changing a text, and commit the template with the code.
pot: deps
	./tools/translations.py extract

# Brings every catalogue in po/ up to the template, for the translators.
po: pot
	./tools/translations.py merge
