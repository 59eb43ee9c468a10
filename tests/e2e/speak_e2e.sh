#!/usr/bin/env bash
# A user without a microphone, in a real X session with the test sound server: the list
# window's Insert opens the form, the user types "Feed the cat", presses Spea&k and hears it,
# then saves. The reminder's wave file is the spoken text in the recording format (8-bit mono
# 11025 Hz) and was heard at the speaker's sink. Then File > Speech Voice... : another voice
# is chosen, tried (heard too) and kept in VOXNOTE.INI.
# Usage: speak_e2e.sh VOCALERT DATA_DIR   (PULSE_SERVER names the test sound server)
# E2E_SHOTS=folder keeps the screenshots.
set -euo pipefail
app=$(realpath "$1")
data=$(realpath "$2")
source "$(dirname "$0")/sound_session.sh"
start_sound_session

enter_work_folder "$data"
start_program "$app"

open_insert_form || fail "Insert opened no form"
form=$(window_of "^$insert_form_title\$")
xdotool windowactivate --sync "$form" 2>/dev/null || true
wait_until -t 10 window_active "$form" || true

xdotool type --delay 60 "Feed the cat"
xdotool key --clearmodifiers Tab
listen "$e2e_dir/heard-speak.wav"
# Speak writes the wave file and plays it.
xdotool key --clearmodifiers alt+k
wait_for_file REM00001.WAV || fail "Speak made no wave file"
wait_until played_to_its_end "$e2e_dir/heard-speak.wav" || true
shot "$shots/form-spoken.png"
stop_listening
[[ -f REM00001.WAV ]] || fail "Speak made no wave file"
xdotool key --clearmodifiers alt+s
# No time was entered: Save asks before it keeps a reminder that never plays.
wait_windows 'No Time' 1 || fail "Save of a reminder without a time did not ask"
xdotool windowactivate --sync "$(window_of '^No Time$')" 2>/dev/null || true
shot "$shots/no-time.png"
xdotool key --clearmodifiers alt+k

# The form closes and opens again: the new one is a window other than the old.
wait_until window_closed "$form" || fail "the form did not close after Save"
wait_windows "$insert_form_title" 1 || fail "the form did not open again after Save"
again=$(window_of "^$insert_form_title\$")
xdotool windowactivate --sync "$again" 2>/dev/null || true
xdotool key --clearmodifiers alt+F4
wait_until window_closed "$again" || fail "the form did not close"
shot "$shots/list-spoken.png"

# File > Speech Voice...: one voice down the list, tried, kept.
for _ in 1 2 3 4 5; do
  open_menu f || continue
  xdotool key --clearmodifiers v
  wait_windows 'Speech Voice' 1 30 && break
  xdotool key --clearmodifiers Escape
done
wait_windows 'Speech Voice' 1 || fail "File > Speech Voice... opened no window"
voices=$(window_of '^Speech Voice$')
xdotool windowactivate --sync "$voices" 2>/dev/null || true
wait_until -t 10 window_active "$voices" || true
xdotool key --clearmodifiers Down
listen "$e2e_dir/heard-try.wav"
xdotool key --clearmodifiers alt+t
wait_until played_to_its_end "$e2e_dir/heard-try.wav" || true
stop_listening
shot "$shots/speech-voice.png"
xdotool key --clearmodifiers Return
wait_for_no_window 'Speech Voice' 5 || true

menu_exit "$frame" "$pid"
[[ $exit_status == 0 ]] || fail "Exit did not end the program with status 0 ($exit_status)"

row=$(sqlite3 -separator ' ' REMINDER.sqlite "SELECT wordid, rtrim(CAST(word AS TEXT)), rtrim(CAST(wavefile AS TEXT)) FROM reminder")
echo "saved: $row"
[[ $row == "1 Feed the cat REM00001.WAV" ]] || fail "not the reminder typed: $row"
soxi REM00001.WAV
[[ $(soxi -r REM00001.WAV) == 11025 && $(soxi -c REM00001.WAV) == 1 && $(soxi -b REM00001.WAV) == 8 &&
   $(soxi -e REM00001.WAV) == "Unsigned Integer PCM" ]] || fail "not 8-bit unsigned mono 11025 Hz"
length=$(soxi -D REM00001.WAV)
rms=$(rms_of REM00001.WAV)
heard=$(rms_of "$e2e_dir/heard-speak.wav")
tried=$(rms_of "$e2e_dir/heard-try.wav")
echo "spoken: $length s, RMS $rms; heard at the sink: RMS $heard; the voice tried: RMS $tried"
awk -v l="$length" 'BEGIN { exit !(l > 0.5 && l < 3) }' || fail "the spoken text lasts $length s"
awk -v r="$rms" 'BEGIN { exit !(r > 0.05) }' || fail "the wave file is silent"
awk -v r="$heard" 'BEGIN { exit !(r > 0.02) }' || fail "Speak was not heard at the speaker"
awk -v r="$tried" 'BEGIN { exit !(r > 0.02) }' || fail "Try was not heard at the speaker"
grep -A3 '^\[Speech\]' VOXNOTE.INI || fail "no [Speech] section in VOXNOTE.INI"
voice=$(sed -n '/^\[Speech\]/,/^\[/ s/^Voice=//p' VOXNOTE.INI | tr -d '\r')
[[ -n $voice && $voice != gmw/en ]] || fail "the voice chosen was not kept: '$voice'"
echo "voice kept: $voice"
echo "1 passed, 0 failed"
