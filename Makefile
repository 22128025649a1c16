# make run   build the Release configuration and start Roveze
# make test  build with the sanitizers and in Release, and run every test in both; then build with
#            ThreadSanitizer and run the tests that start threads (the ctest label "concurrency")
# make bench build and run the benchmarks
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test bench deps

deps:
	@scripts/install-deps

run: deps
	cmake -S . -B $(BUILD)/release -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD)/release --target Roveze
	$(BUILD)/release/bin/Roveze

test: deps
	cmake -S . -B $(BUILD)/test -G Ninja -DCMAKE_BUILD_TYPE=Test -DROVEZE_TESTS=ON
	cmake --build $(BUILD)/test -j$(JOBS)
	scripts/run-tests $(BUILD)/test $(JOBS)
	cmake -S . -B $(BUILD)/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DROVEZE_TESTS=ON
	cmake --build $(BUILD)/release -j$(JOBS)
	scripts/run-tests $(BUILD)/release $(JOBS)
	cmake -S . -B $(BUILD)/tsan -G Ninja -DCMAKE_BUILD_TYPE=Tsan -DROVEZE_TESTS=ON
	cmake --build $(BUILD)/tsan -j$(JOBS)
	scripts/run-tests $(BUILD)/tsan $(JOBS) -L concurrency

bench: deps
	cmake -S . -B $(BUILD)/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DROVEZE_BENCH=ON
	cmake --build $(BUILD)/bench
	scripts/run-benchmarks $(BUILD)/bench
