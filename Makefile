# Thin wrapper around CMake and CTest.
#   make build   configure and build in build/
#   make demo    build, assemble the 48K and 128K examples to tapes (TAP, TZX)
#                and snapshots (SNA, .z80), and the ZX Spectrum Next example to
#                a NEX file
#   make test    install what the tests need (only when missing), then run the
#                suite in build/ and again with sanitizers in build-asan/, then
#                a short fuzzing campaign (fuzz/afl.sh)
#   make fuzz    a longer campaign: FUZZ_JOBS instances for FUZZ_SECONDS

BUILD_DIR := build
ASAN_DIR := build-asan
JOBS := $(shell nproc 2>/dev/null || echo 2)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# python3 runs the program generator of the release build's training run.
BUILD_PACKAGES := cmake g++ make googletest libgtest-dev python3
# The machine files are read back by fuse-emulator-utils and by a harness
# built on libspectrum and the z80ex Z80 core, which also runs them on the
# real ROMs: OpenSE BASIC (opense-basic) and, where Debian's non-free
# section can be reached, the Sinclair ROMs (spectrum-roms, installed by
# tests/peers/install_sinclair_roms.sh; without them those runs are
# skipped); the benchmark's smoke test compares the bytes with those of the
# peer assemblers; the listing for debuggers is compared with z80asm's, and
# the memory map picture rendered with rsvg-convert (librsvg2-bin); the
# manual pages are rendered with groff and man; the fuzzing campaign runs
# AFL++ on a target built with clang. Vim (the full one: vim-tiny has no
# expressions) reads the messages of the gnu form into its quickfix list;
# GNU make, already among the build packages, judges the dependency files.
TEST_PACKAGES := $(BUILD_PACKAGES) binutils-z80 fuse-emulator-utils libspectrum-dev libz80ex-dev opense-basic pasmo sdcc z80asm librsvg2-bin groff-base man-db afl++ clang vim

# The short campaign of make test: two instances (one with the sanitizers)
# for 150 s; it fails on any crash, hang or sanitizer report.
FUZZ_JOBS := 2
FUZZ_SECONDS := 150

# Installs the listed Debian packages that are not installed yet; apt-get
# update runs once, and only when something is missing.
define install_missing
	@command -v dpkg >/dev/null 2>&1 || exit 0; \
	missing=""; \
	for p in $(1); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update -q && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $$missing; \
	fi
endef

.PHONY: all build demo test test-release test-asan test-fuzz fuzz deps-build deps-test clean

all: build

deps-build:
	$(call install_missing,$(BUILD_PACKAGES))

deps-test:
	$(call install_missing,$(TEST_PACKAGES))
	@SUDO="$(SUDO)" sh tests/peers/install_sinclair_roms.sh

build: deps-build
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR) -j$(JOBS)

demo: build
	@for example in hello48 pages128 "--zxnext next"; do \
	  options=$${example% *}; name=$${example#* }; [ "$$options" = "$$example" ] && options=; \
	  echo; \
	  echo "== (cd $(BUILD_DIR) && ./brimvex $${options:+$$options }../examples/$$name.asm)"; \
	  (cd $(BUILD_DIR) && ./brimvex $$options ../examples/$$name.asm) || exit 1; \
	done
	@echo
	@echo "== written, ready for an emulator (tape: LOAD \"\"; snapshot or NEX file: open it)"
	@cd $(BUILD_DIR) && ls -l hello48.tap hello48.tzx hello48.sna hello48.z80 \
	  pages128.tap pages128.tzx pages128.sna pages128.z80 next.nex

# Every part runs even when an earlier one fails; the target fails if any did.
test: deps-test
	@status=0; \
	$(MAKE) --no-print-directory test-release || status=1; \
	$(MAKE) --no-print-directory test-asan || status=1; \
	$(MAKE) --no-print-directory test-fuzz || status=1; \
	exit $$status

test-release:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR) -j$(JOBS)
	cd $(BUILD_DIR) && ctest --output-on-failure -j$(JOBS)

test-asan:
	cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DBRIMVEX_SANITIZE=ON
	cmake --build $(ASAN_DIR) -j$(JOBS)
	cd $(ASAN_DIR) && ctest --output-on-failure -j$(JOBS)

test-fuzz:
	bash fuzz/afl.sh -j $(FUZZ_JOBS) -d $(FUZZ_SECONDS)

fuzz: deps-test
	bash fuzz/afl.sh -j $(FUZZ_JOBS) -d $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) build-fuzz-afl build-fuzz-afl-plain
