# make run       — install what is missing, build, generate the content pack, start the program on it
# make test      — the same set-up, then every test
# make install   — build, then install under PREFIX (default /usr/local), below DESTDIR if given
# make uninstall — remove what the last `make install` installed (give it the same DESTDIR)
# make package   — build, then the Debian package build/velmora_<version>_amd64.deb
BUILD ?= build
JOBS ?= 2
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all deps build content run test bench install uninstall package clean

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

bench: build
	$(BUILD)/velmora_bench

# The install manifest is kept aside: other installs from this build (the
# end-to-end test's) write cmake's own manifest anew.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip
	cp $(BUILD)/install_manifest.txt $(BUILD)/installed_by_make.txt

uninstall:
	DESTDIR="$(DESTDIR)" cmake -DMANIFEST="$(BUILD)/installed_by_make.txt" -P packaging/uninstall.cmake

package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD)
