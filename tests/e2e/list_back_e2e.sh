#!/usr/bin/env bash
# The list comes back, in a real X session: a user opens the reminder list and leaves with
# File > Exit while it is open; the next start shows a list window without being asked (the
# Window menu lists one document window more than at a first start). A start after an Exit
# with no list open shows none.
# Usage: list_back_e2e.sh VOCALERT
# E2E_SHOTS=folder keeps the screenshots.
set -euo pipefail
app=$(realpath "$1")
source "$(dirname "$0")/x_session.sh"
start_x_session
enter_work_folder

# start: runs the program and waits for its frame (sets pid and frame).
start() { start_program "$app"; }

# wait_menu_height H: waits until the Window menu is H pixels high; sets height.
menu_height_is() { [[ $(window_menu_height) == "$1" ]]; }
wait_menu_height() {
  wait_until menu_height_is "$1"
  local status=$?
  height=$(window_menu_height)
  return $status
}

start
empty=$(window_menu_height)
[[ $empty -gt 0 ]] || fail "the Window menu did not open"
open_menu w || fail "the Window menu did not open"
xdotool key --clearmodifiers Return # "Browse Reminder List"
wait_until window_menu_taller_than "$empty" || true
one=$(window_menu_height)
[[ $one -gt $empty ]] || fail "Browse Reminder List opened no list window ($empty, $one)"
echo "Window menu: ${empty}px without a list, ${one}px with one"
shot "$shots/list-before-exit.png"
menu_exit "$frame" "$pid"
[[ $exit_status == 0 ]] || fail "Exit did not end the program with status 0 ($exit_status)"
grep -q '^ListOpen=1' VOXNOTE.INI || fail "VOXNOTE.INI does not keep the open list: $(cat VOXNOTE.INI)"

start
wait_menu_height "$one" || fail "the next start shows no list window (Window menu ${height}px)"
shot "$shots/list-back.png"
echo "second start: Window menu ${height}px: the list is back"

# The list's Close button (the list window stands at the desktop's top left, where it was),
# then Exit: no list next time.
client_geometry "$frame"
xdotool mousemove $((X + 421)) $((Y + 355)) click 1
wait_menu_height "$empty" || fail "the list window did not close (Window menu ${height}px)"
menu_exit "$frame" "$pid"
[[ $exit_status == 0 ]] || fail "Exit did not end the program with status 0 ($exit_status)"
grep -q '^ListOpen=0' VOXNOTE.INI || fail "VOXNOTE.INI still keeps a list: $(cat VOXNOTE.INI)"
start
# Time passing on purpose: this start must not bring a list back, and the two seconds are
# what a list that came back (as in the second start above) takes to be listed.
sleep 2
height=$(window_menu_height)
[[ $height == "$empty" ]] || fail "a list window came back that was closed (${height}px)"
shot "$shots/no-list.png"
menu_exit "$frame" "$pid"
[[ $exit_status == 0 ]] || fail "Exit did not end the program with status 0 ($exit_status)"
echo "1 passed, 0 failed"
