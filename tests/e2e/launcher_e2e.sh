#!/usr/bin/env bash
# The installed launcher in a real X session, as the menu entry starts it: it makes the data
# folder under XDG_DATA_HOME with the program's data files, the frame "Vocalert" shows, and
# the program works in that folder (its VOXNOTE.INI lands there). The frame's window class is
# the one the menu entry names. A second start, with arguments the program must ignore (Qt's
# own -platform among them), shows the frame on this display again and leaves the user's
# reminder file and recordings as they were.
set -euo pipefail
prefix=$(realpath "$1")
source "$(dirname "$0")/x_session.sh"
start_x_session
fail() {
    echo "FAILED: $*" >&2
    [[ -n ${E2E_SHOT:-} ]] && shot "$E2E_SHOT"
    exit 1
}

export HOME=$e2e_dir/home XDG_DATA_HOME=$e2e_dir/data
folder=$XDG_DATA_HOME/vocalert
mkdir -p "$HOME" "$e2e_dir/elsewhere"
cd "$e2e_dir/elsewhere"

# start_frame ARGUMENT...: starts the launcher and waits for the frame; sets pid and frame.
start_frame() {
    "$prefix/bin/vocalert-desktop" "$@" &
    pid=$!
    e2e_pids+=("$pid")
    leave_splash
    wait_windows Vocalert 1 || fail "no frame after starting the launcher $*"
    frame=$(xdotool search --onlyvisible --name '^Vocalert$' | head -n1)
}

start_frame
[[ -d $folder ]] || fail "no data folder $folder"
for name in readme.txt wrong.wav; do
    if [[ -f $prefix/share/vocalert/$name ]]; then
        cmp "$prefix/share/vocalert/$name" "$folder/$name" || fail "$name not brought to $folder"
        echo "ok: $name in the data folder"
    fi
done
wm_class=$(xprop -id "$frame" WM_CLASS | sed 's/.*, "\(.*\)"$/\1/')
entry_class=$(sed -n 's/^StartupWMClass=//p' "$prefix/share/applications/org.vocalert.Vocalert.desktop")
[[ $wm_class == "$entry_class" ]] || fail "the frame's class is $wm_class, the menu entry's $entry_class"
[[ -n ${E2E_SHOT:-} ]] && shot "$E2E_SHOT"
menu_exit "$frame" "$pid"
[[ $exit_status == 0 ]] || fail "Exit ended the program with status $exit_status"
grep -q '^\[Main\]' "$folder/VOXNOTE.INI" || fail "the program did not work in the data folder"
[[ -z $(ls -A "$e2e_dir/elsewhere") ]] || fail "the program wrote into the folder it was started from"
echo "ok: first start"

# The user's files, dated in the past so that any rewrite would show.
sqlite3 "$folder/REMINDER.sqlite" "CREATE TABLE kept(note TEXT); INSERT INTO kept VALUES ('a user''s reminder');"
printf 'RIFF a recording' >"$folder/REM00001.WAV"
touch -d '2020-01-01 12:00' "$folder/REMINDER.sqlite" "$folder/REM00001.WAV"
fingerprint() { (cd "$folder" && stat -c '%n %i %s %Y' REMINDER.sqlite REM00001.WAV && cat REMINDER.sqlite REM00001.WAV | md5sum); }
before=$(fingerprint)

start_frame -platform offscreen -style windows --no-such-option
menu_exit "$frame" "$pid"
[[ $exit_status == 0 ]] || fail "the second Exit ended the program with status $exit_status"
[[ $(fingerprint) == "$before" ]] || fail "the second start touched the user's files"
[[ $(sqlite3 "$folder/REMINDER.sqlite" 'SELECT note FROM kept') == "a user's reminder" ]] ||
    fail "the reminder file lost its contents"
echo "ok: second start"
echo "1 passed, 0 failed"
