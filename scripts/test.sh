#!/usr/bin/env bash
# The test command (what CI runs): installs what is missing, checks that every C++ source is
# formatted, builds Vocalert with every warning of our own code an error and runs the whole
# test suite through CTest. Arguments go to ctest (for example `-L sound` for the sound
# tests only).
#
#   VOCALERT_SANITIZE=address scripts/test.sh [-L sound]
#     builds everything with AddressSanitizer in build-asan/ and runs the tests there: any
#     use of freed memory, overflow or double free ends its test with a report.
#   VOCALERT_SANITIZE=undefined scripts/test.sh
#     the same with UndefinedBehaviorSanitizer in build-ubsan/: overflowing signed
#     arithmetic, a shift too far, a misaligned or null access ends its test with a report.
#   VOCALERT_SANITIZE="address;undefined" scripts/test.sh
#     both at once, in build-asan-ubsan/.
# Each is the CMake option VOCALERT_SANITIZE of that build (CMakePresets.json: asan, ubsan,
# asan-ubsan); without it the build is the preset ci in build/.
#
#   VOCALERT_JOBS=N   at most N compilations and N tests at a time (default: one per core)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/format.sh --check

case ${VOCALERT_SANITIZE:-} in
"") preset=ci build=build ;;
address) preset=asan build=build-asan ;;
undefined) preset=ubsan build=build-ubsan ;;
"address;undefined" | "undefined;address" | address,undefined | undefined,address)
  preset=asan-ubsan build=build-asan-ubsan
  ;;
*)
  echo "VOCALERT_SANITIZE: one of address, undefined or \"address;undefined\"" >&2
  exit 2
  ;;
esac
# Leaks are not what these builds look for (Qt and the sound server's library keep caches
# to the end); a memory error or undefined behaviour stops the test at once.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:halt_on_error=1:detect_stack_use_after_return=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

cmake --preset "$preset" >/dev/null
jobs=${VOCALERT_JOBS:-$(nproc)}
cmake --build --preset "$preset" --parallel "$jobs"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
cd "$build"
ctest --output-on-failure --parallel "$jobs" --timeout 600 "$@"
