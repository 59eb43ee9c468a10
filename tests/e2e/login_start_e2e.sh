#!/usr/bin/env bash
# Start at Login, in a real X session. From a folder that outlives a login, File > Start at
# Login writes an autostart entry naming this very program and its folder; started from it
# as a desktop does at login (gio launch), the program runs in that folder. From a temporary
# folder a box says why no entry is written, and none is.
# Usage: login_start_e2e.sh VOCALERT KEPT_PARENT (a folder outside any temporary one, or
# /var/tmp is taken)
# E2E_SHOTS=folder keeps the screenshots.
set -euo pipefail
app=$(realpath "$1")
source "$(dirname "$0")/x_session.sh"
start_x_session
# A checkout in a temporary folder (a clone in a `mktemp -d`, as a container's CI makes) has
# no kept place of its own: the kept folder is then made in /var/tmp, which outlives a
# restart, and the program (its libraries are the system's) is copied there to start from.
in_temporary() {
  local path
  path=$(realpath "$1")/
  [[ $path == /tmp/* || $path == "$(realpath "${TMPDIR:-/tmp}")"/* ]]
}
parent=$(realpath "$2")
if in_temporary "$parent" || in_temporary "$app"; then
  parent=/var/tmp
fi
kept=$(mktemp -d "$parent/login-start-XXXXXX")
trap 'rm -rf "$kept"; stop_x_session' EXIT
if in_temporary "$app"; then
  cp "$app" "$kept/vocalert"
  app=$kept/vocalert
fi
export XDG_CONFIG_HOME=$e2e_dir/config
entry=$XDG_CONFIG_HOME/autostart/org.vocalert.Vocalert.desktop

cd "$kept"
start_program "$app"
open_menu f || fail "the File menu did not open"
xdotool key --clearmodifiers l # "Start at &Login"
wait_for_file "$entry" || fail "no autostart entry was written"
echo "--- the entry"
cat "$entry"
grep -Fxq "Exec=\"$app\" --tray" "$entry" || fail "the entry does not start $app"
grep -Fxq "Path=$kept" "$entry" || fail "the entry does not start it in $kept"
menu_exit "$frame" "$pid"
[[ $exit_status == 0 ]] || fail "Exit did not end the program ($exit_status)"

# The login: the desktop starts what the entry says, from anywhere.
cd /
gio launch "$entry" &
e2e_pids+=("$!")
leave_splash
frame=$(wait_for_window Vocalert) || fail "the entry started no program"
pid=$(xdotool getwindowpid "$frame")
[[ $(readlink "/proc/$pid/exe") == "$app" ]] || fail "the entry started $(readlink "/proc/$pid/exe")"
[[ $(readlink "/proc/$pid/cwd") == "$kept" ]] || fail "it runs in $(readlink "/proc/$pid/cwd")"
echo "started at login: $app in $kept"
# Not a child of this shell (gio started it): Exit, and it is gone.
open_menu f || fail "the File menu did not open"
xdotool key --clearmodifiers x
process_gone() { ! kill -0 "$pid" 2>/dev/null; }
wait_until process_gone || fail "Exit did not end the program started at login"

# From a temporary folder: no entry, and the user is told why.
rm -f "$entry"
enter_work_folder
start_program "$app"
open_menu f || fail "the File menu did not open"
xdotool key --clearmodifiers l
box=$(wait_for_window 'Start at Login') || fail "no box said why no entry was written"
shot "$shots/login-start-refused.png"
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key --clearmodifiers Return
wait_for_no_window 'Start at Login' || fail "the box did not close"
[[ ! -e $entry ]] || fail "an entry was written from a temporary folder: $(cat "$entry")"
menu_exit "$frame" "$pid"
[[ $exit_status == 0 ]] || fail "Exit did not end the program ($exit_status)"
echo "1 passed, 0 failed"
