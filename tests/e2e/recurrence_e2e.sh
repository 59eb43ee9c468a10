#!/usr/bin/env bash
# A weekly reminder made as a person makes it, in a real X session with the test sound
# server: Insert, the text, today's date and a time a minute or two ahead, Rec&urrence...,
# Weekly (today's day is ticked), OK, Save. The list shows it at today's date with its sign,
# it is heard in its minute, and afterwards it stands at the same time a week later, its rule
# kept.
# Usage: recurrence_e2e.sh VOCALERT DATA_DIR   (PULSE_SERVER names the test sound server)
# E2E_SHOTS=folder keeps the screenshots of the form, the Recurrence window and the list.
set -euo pipefail
app=$(realpath "$1")
data=$(realpath "$2")
source "$(dirname "$0")/sound_session.sh"
start_sound_session

rows() { sqlite3 -separator ' ' REMINDER.sqlite "$1"; }
day_number() { echo $(( ($(date -u -d "$1" +%s) - $(date -u -d 1801-01-01 +%s)) / 86400 + 1 )); }

enter_work_folder "$data"
start_program "$app"

# At least 25 seconds to fill in the form before the minute it plays in.
due_at=$(( $(date +%s) / 60 * 60 + 60 ))
(( due_at - $(date +%s) >= 25 )) || due_at=$(( due_at + 60 ))
due=$(date -d "@$due_at" +%H:%M)
due_day=$(date -d "@$due_at" +%F)
open_insert_form || fail "Insert opened no form"
form=$(window_of "^$insert_form_title\$")
xdotool windowactivate --sync "$form" 2>/dev/null || true
wait_until -t 10 window_active "$form" || true
xdotool type --delay 40 "Put the bins out"
xdotool key --clearmodifiers Tab
xdotool type --delay 40 "$(date -d "@$due_at" +%-m/%-d/%y)"
xdotool key --clearmodifiers Tab
xdotool type --delay 40 "$(date -d "@$due_at" +%-I:%M%p)"

# Alt+U: the Recurrence window, over the form. Alt+W: Weekly, on the form's day.
xdotool key --clearmodifiers alt+u
wait_windows Recurrence 1 || fail "Rec&urrence... opened no Recurrence window"
recurrence=$(window_of '^Recurrence$')
xdotool windowactivate --sync "$recurrence" 2>/dev/null || true
xdotool key --clearmodifiers alt+w
sleep 0.5 # time for the preview to be drawn: the screenshot is for a person
shot "$shots/recurrence-weekly.png"
xdotool key --clearmodifiers Return
wait_until window_closed "$recurrence" || fail "Enter did not close the Recurrence window"
shot "$shots/form-weekly.png"
xdotool key --clearmodifiers alt+s
wait_until window_closed "$form" || fail "Save did not close the form"

# A completed insert opens the form again for the next reminder: this person stops here.
wait_windows "$insert_form_title" 1 || fail "the form did not open again after Save"
again=$(window_of "^$insert_form_title\$")
xdotool windowactivate --sync "$again" 2>/dev/null || true
xdotool key --clearmodifiers Escape
wait_until window_closed "$again" || fail "the form did not close"

first=$(day_number "$due_day")
code=$(LC_ALL=C date -d "$due_day" +%a | cut -c1-2 | tr '[:lower:]' '[:upper:]')
row=$(rows "SELECT date, mirroreddate, repeatnum FROM reminder WHERE wordid = 1")
rule=$(rows "SELECT CAST(rule AS TEXT), startdate FROM reminder_recurrence WHERE wordid = 1")
echo "saved: $row; rule: $rule (the first day is $first)"
[[ $row == "$first $first 1" ]] || fail "not dated on its first day: $row"
[[ $rule == "FREQ=WEEKLY;BYDAY=$code $first" ]] || fail "not weekly on $code from day $first: $rule"
shot "$shots/list-recurs.png"

# Its minute: heard at the speaker, and the record moves on a week.
listen "$e2e_dir/heard.wav"
next=$(day_number "$(date -d "$due_day + 7 days" +%F)")
moved() { [[ $(rows "SELECT date FROM reminder WHERE wordid = 1") == "$next" ]]; }
wait_until -t 150 moved || fail "the reminder due at $due did not move on to day $next"
played=$(date +%H:%M)
wait_until played_to_its_end "$e2e_dir/heard.wav" || true
stop_listening
[[ $played == "$due" ]] || fail "due at $due, played at $played"
# The spoken text is short against the minute listened to: its peak is what shows it.
heard=$(tail -c +45 "$e2e_dir/heard.wav" | peak_of)
echo "due at $due: played at $played; at the speaker: peak $heard"
awk -v p="$heard" 'BEGIN { exit !(p > 0.1) }' || fail "the reminder was not heard (peak $heard)"
row=$(rows "SELECT date, mirroreddate, repeatnum FROM reminder WHERE wordid = 1")
[[ $row == "$next $next 1" ]] || fail "not at its next occurrence with its count: $row"
[[ $(rows "SELECT count(*) FROM reminder_recurrence") == 1 ]] || fail "the rule went"
shot "$shots/list-next-week.png"

menu_exit "$frame" "$pid"
[[ $exit_status == 0 ]] || fail "Exit did not end the program with status 0 ($exit_status)"
echo "1 passed, 0 failed"
