#!/usr/bin/env bash
# The whole program by the keyboard alone, read through the desktop's accessibility bus as a
# screen reader reads it: a private X session, a private session bus with the accessibility
# bus on it, the test sound server for the recording. keyboard_path.py drives the keys and
# reads what is announced; this script then checks what the path left in the reminder file.
# The splash is passed with a key, as a user without a pointing device passes it.
# Usage: keyboard_screen_reader_e2e.sh VOCALERT DATA_DIR keyboard_path.py
#        (PULSE_SERVER names the test sound server; E2E_SHOTS=folder keeps the screenshots)
set -euo pipefail
app=$(realpath "$1")
data=$(realpath "$2")
driver=$(realpath "$3")
source "$(dirname "$0")/../e2e/sound_session.sh"
start_sound_session
# The driver's screenshots in a folder of their own.
shots=${E2E_SHOTS:-$e2e_dir/shots}
mkdir -p "$shots"

start_accessibility_bus

work=$e2e_dir/work
home=$e2e_dir/home
mkdir -p "$work" "$home"
cp "$data/readme.txt" "$data/wrong.wav" "$work/"
espeak-ng -w "$e2e_dir/speech.wav" "Remember to water the plants."

cd "$work"
xdotool mousemove 1270 1010
# Qt joins the accessibility bus without asking whether a screen reader runs.
HOME=$home QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$app" &
pid=$!
e2e_pids+=("$pid")
splash=$(xdotool search --sync --onlyvisible --name '^Welcome and Thank You for Using Vocalert$' | head -n1)
xdotool windowactivate --sync "$splash" 2>/dev/null || true
xdotool key --clearmodifiers space
wait_windows Vocalert 1 || fail "no frame"
frame=$(xdotool search --onlyvisible --name '^Vocalert$' | head -n1)
xdotool windowmove --sync "$frame" 0 0
xdotool windowsize --sync "$frame" 1100 800
xdotool windowactivate --sync "$frame" 2>/dev/null || true
xdotool mousemove 1270 1010
wait_until frame_placed 1100 800 || fail "the frame did not take its size"
wait_until -t 10 window_active "$frame" || true

/usr/bin/python3 "$driver" "$shots" "$e2e_dir/speech.wav" "$home/print.pdf" ||
  fail "the keyboard path stopped"
wait_gone "$pid" 150
[[ $exit_status == 0 ]] || fail "File > Exit did not end the program with status 0 ($exit_status)"

# What the path left: the first reminder as typed, then changed; the second deleted.
row=$(sqlite3 -separator '|' REMINDER.sqlite \
  "SELECT wordid, rtrim(CAST(word AS TEXT)), date, time, repeatnum, mirroreddate, mirroredrepeatnum,
          rtrim(CAST(wavefile AS TEXT), ' ' || char(0)) FROM reminder")
echo "saved: $row"
[[ $(sqlite3 REMINDER.sqlite "SELECT count(*) FROM reminder") == 1 ]] ||
  fail "not one reminder left: $row"
IFS='|' read -r id word date time repeats mirrored mirroredRepeats wave <<<"$row"
# The date typed was three days ahead; day 1 is January 1, 1801.
typed=$(( ($(date -u -d "$(date +%F) + 3 days" +%s) - $(date -u -d 1801-01-01 +%s)) / 86400 + 1 ))
[[ $id == 1 && $word == "Water the plants" ]] || fail "not the reminder typed: $row"
[[ $date == "$typed" && $mirrored == "$typed" ]] || fail "date $date is not the one typed ($typed)"
# 9:30AM: hundredths of a second since midnight, plus one.
[[ $time == $(( (9 * 60 + 30) * 6000 + 1 )) ]] || fail "time $time is not 9:30AM"
# Typed 2 at the insert (mirrored then), changed to 3 by the Change form.
[[ $repeats == 3 && $mirroredRepeats == 2 ]] || fail "repeats $repeats/$mirroredRepeats, not 3/2"
[[ $wave == REM00001.WAV && -f REM00001.WAV ]] || fail "no recording $wave"
[[ ! -f REM00002.WAV ]] || fail "the deleted reminder's recording is still there"
rms=$(sox REM00001.WAV -n stat 2>&1 | awk '/RMS +amplitude/ {print $3}')
echo "recording: $(soxi -D REM00001.WAV) s, RMS amplitude $rms"
awk -v r="$rms" 'BEGIN { exit !(r > 0.02) }' || fail "the recording is silent"
# Print wrote the help text's lines (its first one among them).
printed=$(pdftotext -layout "$home/print.pdf" -)
first=$(sed -n '/[^[:space:]]/{s/^[[:space:]]*//;s/[[:space:]]*$//;p;q}' "$work/readme.txt")
[[ $printed == *"$first"* ]] || fail "the printed help text lacks its first line '$first'"
echo "1 passed, 0 failed"
