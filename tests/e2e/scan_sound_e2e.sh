#!/usr/bin/env bash
# The minute scan in a real X session with the test sound server, as a user meets it:
# - a reminder that fell due 3 minutes before the start goes on the "Missed Reminders" list
#   when the list window opens, and nothing is heard; the reminder stays as it was;
# - a reminder due in the next minute while the user has the Insert form open is heard in
#   its minute, with the form still open (the scan goes on while a form is open); the user
#   is in another program meanwhile, and the frame asks for attention until activated.
# Usage: scan_sound_e2e.sh VOCALERT VOCALERT-TEST-REMINDERS
# (PULSE_SERVER names the test sound server.) E2E_SHOTS=folder keeps the screenshots.
set -euo pipefail
app=$(realpath "$1")
seed=$(realpath "$2")
source "$(dirname "$0")/sound_session.sh"
start_sound_session

# A reminder's recording: a tone in the recording format (8-bit mono 11025 Hz).
tone() { sox -n -r 11025 -c 1 -b 8 -e unsigned-integer "$1" synth 1.5 sine 440 vol 0.5; }
rows() { sqlite3 REMINDER.sqlite "$1"; }

start() { start_program "$app"; }

# Missed: due 3 minutes before the start.
mkdir -p "$e2e_dir/missed"
cd "$e2e_dir/missed"
"$seed" . --due -3 "Missed the bus"
tone REM00001.WAV
start
listen "$e2e_dir/heard-missed.wav"
open_list || fail "Browse Reminder List opened no list window"
for _ in $(seq 100); do
  [[ $(rows "SELECT count(*) FROM missed_reminder" 2>/dev/null || echo 0) -ge 1 ]] && break
  sleep 0.1
done
[[ $(rows "SELECT count(*) FROM missed_reminder") == 1 ]] || fail "the reminder is not on the missed list"
# The scan of the next minutes plays nothing either. Time passing on purpose: nothing is to
# be heard, and five seconds of the speaker are listened to.
sleep 5
shot "$shots/missed-reminders.png"
stop_listening
quiet=$(rms_of "$e2e_dir/heard-missed.wav")
echo "missed: listed; at the speaker: RMS $quiet"
awk -v r="$quiet" 'BEGIN { exit !(r < 0.005) }' || fail "something was heard (RMS $quiet)"
[[ $(rows "SELECT repeatnum FROM reminder WHERE wordid = 1") == 1 ]] || fail "the missed reminder changed"
menu_exit "$frame" "$pid"
[[ $exit_status == 0 ]] || fail "Exit did not end the program with status 0 ($exit_status)"

# Due while the Insert form is open: at least 25 seconds ahead, to open the form first.
mkdir -p "$e2e_dir/due"
cd "$e2e_dir/due"
while (($(date +%-S) > 30)); do sleep 1; done
"$seed" . --due 1 "Feed the cat"
due=$(date -d '+1 minute' +%H:%M)
tone REM00001.WAV
start
open_insert_form || fail "Insert opened no form"
[[ $(date +%H:%M) < "$due" ]] || fail "the form opened only after the due minute $due began"
form=$(window_of "^$insert_form_title\$")
xdotool windowactivate --sync "$form" 2>/dev/null || true
xdotool type --delay 60 "Typing"
# The user turns to another program before the minute: the frame is not the active window.
xmessage -name other -geometry 300x100+700+600 "Another program" &
e2e_pids+=($!)
wait_windows other 1 || fail "no other program's window"
other=$(window_of '^other$')
xdotool windowactivate --sync "$other" 2>/dev/null || true
listen "$e2e_dir/heard-due.wav"
# The form keeps a record of its own for the new reminder: the played one is looked for.
wait_for_play || true
# The tone lasts 1.5 s: all of it is to reach the recording.
wait_until played_to_its_end "$e2e_dir/heard-due.wav" || true
shot "$shots/played-during-form.png"
stop_listening
[[ -n $played ]] || fail "the reminder due at $due did not play"
[[ $played == "$due" ]] || fail "due at $due, played at $played"
window_shown "$insert_form_title" || fail "the form did not stay open"
# The frame, not the active window, asks for the user's attention (the urgency hint) until
# the user turns to it.
attention() { xprop -id "$frame" _NET_WM_STATE WM_HINTS | grep -Eci 'DEMANDS_ATTENTION|urgen' || true; }
for _ in $(seq 50); do [[ $(attention) -gt 0 ]] && break; sleep 0.1; done
xprop -id "$frame" _NET_WM_STATE WM_HINTS
[[ $(attention) -gt 0 ]] || fail "the frame did not ask for attention"
xdotool windowactivate --sync "$frame" 2>/dev/null || true
for _ in $(seq 50); do [[ $(attention) == 0 ]] && break; sleep 0.1; done
xprop -id "$frame" _NET_WM_STATE WM_HINTS
[[ $(attention) == 0 ]] || fail "the frame still asks for attention once activated"
heard=$(rms_of "$e2e_dir/heard-due.wav")
echo "due at $due: played at $played with the form open; at the speaker: RMS $heard"
awk -v r="$heard" 'BEGIN { exit !(r > 0.02) }' || fail "the reminder was not heard (RMS $heard)"
form=$(window_of "^$insert_form_title\$")
xdotool windowactivate --sync "$form" 2>/dev/null || true
xdotool key --clearmodifiers Escape
wait_until window_closed "$form" || fail "Escape did not close the form"
menu_exit "$frame" "$pid"
[[ $exit_status == 0 ]] || fail "Exit did not end the program with status 0 ($exit_status)"
echo "1 passed, 0 failed"
