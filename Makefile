# The two commands a newcomer needs:
#   make run    installs what is missing, builds, and runs the demo in a window
#   make test   installs what is missing, builds, and runs the whole test suite
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test deps build clean

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j$(JOBS)

# The demo reads its content from beside the program, so it runs from build/bin.
run: build
	cd $(BUILD)/bin && ./demo_window

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

clean:
	rm -rf $(BUILD)
