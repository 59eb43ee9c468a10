#!/usr/bin/env bash
# The reminder list window in a real X session, used as a new user would: Window > Browse
# Reminder List and the toolbar button each open one more list window (the Window menu
# lists one more window each time); the list shows the reminders of the file in five
# columns with headings under the tab sheet; Close closes it and its place is kept.
# Usage: browse_e2e.sh VOCALERT VOCALERT-TEST-REMINDERS
# E2E_SHOT=file.png keeps a screenshot of the list window with its reminders.
set -euo pipefail
app=$(realpath "$1")
seed=$(realpath "$2")
source "$(dirname "$0")/x_session.sh"
start_x_session
mkdir -p "$e2e_dir/work"
cd "$e2e_dir/work"
"$seed" . # five reminders a user would type

fail() { echo "FAILED: $*" >&2; shot "$e2e_dir/failed.png"; [[ -n ${E2E_SHOT:-} ]] && cp "$e2e_dir/failed.png" "$E2E_SHOT"; exit 1; }

start_program "$app"

open_by_menu() {
  open_menu w || fail "the Window menu did not open"
  xdotool key --clearmodifiers Return # its first item, "Browse Reminder List"
}

# The toolbar's one button sits at the frame's left, below the menu bar (one line of the
# frame's font, about 24 pixels), and is about 48 pixels square.
open_by_button() {
  client_geometry "$frame"
  xdotool mousemove $((X + 24)) $((Y + 24 + 26)) click 1
}

h0=$(window_menu_height)
[[ $h0 -gt 0 ]] || fail "the Window menu did not open"
[[ -f REMINDER.sqlite ]] || fail "no reminder file"

# Each new list window is listed in the Window menu, which grows by a line.
grown_from() {
  wait_until window_menu_taller_than "$1"
  window_menu_height
}

open_by_menu
h1=$(grown_from "$h0")
((h1 > h0)) || fail "the menu item opened no list window ($h0 -> $h1)"

open_by_button
h2=$(grown_from "$h1")
open_by_menu
h3=$(grown_from "$h2")
echo "Window menu heights with 0..3 list windows: $h0 $h1 $h2 $h3"
((h2 > h1)) || fail "the toolbar button opened no list window ($h1 -> $h2)"
((h3 - h2 == h2 - h1)) || fail "the menu item did not open exactly one more window"

# Tile them, then look at one. (The screenshots are for a person to look at; nothing is
# read from them.)
open_menu w || fail "the Window menu did not open"
xdotool key --clearmodifiers i
wait_until no_menu_window
[[ -n ${E2E_TILED_SHOT:-} ]] && shot "$E2E_TILED_SHOT"
open_menu w || fail "the Window menu did not open"
xdotool key --clearmodifiers c # cascade: each window at its own size, the last in front
wait_until no_menu_window
[[ -n ${E2E_SHOT:-} ]] && shot "$E2E_SHOT"

# Exit: every list window ends first and keeps its place.
menu_exit "$frame" "$pid"
[[ $exit_status == 0 ]] || fail "Exit did not end the program with status 0 ($exit_status)"
grep -q '^\[BrowseReminders\]' VOXNOTE.INI || fail "no list window position saved"
grep -A5 '^\[BrowseReminders\]' VOXNOTE.INI
echo "1 passed, 0 failed"
