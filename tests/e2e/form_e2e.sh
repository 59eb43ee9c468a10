#!/usr/bin/env bash
# A new user's first reminder, in a real X session with the test sound server: the list
# window's Insert opens the form, the user types a text, presses Reset, records a spoken
# sentence that the test microphone plays, stops and saves. The reminder then stands in the
# list with today's date and the current time, in the file with its recording: an 8-bit mono
# 11025 Hz wave file holding the sentence.
# Usage: form_e2e.sh VOCALERT DATA_DIR   (PULSE_SERVER names the test sound server)
# E2E_SHOTS=folder keeps the screenshots of the form and of the list.
set -euo pipefail
app=$(realpath "$1")
data=$(realpath "$2")
source "$(dirname "$0")/sound_session.sh"
start_sound_session

sentence="Remember to water the plants on the balcony."
espeak-ng -w "$e2e_dir/speech.wav" "$sentence"

enter_work_folder "$data"
start_program "$app"

# Window > Browse Reminder List; the list's Insert opens the form for a new reminder.
open_insert_form || fail "Insert opened no form"
form=$(window_of "^$insert_form_title\$")
xdotool windowactivate --sync "$form" 2>/dev/null || true
wait_until -t 10 window_active "$form" || true

# The focus opens in the text. Tab takes it and moves on as the form reads: the date, the
# time, then Reset (the clock beside the text, which sets them).
xdotool type --delay 60 "Water the plants"
xdotool key --clearmodifiers Tab Tab Tab space
reset_at=$(date +%s)
shot "$shots/form-reset.png" # (the screenshots are for a person; nothing is read from them)

# Record, speak, Stop, all on the Record button: after Reset come Recurrence, the repeats,
# the recording time, the check box and Speak. (While it reads "&Stop", Alt+S would be Save's
# as well.) The program records through a stream of the sound server's: the microphone is
# fed once that stream is open.
xdotool key --clearmodifiers Tab Tab Tab Tab Tab Tab space
wait_until client_stream source-outputs || fail "Record opened no recording stream"
paplay -d micfeed --latency-msec=50 "$e2e_dir/speech.wav" &
feed=$!
e2e_pids+=("$feed")
shot "$shots/form-recording.png"
wait "$feed" || true
# Time passing on purpose: the end of the speech still passes the server's buffers on its
# way into the recording.
sleep 0.5
xdotool key --clearmodifiers space # Stop: the keys that follow come after it
shot "$shots/form-recorded.png"
# The focus is on Save now.
xdotool key --clearmodifiers Return

# A completed insert opens the form again for the next reminder: this user stops here.
wait_windows "$insert_form_title" 1 || fail "the form did not open again after Save"
again=$(window_of "^$insert_form_title\$")
xdotool windowactivate --sync "$again" 2>/dev/null || true
xdotool key --clearmodifiers alt+F4
wait_until window_closed "$again" || fail "the form did not close"
shot "$shots/list.png"

menu_exit "$frame" "$pid"
[[ $exit_status == 0 ]] || fail "Exit did not end the program with status 0 ($exit_status)"

# What was saved: one reminder with today's date and the time Reset set, and its message.
today=$(( ($(date -u -d "$(date +%F)" +%s) - $(date -u -d 1801-01-01 +%s)) / 86400 + 1 ))
row=$(sqlite3 -separator ' ' REMINDER.sqlite \
  "SELECT wordid, rtrim(CAST(word AS TEXT)), date, time, mirroreddate, repeatnum FROM reminder")
echo "saved: $row (today is day $today)"
read -r id w1 w2 w3 date time mirrored repeats <<<"$row"
[[ $id == 1 && "$w1 $w2 $w3" == "Water the plants" ]] || fail "not the reminder typed: $row"
[[ $date == "$today" && $mirrored == "$today" && $repeats == 1 ]] || fail "not dated today: $row"
midnight=$(date -d "$(date +%F)" +%s)
minute=$(( (reset_at - midnight) / 60 ))
(( (time - 1) / 6000 >= minute - 1 && (time - 1) / 6000 <= minute + 1 )) ||
  fail "time $time is not the minute of Reset ($minute)"
[[ $(sqlite3 REMINDER.sqlite "SELECT count(*) FROM reminder") == 1 ]] || fail "more than one reminder"

[[ -f REM00001.WAV ]] || fail "no recording"
soxi REM00001.WAV
[[ $(soxi -r REM00001.WAV) == 11025 && $(soxi -c REM00001.WAV) == 1 && $(soxi -b REM00001.WAV) == 8 ]] ||
  fail "not 8-bit mono 11025 Hz"
length=$(soxi -D REM00001.WAV)
spoken=$(soxi -D "$e2e_dir/speech.wav")
awk -v l="$length" -v s="$spoken" 'BEGIN { exit !(l >= s && l < s + 3) }' ||
  fail "the recording lasts $length s for $spoken s of speech"
rms=$(rms_of REM00001.WAV)
echo "recording: $length s, RMS amplitude $rms"
awk -v r="$rms" 'BEGIN { exit !(r > 0.02) }' || fail "the recording is silent"
echo "1 passed, 0 failed"
