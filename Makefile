# make run  — install what is missing, build, generate the content pack, start the program on it
# make test — the same set-up, then every test
BUILD ?= build
JOBS ?= 2

.PHONY: all deps build content run test bench clean

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)

content: build
	$(BUILD)/contentgen content $(BUILD)/data

run: content
	cd $(BUILD)/data && ../velmora

test: content
	cd $(BUILD) && ctest --output-on-failure --timeout 600

bench: build
	$(BUILD)/velmora_bench

clean:
	rm -rf $(BUILD)
