#!/usr/bin/env bash
# The Debian package, made by CPack from this build into a scratch folder: it holds exactly
# the files `cmake --install` puts in place, under /usr; it depends on the package of every
# library the program links and on what the program loads that no linker sees; lintian
# finds no error and no warning in it.
set -euo pipefail
build=$1
installed=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

cpack -G DEB -B "$out" --config "$build/CPackConfig.cmake" >"$out/cpack.log" 2>&1 ||
    fail "cpack: $(cat "$out/cpack.log")"
debs=("$out"/vocalert_*.deb)
[[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || fail "cpack made: ${debs[*]}"
deb=${debs[0]}
echo "package: $(basename "$deb")"

packaged=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./usr/||' | sort)
expected=$(cd "$installed" && find . ! -type d -printf '%P\n' | sort)
[[ $packaged == "$expected" ]] ||
    fail "the package and the installed tree differ: $(diff <(echo "$expected") <(echo "$packaged"))"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# The package names in Depends, one a line (alternatives count as named too).
names=$(awk -v RS='[,|]' '{print $1}' <<<"$depends")
named() { grep -Fxq -- "$1" <<<"$names"; }
for package in qt6-qpa-plugins libqt6multimedia6 libqt6svg6 fonts-liberation fonts-dejavu-core; do
    named "$package" || fail "Depends does not name $package"
done
# Recommended: the Wayland plugin, so that a Wayland desktop runs the program natively.
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Recommends: $recommends"
awk -v RS='[,|]' '{print $1}' <<<"$recommends" | grep -Fxq qt6-wayland ||
    fail "Recommends does not name qt6-wayland"
dpkg-deb -x "$deb" "$out/root"
program=$out/root/usr/bin/vocalert
# owner PATH: the package that holds the file, looked up under each name it has here (with a
# merged /usr, dpkg knows /lib/... for what ldd finds as /usr/lib/... or the other way round).
owner() {
    local real candidate
    real=$(realpath "$1")
    for candidate in "$1" "$real" "${real#/usr}" "/usr$real"; do
        dpkg -S "$candidate" 2>/dev/null | head -n1 | cut -d: -f1 && return 0
    done
    return 1
}
for library in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    path=$(ldd "$program" | awk -v lib="$library" '$1 == lib {print $3}')
    package=$(owner "$path") || fail "no package holds $library ($path)"
    named "$package" || fail "$library comes from $package, which Depends does not name"
done

status=0
lintian --fail-on error,warning --display-info "$deb" >"$out/lintian.log" 2>&1 || status=$?
grep -v 'running with root privileges' "$out/lintian.log" || true
[[ $status == 0 ]] || fail "lintian found errors or warnings"
echo "1 passed, 0 failed"
