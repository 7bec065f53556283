# Thin wrapper around CMake and CTest.
#   make build   configure and build in build/
#   make demo    build, assemble the 48K and 128K examples to tapes and snapshots
#   make test    install what the tests need (only when missing), then run the
#                suite in build/ and again with sanitizers in build-asan/

BUILD_DIR := build
ASAN_DIR := build-asan
JOBS := $(shell nproc 2>/dev/null || echo 2)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

BUILD_PACKAGES := cmake g++ make googletest libgtest-dev
# The machine files are read back by fuse-emulator-utils and by a harness
# built on libspectrum and the z80ex Z80 core; the benchmark's smoke test
# compares the bytes with those of the peer assemblers; the manual pages are
# rendered with groff and man.
TEST_PACKAGES := $(BUILD_PACKAGES) binutils-z80 fuse-emulator-utils libspectrum-dev libz80ex-dev python3 pasmo sdcc z80asm groff-base man-db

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

.PHONY: all build demo test test-release test-asan deps-build deps-test clean

all: build

deps-build:
	$(call install_missing,$(BUILD_PACKAGES))

deps-test:
	$(call install_missing,$(TEST_PACKAGES))

build: deps-build
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR) -j$(JOBS)

demo: build
	@for example in hello48 pages128; do \
	  echo; \
	  echo "== (cd $(BUILD_DIR) && ./brimvex ../examples/$$example.asm)"; \
	  (cd $(BUILD_DIR) && ./brimvex ../examples/$$example.asm) || exit 1; \
	done
	@echo
	@echo "== written, ready for an emulator (tape: LOAD \"\"; snapshot: open it)"
	@cd $(BUILD_DIR) && ls -l hello48.tap hello48.sna pages128.tap pages128.sna

# Both suites run even when the first fails; the target fails if either did.
test: deps-test
	@status=0; \
	$(MAKE) --no-print-directory test-release || status=1; \
	$(MAKE) --no-print-directory test-asan || status=1; \
	exit $$status

test-release:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR) -j$(JOBS)
	cd $(BUILD_DIR) && ctest --output-on-failure -j$(JOBS)

test-asan:
	cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DBRIMVEX_SANITIZE=ON
	cmake --build $(ASAN_DIR) -j$(JOBS)
	cd $(ASAN_DIR) && ctest --output-on-failure -j$(JOBS)

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR)
