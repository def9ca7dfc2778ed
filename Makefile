# Front end to CMake. `make` builds everything, `make test` builds the
# sanitizer build and runs every test, `make run` starts the editor on the demo.
# `make run` and `make test` first install what the machine lacks (tools/deps).
BUILD      ?= build
TESTBUILD  ?= build-test
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE      ?= cmake

.PHONY: all build deps run test bench fuzz install uninstall clean

all: build

define build_programs
	$(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_TESTS=OFF >/dev/null
	$(CMAKE) --build $(BUILD) -j $(JOBS)
endef

build:
	$(build_programs)

deps:
	@./tools/deps

run: deps
	$(build_programs)
	@if [ -x $(BUILD)/bin/mkdemo ]; then $(BUILD)/bin/mkdemo $(BUILD)/demo; fi
	$(BUILD)/bin/korved -c $(CURDIR)/$(BUILD)/demo/korved.cfg

test: deps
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
	@# Each target starts from its seeds; what it finds stays in build-fuzz/.
	@for f in build-fuzz/bin/*_fuzz; do \
	  n=$$(basename $$f); mkdir -p build-fuzz/corpus/$$n; \
	  "$$f" -max_total_time=$(FUZZTIME) -timeout=10 -artifact_prefix=build-fuzz/ \
	    build-fuzz/corpus/$$n fuzz/corpus/$$n || exit 1; \
	done

# `make install` installs what `make` built and never builds, so that
# `sudo make install` leaves no files of root's in the build tree. DESTDIR
# puts the whole tree under a staging directory. `make uninstall` removes
# exactly the files an install of the same build and PREFIX puts in place.
PREFIX     ?= /usr/local
DESTDIR    ?=
installed  := $(BUILD)/bin/korved $(BUILD)/bin/kvnc $(BUILD)/bin/kvmsg
define need_build
	@for f in $(installed); do [ -x "$$f" ] || { \
	  echo "$$f is missing: run make (as yourself) before make $@." >&2; exit 1; }; done
endef

install:
	$(need_build)
	DESTDIR="$(DESTDIR)" $(CMAKE) --install $(BUILD) --prefix "$(PREFIX)"
	@# cmake notes what it installed in the build tree; root must not own it.
	@[ "$$(id -u)" != 0 ] || chown --reference=$(BUILD) $(BUILD)/install_manifest.txt

uninstall:
	$(need_build)
	@set -e; stage=$$(mktemp -d); trap 'rm -rf "$$stage"' EXIT; \
	DESTDIR="$$stage" $(CMAKE) --install $(BUILD) --prefix "$(PREFIX)" >/dev/null; \
	[ "$$(id -u)" != 0 ] || chown --reference=$(BUILD) $(BUILD)/install_manifest.txt; \
	for f in $$(cd "$$stage$(PREFIX)" && find . ! -type d | sort); do \
	  t="$(DESTDIR)$(PREFIX)/$${f#./}"; \
	  if [ -e "$$t" ] || [ -L "$$t" ]; then echo "-- Removing: $$t"; rm -f "$$t"; fi; \
	done; \
	rmdir "$(DESTDIR)$(PREFIX)/share/korvane/maps866" "$(DESTDIR)$(PREFIX)/share/korvane" \
	  "$(DESTDIR)$(PREFIX)/share/doc/korvane" 2>/dev/null || true

clean:
	rm -rf $(BUILD) $(TESTBUILD) build-bench build-fuzz
