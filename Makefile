# make run           — install what is missing, build, generate the content pack, start the program on it
# make test          — the same set-up, then every test
# make test-sanitize — the unit, media, print and generator suites under AddressSanitizer + UBSan,
#                      the media suite under ThreadSanitizer (build-asan/, build-tsan/)
# make fuzz          — the fuzz targets built with clang (build-fuzz/) and run FUZZ_SECONDS each
# make soak          — the program under random input for SOAK_SECONDS (scripts/soak.sh)
BUILD ?= build
JOBS ?= 2
FUZZ_SECONDS ?= 60
SOAK_SECONDS ?= 120

.PHONY: all deps build content run test test-sanitize fuzz soak bench clean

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

clean:
	rm -rf $(BUILD) build-asan build-tsan build-fuzz
