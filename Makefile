# The two set-up commands: `make run` and `make test`. Both install what is missing first.
# `make windows` and `make test-windows` cross-build the Windows program and test it under
# Wine; they are not part of `make test` (a first run builds Qt for Windows, about 2.5 h).
# `make deb` builds the Debian packages into dist/ and `make test-deb` installs, runs, lints and
# removes them on this machine; they are not part of `make test` either (the package build
# compiles everything once more).
.PHONY: run test deps build build-asan demo format clean windows test-windows deb test-deb

JOBS ?= $(shell nproc)
# Both builds compile through ccache (installed with the build's packages), so a second build,
# or a build in another clone, compiles only what changed. Paths below this folder are kept
# relative and the build folder is left out of the key (debug info then names the folder the
# object was first built in), which lets clones in other folders share the cache.
export CMAKE_CXX_COMPILER_LAUNCHER ?= ccache
export CMAKE_C_COMPILER_LAUNCHER ?= ccache
export CCACHE_BASEDIR ?= $(CURDIR)
export CCACHE_NOHASHDIR ?= 1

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

# Run without root, the tests that need another user are skipped; the last step names them.
test: build build-asan
	ctest --preset default -j $(JOBS)
	ctest --preset asan -j $(JOBS)
	@bash scripts/skipped_security_tests.sh build build-asan

demo: build
	bash scripts/demo.sh

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

windows:
	bash scripts/windows.sh build

test-windows:
	bash scripts/windows.sh test

deb:
	@bash scripts/install-deps.sh --deb
	JOBS=$(JOBS) bash scripts/deb.sh

# The demo server of the check's test comes from the default build; only it is built here.
test-deb:
	@bash scripts/install-deps.sh --deb
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS) --target quorvane_demo_server
	bash tests/packaging/test_deb.sh

clean:
	rm -rf build build-asan build-unit build-windows build-deb dist
