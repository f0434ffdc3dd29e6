# Two entry points: `make play` and `make test`. Both set up the machine first: `play` with what
# building and playing needs, `test` with the test tools (and the web page's toolchain) as well.
# `make web` builds the game as a web page in build/web/, `make serve` serves it on port 8000.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PRESET ?= release

.PHONY: setup setup-play setup-web build build-play build-web play web serve test bench package clean

setup:
	@bash scripts/setup test

setup-play:
	@bash scripts/setup play

setup-web:
	@bash scripts/setup web

build: setup
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS)

build-play: setup-play
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS) --target tubesort tubesort-headless

play: build-play
	@bash scripts/play ./build/$(PRESET)/tubesort $(ARGS)

build-web:
	@cmake --preset web >/dev/null
	@cmake --build --preset web -j $(JOBS)

web: setup-web build-web
	@echo "build/web: the game as a web page (make serve, then open http://127.0.0.1:8000/)"

serve: web
	@echo "serving build/web on http://127.0.0.1:8000/ (Ctrl-C stops)"
	@python3 -m http.server 8000 --bind 127.0.0.1 --directory build/web

test: build build-web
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
