#!/usr/bin/env bash
# A start with --tray on a reminder file of 1,000,000 reminders, in a real X session with a
# real tray host (trayer) and the test sound server, as a login start meets it:
# - no window of the program shows on the screen at any moment: none of its top-level
#   windows is viewable but the icon in the tray (and the icon's own balloon, which goes by
#   itself, saying that a list window was opened to play the reminders);
# - the first minute scan plays a reminder due in the minute after the start in its
#   minute, heard at the speaker.
# Twice: in a fresh folder (the tray opens the list window) and again after an Exit from
# the tray with that list open (the list comes back as it was at the exit).
# Usage: tray_million_e2e.sh VOCALERT VOCALERT-TEST-REMINDERS
# (PULSE_SERVER names the test sound server.) E2E_SHOTS=folder keeps the screenshots.
set -euo pipefail
app=$(realpath "$1")
seed=$(realpath "$2")
source "$(dirname "$0")/sound_session.sh"
source "$(dirname "$0")/tray_host.sh"
start_sound_session
start_tray_host

tone() { sox -n -r 11025 -c 1 -b 8 -e unsigned-integer "$1" synth 1.5 sine 440 vol 0.5; }
rows() { sqlite3 REMINDER.sqlite "$1" 2>/dev/null; }

# The X client of the program: the top bits of any window id it made (Xvfb gives each
# client 21 bits of ids). Set once the program has made a window.
program_client() {
  local w
  w=$(xdotool search --pid "$pid" 2>/dev/null | head -n1) || return 1
  [[ -n $w ]] || return 1
  client=$((w >> 21))
}
# The program's windows that show on the screen: every window of its X client that is
# viewable (mapped, and every window round it too), but the icon in the tray's panel.
# Prints "ID override" for an override-redirect window (a menu, a tool tip, a balloon), "ID
# managed" for any other.
program_windows_viewable() {
  local w info icon
  icon=$(tray_icon_window 2>/dev/null || true)
  for w in $(xwininfo -root -tree 2>/dev/null | awk '$1 ~ /^0x/ {print $1}'); do
    (((w >> 21) == client)) || continue
    [[ -z $icon ]] || ((w != icon)) || continue
    info=$(xwininfo -id "$w" 2>/dev/null) || continue
    [[ $info == *"Map State: IsViewable"* ]] || continue
    if [[ $info == *"Override Redirect State: yes"* ]]; then echo "$w override"; else echo "$w managed"; fi
  done
}
nothing_viewable() { [[ -z $(program_windows_viewable) ]]; }

# start_into_tray_and_hear TEXT [--count N]: writes the reminder TEXT due two minutes on
# from the current one (with --count, and generated ones from tomorrow on up to N in all),
# waits until 30 seconds before its minute, starts the program with --tray and watches the screen
# until the reminder has played; fails when a window of the program shows meanwhile, or
# when the reminder does not play in its minute, heard.
start_into_tray_and_hear() {
  local due_at due
  due_at=$("$seed" . --due 2 "$@") || fail "the reminders were not written"
  due=$(date -d "@$due_at" +%H:%M)
  while (($(date +%s) < due_at - 30)); do sleep 0.5; done
  (($(date +%s) < due_at - 10)) || fail "the reminders took over a minute to write"
  tone REM00001.WAV
  listen "$e2e_dir/heard.wav"
  xdotool mousemove 1270 1010
  "$app" --tray &
  pid=$!
  e2e_pids+=("$pid")
  echo "$1: started $(date +%T) with --tray, due at $due"
  wait_until program_client || fail "the program made no window"
  played=
  local shown end=$((SECONDS + 150))
  while ((SECONDS < end)); do
    shown=$(program_windows_viewable)
    if [[ $shown == *managed* ]]; then
      shot "$shots/tray-million-window.png"
      fail "a start with --tray showed a window: $shown"
    fi
    if [[ $(rows "SELECT count(*) FROM reminder WHERE wordid = 1") == 0 ]]; then
      played=$(date +%H:%M)
      break
    fi
    sleep 0.2
  done
  wait_until played_to_its_end "$e2e_dir/heard.wav" || true
  stop_listening
  [[ -n $played ]] || fail "the reminder due at $due did not play"
  [[ $played == "$due" ]] || fail "due at $due, played at $played"
  local heard
  heard=$(rms_of "$e2e_dir/heard.wav")
  echo "$1: played at $played; at the speaker: RMS $heard"
  awk -v r="$heard" 'BEGIN { exit !(r > 0.02) }' || fail "the reminder was not heard (RMS $heard)"
  # Whatever showed for a moment over the tray has gone by now, by itself.
  wait_until nothing_viewable || fail "windows shown: $(program_windows_viewable)"
  shot "$shots/tray-million-played.png"
  [[ $(rows "SELECT count(*) FROM reminder") == 999999 ]] || fail "the file lost reminders"
}

mkdir -p "$e2e_dir/million"
cd "$e2e_dir/million"
start_into_tray_and_hear "Call the dentist" --count 1000000
wait_until tray_icon_window || fail "no icon in the tray"
tray_menu x || fail "the tray menu did not open"
wait_gone "$pid" 300
[[ $exit_status == 0 ]] || fail "Exit from the tray did not end the program ($exit_status)"
grep -qx 'ListOpen=1' VOXNOTE.INI || fail "the open list was not kept: $(cat VOXNOTE.INI)"

start_into_tray_and_hear "Water the plants"
tray_menu x || fail "the tray menu did not open"
wait_gone "$pid" 300
[[ $exit_status == 0 ]] || fail "Exit from the tray did not end the program ($exit_status)"
echo "1 passed, 0 failed"
