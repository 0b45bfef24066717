# The two commands of the README. Everything else is CMake.
BUILD   ?= build
JOBS    ?= $(shell nproc)
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: run test build deps configure clean fuzz test-sanitize

deps:
	@scripts/install-deps

configure: deps
	@if [ ! -f $(BUILD)/CMakeCache.txt ]; then \
	  cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release; fi

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@cmake --build $(BUILD) --target programa
	@cd $(BUILD)/programa && ../bin/zelvar

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer with
# the leak checker on, in build-sanitize.
test-sanitize: deps
	@if [ ! -f build-sanitize/CMakeCache.txt ]; then \
	  cmake -S . -B build-sanitize $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDARTOMEL_SANITIZE=ON; fi
	@cmake --build build-sanitize -j $(JOBS)
	@cd build-sanitize && ctest --output-on-failure -j $(JOBS)

# The fuzz targets of the file readers (clang, libFuzzer and the sanitizers,
# in build-fuzz), each run for FUZZ_SECONDS: make fuzz FUZZ_SECONDS=1800
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?= datos solucion config ini dbf intercambio departamento diario idioma deposito plantillas
fuzz: deps
	@JOBS=$(JOBS) scripts/fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

clean:
	rm -rf $(BUILD)
