# Front end to CMake. `make` builds everything, `make test` builds the
# sanitizer build and runs every test, `make run` starts the editor on the demo.
BUILD      ?= build
TESTBUILD  ?= build-test
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE      ?= cmake

.PHONY: all build run test bench fuzz install clean

all: build

build:
	$(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_TESTS=OFF >/dev/null
	$(CMAKE) --build $(BUILD) -j $(JOBS)

run: build
	@if [ -x $(BUILD)/bin/mkdemo ]; then $(BUILD)/bin/mkdemo $(BUILD)/demo; fi
	$(BUILD)/bin/korved -c $(CURDIR)/$(BUILD)/demo/korved.cfg

test:
	$(CMAKE) -S . -B $(TESTBUILD) -DCMAKE_BUILD_TYPE=Debug -DKORVANE_SANITIZE=ON >/dev/null
	$(CMAKE) --build $(TESTBUILD) -j $(JOBS)
	cd $(TESTBUILD) && ctest --output-on-failure -j $(JOBS)

bench:
	$(CMAKE) -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKORVANE_TESTS=OFF >/dev/null
	$(CMAKE) --build build-bench -j $(JOBS)
	@for b in build-bench/bin/bench_*; do [ -x "$$b" ] && "$$b"; done; true

FUZZTIME ?= 30
fuzz:
	CXX=clang++ $(CMAKE) -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_FUZZ=ON -DKORVANE_TESTS=OFF >/dev/null
	$(CMAKE) --build build-fuzz -j $(JOBS) --target fuzzers
	@for f in build-fuzz/bin/*_fuzz; do [ -x "$$f" ] && "$$f" -max_total_time=$(FUZZTIME); done; true

PREFIX     ?= /usr/local
install: build
	$(CMAKE) --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(TESTBUILD) build-bench build-fuzz
