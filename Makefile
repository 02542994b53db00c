# The two commands: `make run` and `make test`.  Both install what is missing,
# configure and build first.  `make test` runs the suite twice: in the plain
# build, then in an address/undefined-behaviour sanitizer build of its own
# (build-asan, compiled while the plain suite runs) with leak detection on.
# `make test-tsan` runs the tests of every folder whose code starts threads
# under the thread sanitizer in a build of its own (build-tsan), `make
# test-clang` builds and tests with clang++ (neither is part of CI).
BUILD_DIR ?= build
ASAN_BUILD_DIR ?= build-asan
TSAN_BUILD_DIR ?= build-tsan
CLANG_BUILD_DIR ?= build-clang
FUZZ_BUILD_DIR ?= build-fuzz
FUZZ_RUNS ?= 1000000
FUZZ_PARALLEL ?= $(JOBS)
JOBS ?= $(shell nproc)
# Sanitizer test classes running at once: twice the cores.  Most classes
# spend their time waiting (time limits, the simulated devices' answers, a
# window being shown), so one a core leaves the cores idle.  The plain suite
# keeps one a core: the sanitizer build compiles in the time its classes
# wait, and more of them at once would starve it.
TEST_JOBS ?= $(shell echo $$(( $(JOBS) * 2 )))
CMAKE_FLAGS ?=

SANITIZER_DIR := $(CURDIR)/scripts/sanitizers
# Reports fail the test that caused them; leaks are reported at exit.
ASAN_ENV := ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_odr_violation=0 \
	LSAN_OPTIONS=suppressions=$(SANITIZER_DIR)/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# Every test folder whose code starts threads runs under the thread sanitizer.
TSAN_TESTS := depend core devices alarms settings logs liveview
space := $(empty) $(empty)
TSAN_ENV := TSAN_OPTIONS=suppressions=$(SANITIZER_DIR)/tsan.supp:halt_on_error=0:second_deadlock_stack=1:exitcode=66
# Qt Test ends a test function after five minutes: too short for a few
# classes under the thread sanitizer on a busy machine.
TSAN_ENV += QTEST_FUNCTION_TIMEOUT=900000

.PHONY: all deps configure build run test test-plain test-asan run-plain run-asan build-asan test-tsan test-clang fuzz clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then \
	  cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS); \
	fi

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Only what the program folder needs: the tests, benches and fuzz targets are
# left for `make test`.
run: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target zorvik_program
	@bash scripts/run-demo.sh $(BUILD_DIR)

# The sanitizer build compiles at the lowest priority while the plain suite
# runs: the suite's tests spend much of their time waiting (timers, answers
# of the simulated devices), and the build takes what processor time they
# leave.  Its output follows the plain suite's.
test: build
	@nice -n 19 $(MAKE) --no-print-directory build-asan > $(BUILD_DIR)/build-asan.log 2>&1 & \
	  asan=$$!; \
	  $(MAKE) --no-print-directory run-plain; plain=$$?; \
	  wait $$asan; built=$$?; \
	  cat $(BUILD_DIR)/build-asan.log; \
	  [ $$plain -eq 0 ] && [ $$built -eq 0 ] && $(MAKE) --no-print-directory run-asan

test-plain: build
	@$(MAKE) --no-print-directory run-plain

run-plain:
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The deliberate-crash tests (label "crash") run only in the plain build:
# their own signal handlers and the sanitizer's stand in each other's way.
# The test code is the plain build's own objects (built without the checks in
# either build), and the libraries' generated meta-object and form code is the
# plain build's, so the plain build comes first.
test-asan: build
	@$(MAKE) --no-print-directory build-asan
	@$(MAKE) --no-print-directory run-asan

build-asan:
	@if [ ! -f $(ASAN_BUILD_DIR)/build.ninja ]; then \
	  cmake -S . -B $(ASAN_BUILD_DIR) -G Ninja -DZORVIK_SANITIZE=address,undefined \
	    -DZORVIK_PLAIN_BUILD=$(abspath $(BUILD_DIR)) $(CMAKE_FLAGS); \
	fi
	@cmake --build $(ASAN_BUILD_DIR) -j $(JOBS)

run-asan:
	@cd $(ASAN_BUILD_DIR) && $(ASAN_ENV) QT_QPA_PLATFORM=offscreen \
	  ctest --output-on-failure -j $(TEST_JOBS) -LE crash

test-tsan: deps
	@if [ ! -f $(TSAN_BUILD_DIR)/build.ninja ]; then \
	  cmake -S . -B $(TSAN_BUILD_DIR) -G Ninja -DZORVIK_SANITIZE=thread $(CMAKE_FLAGS); \
	fi
	@TSAN_OPTIONS=report_bugs=0 cmake --build $(TSAN_BUILD_DIR) -j $(JOBS) --target $(TSAN_TESTS:%=tst_%) Zorvik
	@cd $(TSAN_BUILD_DIR) && $(TSAN_ENV) QT_QPA_PLATFORM=offscreen \
	  ctest --output-on-failure -j $(JOBS) -R '^($(subst $(space),|,$(TSAN_TESTS)))\.' -E '\.x11$$'

# The same tree built with clang++ instead of g++ (not part of CI).
test-clang:
	@bash scripts/install-deps.sh clang
	@if [ ! -f $(CLANG_BUILD_DIR)/build.ninja ]; then \
	  CC=clang CXX=clang++ cmake -S . -B $(CLANG_BUILD_DIR) -G Ninja $(CMAKE_FLAGS); \
	fi
	@cmake --build $(CLANG_BUILD_DIR) -j $(JOBS)
	@cd $(CLANG_BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The fuzz targets (fuzz/) as libFuzzer programs, built with clang and the
# address/undefined sanitizers; each runs FUZZ_RUNS inputs (not part of CI).
fuzz:
	@bash scripts/install-deps.sh clang
	@if [ ! -f $(FUZZ_BUILD_DIR)/build.ninja ]; then \
	  CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD_DIR) -G Ninja -DBUILD_TESTING=OFF \
	    -DZORVIK_SANITIZE=address,undefined,fuzzer-no-link $(CMAKE_FLAGS); \
	fi
	@cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS) --target fuzz_targets
	@FUZZ_PARALLEL=$(FUZZ_PARALLEL) bash scripts/run-fuzz.sh $(FUZZ_BUILD_DIR) $(FUZZ_RUNS)

clean:
	@rm -rf $(BUILD_DIR) $(ASAN_BUILD_DIR) $(TSAN_BUILD_DIR) $(CLANG_BUILD_DIR)
