# Two entry points: `make play` and `make test`. Both set up the machine first: `play` with what
# building and playing needs, `test` with the test tools as well.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PRESET ?= release

.PHONY: setup setup-play build build-play play test bench package clean

setup:
	@bash scripts/setup test

setup-play:
	@bash scripts/setup play

build: setup
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS)

build-play: setup-play
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS) --target tubesort tubesort-headless

play: build-play
	@bash scripts/play ./build/$(PRESET)/tubesort $(ARGS)

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

bench: build
	@for b in build/$(PRESET)/bench_*; do echo "== $$b"; $$b || exit 1; done

# The Debian package, build/$(PRESET)/tubesort_VERSION_ARCH.deb (CPack).
package: setup-play
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS)
	@cd build/$(PRESET) && cpack -G DEB

clean:
	@rm -rf build
