#!/usr/bin/env bash
# The installed tree holds what the source tree has: the data folder exactly the program's
# data files that resources/data holds, byte for byte; the program's icon under the menu
# entry's icon name; a menu entry whose command and icon are installed; and one version
# everywhere it is written (the program, the AppStream release, the changelog).
set -euo pipefail
prefix=$1
source=$2
app_id=$3
version=$4
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

expected=()
for name in readme.txt wrong.wav; do
    if [[ -f $source/resources/data/$name ]]; then expected+=("$name"); fi
done
installed=()
if [[ -d $prefix/share/vocalert ]]; then
    mapfile -t installed < <(cd "$prefix/share/vocalert" && find . -mindepth 1 -printf '%P\n' | sort)
fi
[[ "${installed[*]}" == "${expected[*]}" ]] ||
    fail "share/vocalert holds '${installed[*]}', the source tree '${expected[*]}'"
for name in "${expected[@]}"; do
    cmp "$source/resources/data/$name" "$prefix/share/vocalert/$name" || fail "$name differs"
done

icon=$prefix/share/icons/hicolor/scalable/apps/$app_id.svg
cmp "$source/resources/icons/calndr2.svg" "$icon" || fail "the icon is not the program's icon"

entry=$prefix/share/applications/$app_id.desktop
exec_command=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
[[ -x $prefix/bin/$exec_command ]] || fail "the menu entry runs '$exec_command', not installed in bin/"
[[ $(sed -n 's/^Icon=//p' "$entry") == "$app_id" ]] || fail "the menu entry names another icon"

release=$(grep -o '<release version="[^"]*"' "$prefix/share/metainfo/$app_id.metainfo.xml" |
    head -n1 | cut -d'"' -f2)
[[ $release == "$version" ]] || fail "the newest AppStream release is $release, the program $version"
changelog=$(gzip -dc "$prefix/share/doc/vocalert/changelog.gz" | head -n1)
[[ $changelog == "vocalert ($version) "* ]] || fail "the changelog begins: $changelog"
for page in vocalert vocalert-desktop; do
    gzip -t "$prefix/share/man/man1/$page.1.gz" || fail "no manual page for $page"
done
echo "1 passed, 0 failed"
