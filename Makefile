# make run  : install what is missing, build, start the editor
# make test : install what is missing, build, run every test
# make demo : one simulated unit on 127.0.0.1:10004 and the editor pointed at it
# make package     : the Debian package orvel_VERSION_ARCH.deb in the build folder
# make screenshots : the pictures of docs/images/, taken under Xvfb
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run demo test bench format clean package screenshots

all: build

deps:
	bash scripts/install-deps.sh

WERROR ?= OFF

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEL_WERROR=$(WERROR)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/src/ui/orvel-editor

# The simulated unit lives as long as the editor: it is stopped however the editor ends.
demo: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target orvel-sim orvel-editor
	./$(BUILD_DIR)/src/sim/orvel-sim --bind 127.0.0.1 --port 10004 & sim=$$!; \
	trap 'kill $$sim 2>/dev/null; wait $$sim 2>/dev/null' EXIT INT TERM; \
	./$(BUILD_DIR)/src/ui/orvel-editor --target 127.0.0.1 --port 10004 --local-port 0

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

package: build
	cd $(BUILD_DIR) && cpack
	@ls $(BUILD_DIR)/orvel_*.deb

screenshots: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target orvel-editor orvel-sim orvelctl
	bash scripts/screenshots.sh $(BUILD_DIR)

bench: build
	for b in $(BUILD_DIR)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

format:
	find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR)
