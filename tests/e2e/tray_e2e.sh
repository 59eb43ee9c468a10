#!/usr/bin/env bash
# The tray in a real X session with a real tray host (trayer, an XEmbed tray) and the test
# sound server, as a user meets it:
# - the icon shows in the tray, its tooltip names the reminder to come; the frame's close box takes the frame and its list window
#   off the screen and the program goes on running;
# - a reminder due in the next minute plays meanwhile, heard at the speaker, with no window
#   of the program on the screen;
# - the icon shows that it played until its menu is opened; the menu's Again in 5 minutes
#   keeps a snooze of it;
# - the tray menu's Show brings the frame back where it was, with its list window; a click
#   on the icon hides and shows it; New Reminder... shows the frame with the form for a new
#   reminder, Missed Reminders its window; the tray menu's Exit ends the program with
#   status 0 and VOXNOTE.INI whole;
# - with Keep Running in the Tray turned off, or without a tray host, the close box ends
#   the program as ever;
# - --tray starts with no window shown and a list window scanning, hidden; without a tray
#   host it shows the frame.
# Usage: tray_e2e.sh VOCALERT VOCALERT-TEST-REMINDERS
# (PULSE_SERVER names the test sound server.) E2E_SHOTS=folder keeps the screenshots.
set -euo pipefail
app=$(realpath "$1")
seed=$(realpath "$2")
source "$(dirname "$0")/sound_session.sh"
source "$(dirname "$0")/tray_host.sh"
start_sound_session

tone() { sox -n -r 11025 -c 1 -b 8 -e unsigned-integer "$1" synth 1.5 sine 440 vol 0.5; }
rows() { sqlite3 REMINDER.sqlite "$1"; }

# The program's windows on the screen (its tray icon, a child of the tray, not counted).
program_windows_shown() {
  local w info
  for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true); do
    info=$(xwininfo -id "$w" 2>/dev/null) || continue
    [[ $info == *"Map State: IsViewable"* && $info != *"Override Redirect State: yes"* ]] || continue
    [[ -z $(xwininfo -tree -id "$tray_panel" 2>/dev/null | grep "$(printf '0x%x' "$w")") ]] || continue
    echo "$w"
  done
}
no_program_window() { [[ -z $(program_windows_shown) ]]; }

# close_box: the window manager's close (Alt+F4 in openbox) on the frame.
close_box() {
  xdotool windowactivate --sync "$frame" 2>/dev/null || true
  xdotool key --clearmodifiers alt+F4
}

# icon_shot FILE: the tray icon as it shows now.
icon_shot() { import -window "$(tray_icon_window)" "$1"; }
# icon_differs FILE: the icon shows otherwise than in FILE.
icon_differs() {
  icon_shot "$e2e_dir/icon-now.png"
  (($(compare -metric AE "$1" "$e2e_dir/icon-now.png" null: 2>&1 | cut -d' ' -f1) > 0))
}
icon_same() { ! icon_differs "$1"; }
tray_click() {
  local icon
  icon=$(tray_icon_window) || return 1
  client_geometry "$icon"
  xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
  xdotool mousemove 1270 1010
}

start_tray_host

# Due in the next minute: at least 25 seconds ahead, to get the frame into the tray first.
mkdir -p "$e2e_dir/due"
cd "$e2e_dir/due"
while (($(date +%-S) > 30)); do sleep 1; done
"$seed" . --due 1 "Call the dentist"
due=$(date -d '+1 minute' +%H:%M)
tone REM00001.WAV
start_program "$app"
wait_until tray_icon_window || fail "no icon in the tray"
echo "icon $(tray_icon_window) in the tray's panel $tray_panel"
open_list || fail "Browse Reminder List opened no list window"
listed_height=$(window_menu_height)
# Wholly on the screen, title bar and all, where nothing moves it to keep it in reach.
xdotool windowmove --sync "$frame" 60 80
wait_until eval 'frame_geometry "$frame"; ((FY > 0 && FX > 0))' || fail "the frame did not move"
frame_geometry "$frame"
before="$FX,$FY,$FWIDTH,$FHEIGHT"
shot "$shots/tray-before-close.png"
icon_shot "$e2e_dir/icon-plain.png"
# The tooltip names the reminder to come (in the screenshot: "Next: ... Call the dentist").
tooltip_window() {
  local w info icon
  icon=$(tray_icon_window) || return 1
  for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true); do
    (($(printf '%d' "$icon") != w)) || continue
    info=$(xwininfo -id "$w" 2>/dev/null) || continue
    [[ $info == *"Map State: IsViewable"* && $info == *"Override Redirect State: yes"* ]] ||
      continue
    (($(awk '/^ *Height:/ {print $2}' <<<"$info") <= 40)) || continue
    return 0
  done
  return 1
}
client_geometry "$(tray_icon_window)"
for _ in 1 2 3; do
  xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
  xdotool mousemove --sync $((X + WIDTH / 2 + 2)) $((Y + HEIGHT / 2 + 1))
  wait_until -t 10 tooltip_window && break
  xdotool mousemove 1270 1010
done
tooltip_window || fail "the icon showed no tooltip"
shot "$shots/tray-tooltip.png"
xdotool mousemove 1270 1010

close_box
wait_until window_closed "$frame" || fail "the close box did not hide the frame"
kill -0 "$pid" || fail "the close box ended the program"
wait_until no_program_window || fail "windows still shown: $(program_windows_shown)"
shot "$shots/tray-hidden.png"

listen "$e2e_dir/heard.wav"
wait_for_play || true
wait_until played_to_its_end "$e2e_dir/heard.wav" || true
shot "$shots/tray-played.png"
stop_listening
[[ -n $played ]] || fail "the reminder due at $due did not play while in the tray"
heard=$(rms_of "$e2e_dir/heard.wav")
echo "due at $due: played at $played from the tray; at the speaker: RMS $heard"
awk -v r="$heard" 'BEGIN { exit !(r > 0.02) }' || fail "the reminder was not heard (RMS $heard)"
no_program_window || fail "a window showed as the reminder played: $(program_windows_shown)"
# The icon shows that something played until the menu opens.
wait_until icon_differs "$e2e_dir/icon-plain.png" || fail "the icon did not show the play"
import -window "$(tray_icon_window)" "$shots/tray-icon-marked.png"
snoozes() { rows "SELECT count(*) FROM snoozed_reminder" 2>/dev/null || echo 0; }
[[ $(snoozes) == 0 ]] || fail "a snooze before Again in 5 minutes"
tray_menu a || fail "the tray menu did not open"
wait_until eval '[[ $(snoozes) == 1 ]]' || fail "Again in 5 minutes kept no snooze"
wait_until icon_same "$e2e_dir/icon-plain.png" || fail "the mark stayed after the menu opened"
window_closed "$frame" || fail "Again in 5 minutes showed the frame"

tray_menu s || fail "the tray menu did not open"
wait_until window_viewable "$frame" || fail "Show did not bring the frame back"
frame_geometry "$frame"
[[ "$FX,$FY,$FWIDTH,$FHEIGHT" == "$before" ]] || fail "the frame came back at $FX,$FY,$FWIDTH,$FHEIGHT, not $before"
shot "$shots/tray-shown.png"
[[ $(window_menu_height) == "$listed_height" ]] || fail "the list window did not come back"

tray_click || fail "no icon to click"
wait_until window_closed "$frame" || fail "a click on the icon did not hide the frame"
tray_click || fail "no icon to click"
wait_until window_viewable "$frame" || fail "a second click did not show the frame"

# New Reminder... from the hidden frame: the frame shows, with the form for a new reminder.
tray_click || fail "no icon to click"
wait_until window_closed "$frame" || fail "a click on the icon did not hide the frame"
tray_menu n || fail "the tray menu did not open"
wait_windows "$insert_form_title" 1 300 || fail "New Reminder opened no form"
window_viewable "$frame" || fail "New Reminder did not show the frame"
shot "$shots/tray-new-reminder.png"
form=$(window_of "^$insert_form_title\$")
xdotool windowactivate --sync "$form" 2>/dev/null || true
xdotool key --clearmodifiers Escape
wait_until window_closed "$form" || fail "Escape did not close the form"
# Missed Reminders: its window opens in the frame (the Window menu lists one more).
tray_menu m || fail "the tray menu did not open"
wait_until window_menu_taller_than "$listed_height" || fail "Missed Reminders opened no window"

tray_menu x || fail "the tray menu did not open"
wait_gone "$pid" 150
[[ $exit_status == 0 ]] || fail "Exit from the tray did not end the program with status 0 ($exit_status)"
cat VOXNOTE.INI
main_keys=$(awk '/^\[/ {s = $0; next} s == "[Main]" && /=/ {sub(/=.*/, ""); print}' VOXNOTE.INI | sort | tr '\n' ' ')
[[ $main_keys == "Height Maximize Width XPosit YPosit " ]] || fail "[Main] holds $main_keys"
grep -qx 'ListOpen=1' VOXNOTE.INI || fail "the open list was not kept"

# File > Keep Running in the Tray turned off: kept in its section, and the close box ends
# the program.
start_program "$app"
wait_until tray_icon_window || fail "no icon in the tray at the second start"
open_menu f || fail "the File menu did not open"
xdotool key --clearmodifiers t
wait_until grep -qx 'KeepRunning=0' VOXNOTE.INI || fail "the setting was not kept: $(cat VOXNOTE.INI)"
grep -qx '\[Tray\]' VOXNOTE.INI || fail "no [Tray] section"
close_box
wait_gone "$pid" 150
[[ $exit_status == 0 ]] || fail "with the tray turned off the close box did not end the program ($exit_status)"

# --tray, as the login entry starts it: no window shows, the icon is in the tray and a
# list window scans, hidden; the tray menu's Show brings the frame with it.
printf '#!/bin/sh\nexec "%s" --tray "$@"\n' "$app" >"$e2e_dir/vocalert-tray"
chmod +x "$e2e_dir/vocalert-tray"
mkdir -p "$e2e_dir/into-tray"
cd "$e2e_dir/into-tray"
xdotool mousemove 1270 1010
"$e2e_dir/vocalert-tray" &
pid=$!
e2e_pids+=("$pid")
wait_until tray_icon_window || fail "no icon in the tray after a start with --tray"
shot "$shots/tray-started-into.png"
no_program_window || fail "a start with --tray showed $(program_windows_shown)"
tray_menu s || fail "the tray menu did not open"
frame=$(wait_for_window Vocalert) || fail "Show brought no frame after --tray"
shot "$shots/tray-started-into-shown.png"
wait_until eval '[[ $(window_menu_height) == "$listed_height" ]]' ||
  fail "no list window was opened for the start into the tray"
tray_menu x || fail "the tray menu did not open"
wait_gone "$pid" 150
[[ $exit_status == 0 ]] || fail "Exit from the tray did not end the program ($exit_status)"

# Without a tray host: the close box ends the program, and --tray shows the frame.
kill "$trayer_pid"
wait "$trayer_pid" 2>/dev/null || true
no_tray_panel() { ! tray_panel_found; }
wait_until no_tray_panel || fail "the tray did not go"
mkdir -p "$e2e_dir/no-tray"
cd "$e2e_dir/no-tray"
start_program "$e2e_dir/vocalert-tray"
open_menu f || fail "the File menu did not open"
shot "$shots/no-tray-file-menu.png"
close_menu
close_box
wait_gone "$pid" 150
[[ $exit_status == 0 ]] || fail "without a tray the close box did not end the program ($exit_status)"
echo "1 passed, 0 failed"
