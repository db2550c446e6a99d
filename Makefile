# make run  : install what is missing, build, start the editor
# make test : install what is missing, build, run every test
# make demo : one simulated unit on 127.0.0.1:10004 and the editor pointed at it
# make sanitize : everything built with clang under ASan+UBSan (build-sanitize), every test run, leaks too
# make fuzz : the core and the libFuzzer programs (build-fuzz), each run FUZZ_SECONDS (default 30)
# make package     : the Debian package orvel_VERSION_ARCH.deb in the build folder
# make screenshots : the pictures of docs/images/, taken under Xvfb
# make format       : clang-format every C++ file;  make format-check : fail on any that differs
# make tidy         : clang-tidy over src/ with the checks of .clang-tidy, any finding fails
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run demo test bench format format-check tidy clean sanitize fuzz package screenshots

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

# -O1 keeps the instrumented build and its run short; the benchmarks measure nothing under sanitizers.
# Tests are listed when they run, so the listing sees the same sanitizer options as the run.
SANITIZE_DIR ?= build-sanitize
SANITIZE_ENV = ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1 \
	UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp
sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DORVEL_WITH_ASAN=ON -DORVEL_BUILD_BENCH=OFF \
		-DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST
	$(SANITIZE_ENV) cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && $(SANITIZE_ENV) QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 30
fuzz: deps
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DORVEL_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS)
	bash fuzz/run.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

package: build
	cd $(BUILD_DIR) && cpack
	@ls $(BUILD_DIR)/orvel_*.deb

screenshots: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target orvel-editor orvel-sim orvelctl
	bash scripts/screenshots.sh $(BUILD_DIR)

bench: build
	for b in $(BUILD_DIR)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

format:
	find src tests bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

format-check: deps
	bash scripts/check-format.sh

# Needs only a configured build folder (its compile_commands.json), not a built one.
tidy: configure
	TIDY_JOBS=$(JOBS) bash scripts/tidy.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR)
