#!/usr/bin/env bash
# Installs what is missing, builds Vocalert and runs the whole test suite through CTest.
# Arguments go to ctest (for example `-L sound` for the sound tests only).
#
#   VOCALERT_SANITIZE=address scripts/test.sh [-L sound]
#     builds everything with AddressSanitizer in build-asan/ and runs the tests there: any
#     use of freed memory, overflow or double free ends its test with a report.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build=build
case ${VOCALERT_SANITIZE:-} in
"")
  scripts/build.sh
  ;;
address)
  build=build-asan
  flags="-fsanitize=address -fno-omit-frame-pointer"
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address" >/dev/null
  cmake --build "$build" --parallel "$(nproc)"
  # Leaks are not what this build looks for (Qt and the sound server's library keep
  # caches to the end); a memory error stops the test at once.
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:halt_on_error=1:detect_stack_use_after_return=0}
  ;;
*)
  echo "VOCALERT_SANITIZE: only 'address' is known" >&2
  exit 2
  ;;
esac
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600 "$@"
