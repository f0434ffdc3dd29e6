# Two entry points: `make play` and `make test`. Both set up the machine first.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PRESET ?= release

.PHONY: setup build play test bench clean

setup:
	@bash scripts/setup

build: setup
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS)

play: build
	@./build/$(PRESET)/tubesort $(ARGS)

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

bench: build
	@for b in build/$(PRESET)/bench_*; do echo "== $$b"; $$b; done

clean:
	@rm -rf build
