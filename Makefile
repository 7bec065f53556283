# Thin wrapper around CMake and CTest.
#   make build   configure and build in build/
#   make demo    build, assemble the 48K and 128K examples to tapes (TAP, TZX)
#                and snapshots (SNA, .z80), and the ZX Spectrum Next example to
#                a NEX file
#   make test    install what the tests need (only when missing), then run the
#                suite in build/ and again with sanitizers in build-asan/, then
#                a short fuzzing campaign (fuzz/afl.sh)
#   make fuzz    a longer campaign: FUZZ_JOBS instances for FUZZ_SECONDS
#   make windows       cross-build brimvex.exe in build-win/ (mingw-w64)
#   make test-wine     the golden cases on brimvex.exe under Wine (but the
#                      slow WINE_SLOW ones), and the Windows cases
#   make test-wine-all the same with the slow cases
#   make package-deb   build/brimvex_VERSION_ARCH.deb (cpack -G DEB)
#   make package-zip   build-win/brimvex-VERSION-win64.zip (cpack -G ZIP)
#   make test-packages both packages, checked (lintian, the programs they hold)

BUILD_DIR := build
ASAN_DIR := build-asan
WIN_DIR := build-win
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
# The Windows program is cross-built with mingw-w64 and tested under Wine;
# the Debian package gets its Depends line from dpkg-shlibdeps (dpkg-dev,
# which cpack runs through file) and is checked by lintian.
TEST_PACKAGES += g++-mingw-w64-x86-64-posix wine wine64 dpkg-dev file lintian

# Cases that take minutes under Wine, left to test-wine-all: 65536 files
# opened for writing cost Wine 2.5 minutes.
WINE_SLOW := limits/files_opened
VERSION = $(shell sed -n 's/.*kBanner = "[^"]* v\([0-9.]*\)".*/\1/p' src/driver/passes.cpp)
ARCH = $(shell dpkg --print-architecture 2>/dev/null || echo amd64)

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

.PHONY: all build demo test test-release test-asan test-fuzz fuzz deps-build deps-test clean \
        windows test-wine test-wine-all package-deb package-zip test-packages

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
	$(MAKE) --no-print-directory test-wine || status=1; \
	$(MAKE) --no-print-directory test-packages || status=1; \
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

windows:
	cmake -S . -B $(WIN_DIR) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release
	cmake --build $(WIN_DIR) -j$(JOBS)

test-wine: windows
	bash tests/wine/run_wine.sh $(WIN_DIR) $(foreach case,$(WINE_SLOW),-x $(case))

test-wine-all: windows
	CASE_TIMEOUT=600 bash tests/wine/run_wine.sh $(WIN_DIR)

package-deb:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR) -j$(JOBS)
	cd $(BUILD_DIR) && cpack -G DEB

package-zip: windows
	cd $(WIN_DIR) && cpack -G ZIP

# Both checks run even when the first fails.
test-packages: package-deb package-zip
	@status=0; \
	bash tests/package/check_deb.sh $(BUILD_DIR)/brimvex_$(VERSION)_$(ARCH).deb $(BUILD_DIR)/brimvex || status=1; \
	bash tests/package/check_zip.sh $(WIN_DIR)/brimvex-$(VERSION)-win64.zip $(BUILD_DIR)/brimvex || status=1; \
	exit $$status

fuzz: deps-test
	bash fuzz/afl.sh -j $(FUZZ_JOBS) -d $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(WIN_DIR) build-fuzz-afl build-fuzz-afl-plain
