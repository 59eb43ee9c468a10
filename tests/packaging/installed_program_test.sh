#!/usr/bin/env bash
# The installed program answers --version and --help on standard output with status 0, with
# no display to talk to; the first of the two wins whatever surrounds it; an answer that
# cannot be written ends in failure; and it needs nothing from the build folder.
set -euo pipefail
prefix=$1
version=$2
program=$prefix/bin/vocalert
fail() {
    echo "FAILED: $*" >&2
    exit 1
}
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

check() { # check EXPECTED-PATTERN ARGUMENT...
    local expected=$1 out status=0
    shift
    out=$("$program" "$@") || status=$?
    [[ $status == 0 ]] || fail "vocalert $* ended with status $status"
    # shellcheck disable=SC2053 # the expectation is a pattern
    [[ $out == $expected ]] || fail "vocalert $* answered: $out"
}
check "Vocalert $version" --version
check "Usage: vocalert [[]--help | --version | --tray[]]"$'\n'*"Any other argument is ignored." --help
check "Usage: vocalert*" -platform offscreen --help --version
check "Vocalert $version" --no-such-option --version extra words

if "$program" --version >/dev/full 2>/dev/null; then
    fail "--version into a full disk reported success"
fi

if ldd "$program" | grep -E 'not found|/build/'; then
    fail "the installed program needs a library it cannot find or one from the build"
fi
if readelf -d "$program" | grep -E 'RPATH|RUNPATH'; then
    fail "the installed program keeps a run path"
fi
echo "1 passed, 0 failed"
