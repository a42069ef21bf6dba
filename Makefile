# Two commands, each doing its own set-up on a fresh Debian machine:
#   make run   - install what is missing, build the game and its data, start it
#   make test  - the same set-up, then a sanitizer build and every test
.PHONY: run test deps fuzz-deps build build-test clean fuzz crash-safety soak e2e-stress hostile-replay

JOBS ?= $(shell nproc)
PACKAGES := cmake g++ make pkg-config libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0 \
  libopenal-dev libopenal1 libpng-dev libjpeg62-turbo-dev libfreetype-dev libogg-dev libvorbis-dev \
  zlib1g-dev libcairo2-dev fonts-crosextra-carlito libgtest-dev libgmock-dev googletest \
  libbenchmark-dev xvfb xauth xdotool x11-apps imagemagick locales libx11-dev libxext-dev libxtst-dev libxrandr-dev libxfixes-dev xfonts-base \
  fluxbox openbox pulseaudio pulseaudio-utils dbus-daemon passwd util-linux mount weston xwayland libdecor-0-plugin-1-cairo libwayland-dev

run: build
	cd build && ./tarnwick

# use_tls=0: the leak check scans no thread-local storage. Its record of the
# GL driver's dynamically loaded thread-local blocks can be garbage on this
# C library, and scanning it crashed the check at exit now and then. Leaving
# those roots out can only report more, never hide a leak.
# The suite runs as an ordinary user: run by root, first the whole suite as
# TEST_USER (an unprivileged account, made when missing), then as root the
# cases that need root (tests/run_suite.sh says how). The runner takes the
# shell's place, so that the TERM make passes on when it is killed reaches it.
TEST_USER ?= tarnwick-test
test: build build-test
	ALSOFT_DRIVERS=null \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0:use_tls=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  exec tests/run_suite.sh build-test $(JOBS) $(TEST_USER)

# Installs the packages of the list that dpkg does not know yet.
define install_missing
	@missing=""; for p in $(1); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  SUDO=""; [ "$$(id -u)" = 0 ] || SUDO=sudo; \
	  $$SUDO apt-get update && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y --no-install-recommends $$missing; \
	fi
endef

deps:
	$(call install_missing,$(PACKAGES))

# The fuzz build's compiler and its libFuzzer and sanitizer runtimes (Debian's
# default clang; the runtimes are only recommended by it, and recommendations
# are not installed).
FUZZ_PACKAGES := clang libclang-rt-dev
fuzz-deps: deps
	$(call install_missing,$(FUZZ_PACKAGES))

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTARNWICK_TESTS=OFF
	cmake --build build -j $(JOBS)

build-test: deps
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DTARNWICK_SANITIZE=ON -DTARNWICK_BENCH=OFF -DTARNWICK_TEST_REPORT=ON
	cmake --build build-test -j $(JOBS)

# Not in CI. Each fuzz target for FUZZ_SECONDS under the sanitizers (clang),
# FUZZ_JOBS targets at a time; FUZZ_TARGETS picks some (all when empty), for
# example "savedgame_klondike savedgame_matching savedgame_tripeaks", the
# targets that play on the saved games they load.
FUZZ_SECONDS ?= 600
FUZZ_JOBS ?= 1
FUZZ_TARGETS ?=
FUZZ_PLAY := savedgame_klondike savedgame_matching savedgame_tripeaks
fuzz: fuzz-deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWICK_SANITIZE=ON \
	  -DTARNWICK_FUZZ=ON -DTARNWICK_BENCH=OFF
	cmake --build build-fuzz -j $(JOBS) --target tarnwick_data \
	  $(foreach t,$(notdir $(wildcard tests/fuzz/corpus/*)) $(FUZZ_PLAY),--target fuzz_$(t))
	FUZZ_JOBS=$(FUZZ_JOBS) tests/fuzz/run_fuzz.sh build-fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# Not in CI. KILLS SIGKILLs while the player files are written; the game
# starts over what they leave every START_EVERY kills and after the last.
KILLS ?= 1000
START_EVERY ?= 50
crash-safety: build-test
	cmake --build build-test -j $(JOBS) --target crash_writer
	tests/crashsafety/crash_safety.sh build-test $(KILLS) $(START_EVERY)

# Not in CI. INPUTS random inputs on each screen and game (SOAK_TARGETS, all
# when empty) of the sanitizer build; SOAK_SEED replays a run.
INPUTS ?= 10000
SOAK_TARGETS ?=
soak: build-test
	cmake --build build-test -j $(JOBS) --target soak_driver
	tests/soak/soak.sh build-test $(INPUTS) $(SOAK_TARGETS)

# Not in CI. The end-to-end tests of the sanitizer build STRESS_ROUNDS times
# over, STRESS_JOBS at a time, pinned to the cores STRESS_CPUS as a busy
# machine would run them; a table of passes and failures per test.
STRESS_ROUNDS ?= 5
STRESS_JOBS ?= 6
STRESS_CPUS ?= 0,1
e2e-stress: build-test
	STRESS_JOBS=$(STRESS_JOBS) STRESS_CPUS=$(STRESS_CPUS) tests/startup/e2e_stress.sh build-test $(STRESS_ROUNDS)

# Not in CI. The hostile player files and damaged shipped levels replayed
# through the sanitizer build of the game: one line per case and the tally.
hostile-replay: build-test
	cmake --build build-test -j $(JOBS) --target hostile_replay
	cd build-test && \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0:use_tls=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ./hostile_replay

clean:
	rm -rf build build-test build-fuzz
