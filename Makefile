# The two set-up commands: `make run` and `make test`. Both install what is missing first.
# `make windows` and `make test-windows` cross-build the Windows program and test it under
# Wine; they are not part of `make test` (a first run builds Qt for Windows, about 2.5 h).
.PHONY: run test deps build build-asan demo format clean windows test-windows

JOBS ?= $(shell nproc)

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS)

build-asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)

run: build
	./build/quorvane

test: build build-asan
	ctest --preset default -j $(JOBS)
	ctest --preset asan -j $(JOBS)

demo: build
	bash scripts/demo.sh

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

windows:
	bash scripts/windows.sh build

test-windows:
	bash scripts/windows.sh test

clean:
	rm -rf build build-asan build-windows
