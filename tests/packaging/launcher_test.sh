#!/usr/bin/env bash
# The installed launcher, without a display: the program answers --version, so each start
# ends at once after the launcher has done its part. Checked: which data folder it makes for
# each XDG_DATA_HOME; the program's data files brought there, and again when they differ
# from the installed ones; the user's own files never touched; and its failures.
set -euo pipefail
prefix=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

data=$prefix/share/vocalert
shipped=()
for name in readme.txt wrong.wav; do
    if [[ -f $data/$name ]]; then shipped+=("$name"); fi
done
echo "installed data files: ${shipped[*]:-none}"

# start PREFIX VARIABLE=VALUE... : runs PREFIX's launcher from a fresh working folder with
# only the given variables (and PATH); sets out and status.
start() {
    local launcher=$1/bin/vocalert-desktop
    shift
    rm -rf "$scratch/cwd"
    mkdir -p "$scratch/cwd"
    status=0
    out=$(cd "$scratch/cwd" && env -i PATH="$PATH" "$@" "$launcher" --version 2>"$scratch/err") ||
        status=$?
}
started() { [[ $status == 0 && $out == Vocalert* ]]; }

# holds_data_files FOLDER: the folder holds every installed data file, byte for byte.
holds_data_files() {
    local name
    for name in "${shipped[@]}"; do
        cmp -s "$data/$name" "$1/$name" || return 1
    done
}

# Which folder. Each row: case | the variables besides HOME | the data folder expected.
while IFS='|' read -r name variables folder; do
    rm -rf "${scratch:?}/home" "${scratch:?}/xdg"
    # shellcheck disable=SC2086 # the column is a list of assignments
    start "$prefix" HOME="$scratch/home" ${variables//SCRATCH/$scratch}
    if ! started; then
        fail "$name: the program did not run ($status): $(<"$scratch/err")"
    elif [[ ! -d $scratch/$folder ]] || ! holds_data_files "$scratch/$folder"; then
        fail "$name: no data folder $folder with the data files"
    elif [[ -n $(ls -A "$scratch/cwd") ]]; then
        fail "$name: the launcher wrote into the folder it was started from"
    else
        echo "ok: $name"
    fi
done <<'CASES'
XDG_DATA_HOME set|XDG_DATA_HOME=SCRATCH/xdg|xdg/vocalert
XDG_DATA_HOME not set||home/.local/share/vocalert
XDG_DATA_HOME empty|XDG_DATA_HOME=|home/.local/share/vocalert
XDG_DATA_HOME relative|XDG_DATA_HOME=xdg|home/.local/share/vocalert
CASES

# What the launcher does with the files already in the folder. Each round prepares every
# data file the same way, starts, and checks the result; the user's files, dated in the past
# so that any rewrite would show, must come through every round as they were.
folder=$scratch/xdg/vocalert
user_files=(REMINDER.sqlite REM00001.WAV REM00002.WAV twave.wav VOXNOTE.INI)
rm -rf "$scratch/xdg"
mkdir -p "$folder"
for file in "${user_files[@]}"; do
    printf 'the user'"'"'s %s\n' "$file" >"$folder/$file"
    touch -d '2020-01-01 12:00' "$folder/$file"
done
fingerprint() { (cd "$folder" && stat -c '%n %i %s %Y' "${user_files[@]}" && cat "${user_files[@]}"); }
before=$(fingerprint)
printf 'a file outside the data folder\n' >"$scratch/outside"

for round in stale current missing link; do
    for name in "${shipped[@]}"; do
        rm -f "$folder/$name"
        case $round in
        stale) printf 'the help text of an older version\n' >"$folder/$name" ;;
        current) cp "$data/$name" "$folder/$name" && touch -d '2020-01-01 12:00' "$folder/$name" ;;
        missing) ;;
        link) ln -s "$scratch/outside" "$folder/$name" ;;
        esac
    done
    start "$prefix" HOME="$scratch/home" XDG_DATA_HOME="$scratch/xdg"
    started || fail "$round: the program did not run ($status): $(<"$scratch/err")"
    holds_data_files "$folder" || fail "$round: the data files were not brought up to date"
    for name in "${shipped[@]}"; do
        case $round in
        current)
            [[ $(stat -c %Y "$folder/$name") == $(date -d '2020-01-01 12:00' +%s) ]] ||
                fail "current: $name was written again although it was up to date"
            ;;
        link)
            [[ ! -L $folder/$name ]] || fail "link: $name is still a link"
            [[ $(<"$scratch/outside") == 'a file outside the data folder' ]] ||
                fail "link: the file the link pointed to was written"
            ;;
        esac
    done
    [[ $(fingerprint) == "$before" ]] || fail "$round: a user's file was touched"
    [[ -z $(find "$folder" -name '.*') ]] || fail "$round: a partial copy was left behind"
    echo "ok: $round data files"
done

# An installed tree without data files (a build from a tree that has none yet): the folder
# is still made and the program starts.
cp -a "$prefix" "$scratch/bare"
rm -f "$scratch/bare/share/vocalert/"*
rm -rf "${scratch:?}/home"
start "$scratch/bare" HOME="$scratch/home"
if started && [[ -d $scratch/home/.local/share/vocalert ]]; then
    echo "ok: no data files installed"
else
    fail "no data files installed: ($status) $(<"$scratch/err")"
fi

# Failures end the launcher with a message, and the program is not started.
while IFS='|' read -r name variables; do
    # shellcheck disable=SC2086 # the column is a list of assignments
    start "$prefix" ${variables//SCRATCH/$scratch}
    if [[ $status != 0 && -z $out && -s $scratch/err ]]; then
        echo "ok: $name ($(<"$scratch/err"))"
    else
        fail "$name: status $status, output '$out'"
    fi
done <<CASES
neither XDG_DATA_HOME nor HOME|
the data folder cannot be made|HOME=SCRATCH/home XDG_DATA_HOME=SCRATCH/outside
CASES

echo "$((failures == 0)) passed, $((failures != 0)) failed"
((failures == 0))
