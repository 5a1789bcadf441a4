# The two trees: build/host (native, platform-free code and its tests) and
# build/win32 (launcher.exe, sound.dll and the tests that run under Wine).
JOBS ?= $(shell nproc)
HOST := build/host
WIN32 := build/win32

.PHONY: all deps host win32 test test-host test-win32 demo demo-code-pages demo-dpi dist fuzz bench bench-download format clean

# Like test and demo, on a fresh checkout too: what is missing is installed
# and cross-built first.
all: deps
	$(MAKE) host win32

# Root only when something is missing: install-deps.sh changes nothing, and
# needs no root, when everything is in place.
deps:
	@if [ "$$(id -u)" -eq 0 ]; then scripts/install-deps.sh; \
	else scripts/install-deps.sh 2>/dev/null || sudo scripts/install-deps.sh; fi
	scripts/build-vorbis.sh

$(HOST)/CMakeCache.txt:
	cmake -S . -B $(HOST) -DCMAKE_BUILD_TYPE=Debug

$(WIN32)/CMakeCache.txt:
	cmake -S . -B $(WIN32) -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake

host: $(HOST)/CMakeCache.txt
	cmake --build $(HOST) -j$(JOBS)

win32: $(WIN32)/CMakeCache.txt
	cmake --build $(WIN32) -j$(JOBS)

test: deps
	$(MAKE) host win32
	$(MAKE) test-host test-win32

test-host: host
	cd $(HOST) && ctest --output-on-failure -j$(JOBS)

# Wine's own loader has been seen to die of SIGSEGV while ending a program
# whose tests had all passed. scripts/wine-test.py runs a test program once
# more in that case only; any failed test fails the run. Retries are listed.
RETRY_LOG := $(WIN32)/wine-test-retries.log
test-win32: win32
	rm -f $(RETRY_LOG)
	@status=0; scripts/with-wine.sh ctest --test-dir $(WIN32) --output-on-failure || status=$$?; \
	if [ -s $(RETRY_LOG) ]; then echo "Test programs run twice:"; cat $(RETRY_LOG); fi; \
	exit $$status

demo: deps
	$(MAKE) win32
	scripts/with-wine.sh scripts/demo.sh
	scripts/with-wine.sh scripts/sound-demo.sh

# The launcher's demo on a system of code page 932 and on one of 1252, and
# the two screenshots side by side in build/demo/launcher-demo-932-1252.png.
demo-code-pages: deps
	$(MAKE) win32
	scripts/with-wine.sh scripts/demo.sh
	WINE_LOCALE=C.UTF-8 scripts/with-wine.sh scripts/demo.sh
	convert build/demo/launcher-demo-ja_JP.UTF-8.png build/demo/launcher-demo-C.UTF-8.png \
	  +append build/demo/launcher-demo-932-1252.png
	@echo "Side by side: build/demo/launcher-demo-932-1252.png"

# The launcher's demo on screens of 96, 144 and 192 DPI, in a Wine prefix of
# its own (the one the DPI tests use): build/demo/launcher-demo-dpi-<dpi>.png.
DPI_PREFIX := $(CURDIR)/build/wineprefix-dpi
demo-dpi: deps
	$(MAKE) win32
	for dpi in 96 144 192; do \
	  DEMO_DPI=$$dpi PROJECT_WINEPREFIX=$(DPI_PREFIX) scripts/with-wine.sh scripts/demo.sh || exit 1; \
	done
	@echo "Screenshots: build/demo/launcher-demo-dpi-96.png, -144.png, -192.png"

# The release for publishers: build/dist/launcher-sound-<commit>/ and its zip.
dist: deps
	$(MAKE) win32
	scripts/make-dist.py $(WIN32)/bin build/dist

fuzz:
	cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DSANITIZE=OFF
	cmake --build build/fuzz -j$(JOBS) --target fuzz_targets
	scripts/run-fuzz.sh build/fuzz

bench: $(HOST)/CMakeCache.txt
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DSANITIZE=OFF
	cmake --build build/bench -j$(JOBS) --target benchmarks
	for b in build/bench/bench/*_bench; do $$b; done

bench-download: win32
	scripts/with-wine.sh scripts/bench-download.sh

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(HOST) $(WIN32) build/fuzz build/bench build/dist
