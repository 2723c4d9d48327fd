# make run           — install what is missing, build, generate the content pack, start the program on it
# make test          — the same set-up, then every test
# make test-sanitize — the unit, media, print and generator suites under AddressSanitizer + UBSan,
#                      the media suite under ThreadSanitizer (build-asan/, build-tsan/)
# make fuzz          — the fuzz targets built with clang (build-fuzz/) and run FUZZ_SECONDS each
# make soak          — the program under random input for SOAK_SECONDS (scripts/soak.sh)
# make install       — build, then install under PREFIX (default /usr/local), below DESTDIR if given
# make uninstall     — remove what the last `make install` installed (give it the same DESTDIR)
# make package       — the Debian packages velmora_<version>_amd64.deb and velmora-data_<version>_all.deb,
#                      built in build-package/ with Debian's hardening flags and checked by lintian
# make planted-faults — one-line faults planted one at a time in a scratch copy (build-planted/),
#                      each built and tested: which suite caught it, as a table (not run in CI)
BUILD ?= build
PACKAGE_BUILD ?= build-package
JOBS ?= 2
FUZZ_SECONDS ?= 60
SOAK_SECONDS ?= 120
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all deps build content run test test-sanitize fuzz soak bench install uninstall package planted-faults \
	clean

all: build

deps:
	@bash scripts/install-deps.sh

# The build makes the content pack too, again only when content/ or the generator changed.
build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)

content: build

run: content
	cd $(BUILD)/data && ../velmora

test: content
	cd $(BUILD) && ctest --output-on-failure --timeout 600

test-sanitize: deps
	bash scripts/test-sanitize.sh

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz --target fuzz_all
	bash scripts/run-fuzz.sh build-fuzz $(FUZZ_SECONDS)

soak: content
	bash scripts/soak.sh --binary $(BUILD)/velmora --data $(BUILD)/data --seconds $(SOAK_SECONDS)

bench: build
	$(BUILD)/velmora_bench

# The install manifest is kept aside: other installs from this build (the
# end-to-end test's) write cmake's own manifest anew.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip
	cp $(BUILD)/install_manifest.txt $(BUILD)/installed_by_make.txt

uninstall:
	DESTDIR="$(DESTDIR)" cmake -DMANIFEST="$(BUILD)/installed_by_make.txt" -P packaging/uninstall.cmake

package: deps
	JOBS=$(JOBS) bash scripts/build-package.sh $(PACKAGE_BUILD)

planted-faults: content
	python3 scripts/planted-faults.py

clean:
	rm -rf $(BUILD) $(PACKAGE_BUILD) build-asan build-tsan build-fuzz build-planted
