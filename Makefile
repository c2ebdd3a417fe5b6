# What a newcomer needs:
#   make run    installs what is missing, builds, and runs the demo in a window
#               (without a display: writes it as a video, build/demo.mp4)
#   make test   installs what is missing, builds, and runs the whole test suite
#   make video  installs and builds as they do, then writes the demo with its
#               music as a video, build/demo.mp4
#   make install  builds, then installs the programs, the default content, man
#               pages and bash completion under PREFIX (default /usr/local),
#               staged under DESTDIR when it is set
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: run video test deps build clean install

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j$(JOBS)

# The demo reads its content from beside the program, so it runs from build/bin.
# Without a display (neither DISPLAY nor WAYLAND_DISPLAY) there is no window to
# show it in: it is captured to a video instead.
run: build
	@if [ -n "$$DISPLAY" ] || [ -n "$$WAYLAND_DISPLAY" ]; then \
	  cd $(BUILD)/bin && ./demo_window; \
	else \
	  echo "No display here (neither DISPLAY nor WAYLAND_DISPLAY is set): capturing the demo to a video instead."; \
	  $(CAPTURE); \
	fi

# The whole demo with its music as a video, on any machine.
VIDEO = $(abspath $(BUILD))/demo.mp4
CAPTURE = cd $(BUILD)/bin && ./demo_capture -o "$(VIDEO)" && echo "The demo as a video: $(VIDEO)"
video: build
	@$(CAPTURE)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

clean:
	rm -rf $(BUILD)
