#!/usr/bin/env bash
# Changing and deleting reminders through the list window in a real X session, as a user
# would: Change and Save (a new text), Change ended by the close box and
# by Cancel, Delete through the form's Delete, and File > Exit while a change form is open.
# The program goes on after each, ends with status 0, and the file, the wave files and
# VOXNOTE.INI show what was done. There is no sound server: each form's sound error box is
# answered with OK, as a user without speakers would.
# Usage: change_delete_e2e.sh VOCALERT VOCALERT-TEST-REMINDERS DATA_DIR
# E2E_SHOTS=folder keeps the screenshots.
set -euo pipefail
app=$(realpath "$1")
seed=$(realpath "$2")
data=$(realpath "$3")
source "$(dirname "$0")/x_session.sh"
start_x_session
export PULSE_SERVER="unix:$e2e_dir/no-sound-server/native"

enter_work_folder "$data"
"$seed" . # five reminders, REM00001.WAV to REM00005.WAV
for id in 1 2 3 4 5; do cp wrong.wav "REM0000$id.WAV"; done

start_program "$app"

alive() { kill -0 "$pid" 2>/dev/null || fail "the program ended ($1)"; }

# Answers every sound error box ("Error #...") that shows within a moment: one that has
# not shown within a second is taken to be none.
answer_boxes() {
  for _ in $(seq 20); do
    local box
    box=$(wait_for_window 'Error #.*' 1 2>/dev/null) || return 0
    xdotool windowactivate --sync "$box" 2>/dev/null || true
    xdotool key --clearmodifiers Return
    wait_until -t 10 window_closed "$box" || true
  done
}

# open_form KEY TITLE [shown]: presses the list's button (alt+KEY; not when the form is
# already shown) and waits for the form TITLE.
open_form() {
  if [[ -z ${3:-} ]]; then
    xdotool windowactivate --sync "$frame" 2>/dev/null || true
    xdotool key --clearmodifiers "alt+$1"
  fi
  for _ in $(seq 50); do
    answer_boxes
    wait_windows "$2" 1 2 2>/dev/null && break
  done
  wait_windows "$2" 1 || fail "no form '$2'"
  form=$(xdotool search --onlyvisible --name "^$2\$" | head -n1)
  xdotool windowactivate --sync "$form" 2>/dev/null || true
  wait_until -t 10 window_active "$form" || true
}

form_gone() {
  answer_boxes
  for _ in $(seq 100); do
    (xdotool search --onlyvisible --name '^(Changing|Deleting) Reminder' >/dev/null 2>&1) || return 0
    answer_boxes
    sleep 0.1
  done
  fail "the form stays open ($1)"
}

rows() { sqlite3 REMINDER.sqlite "SELECT count(*) FROM reminder"; }
word_of() { sqlite3 REMINDER.sqlite "SELECT rtrim(CAST(word AS TEXT)) FROM reminder WHERE wordid = $1"; }
word_is() { [[ $(word_of "$1") == "$2" ]]; }
rows_are() { [[ $(rows) == "$1" ]]; }

# Window > Browse Reminder List: the list (a document inside the frame), sorted by
# reminder, highlights "Call the dentist"; its Change opens the form.
for _ in 1 2 3 4 5; do
  open_list || continue
  xdotool key --clearmodifiers alt+c
  answer_boxes
  wait_windows 'Changing Reminder  \(Call the dentist\)' 1 30 && break
done

# 1. Change and Save: a new text.
open_form c 'Changing Reminder  \(Call the dentist\)' shown
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 40 "Call the doctor"
shot "$shots/change-form.png"
xdotool key --clearmodifiers alt+s
form_gone "Save"
wait_until word_is 1 "Call the doctor" || true
alive "after Change and Save"
shot "$shots/after-change.png"
[[ $(word_of 1) == "Call the doctor" ]] || fail "the change was not saved: $(word_of 1)"
[[ $(rows) == 5 ]] || fail "$(rows) reminders after the change"

# 2. Change ended by the close box: nothing changes.
open_form c 'Changing Reminder  \(Call the doctor\)'
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 40 "Not kept"
xdotool key --clearmodifiers alt+F4
# The form has gone: whatever it was to write is written.
form_gone "close box"
alive "after the close box"
[[ $(word_of 1) == "Call the doctor" ]] || fail "the close box saved: $(word_of 1)"

# 3. Change ended by Cancel (the fourth of the five buttons along the form's bottom).
open_form c 'Changing Reminder  \(Call the doctor\)'
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 40 "Not kept either"
# A slow program may take the click before its window has settled: it is clicked again
# while the form stays (the spot is clear of the list window once the form has gone).
for _ in 1 2 3 4 5; do
  client_geometry "$form"
  xdotool mousemove $((X + WIDTH * 786 / 1000)) $((Y + HEIGHT * 847 / 1000)) click 1
  wait_until -t 5 window_not_shown 'Changing Reminder.*' && break
  answer_boxes
  (xdotool search --onlyvisible --name '^Changing Reminder' >/dev/null 2>&1) || break
done
form_gone "Cancel"
alive "after Cancel"
[[ $(word_of 1) == "Call the doctor" ]] || fail "Cancel saved: $(word_of 1)"
cmp -s REM00001.WAV wrong.wav || fail "Cancel did not keep the old recording"

# 4. Delete the second row ("Pick up the children", reminder 5) through the form's Delete.
xdotool windowactivate --sync "$frame" 2>/dev/null || true
xdotool key --clearmodifiers Down # the form's title below shows the row it is for
open_form d 'Deleting Reminder  \(Pick up the children\)'
shot "$shots/delete-form.png"
xdotool key --clearmodifiers alt+d
form_gone "Delete"
wait_until rows_are 4 || true
alive "after Delete"
shot "$shots/after-delete.png"
[[ $(rows) == 4 ]] || fail "$(rows) reminders after the delete"
[[ -z $(word_of 5) ]] || fail "reminder 5 is still there"
[[ ! -e REM00005.WAV ]] || fail "the deleted reminder's wave file is still there"

# 5. File > Exit while a change form is open (on the reminder that followed the deleted
# one, now highlighted): the program ends with status 0.
open_form c 'Changing Reminder  \(Take the pills\)'
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 40 "Unsaved at exit"
shot "$shots/exit-with-form.png"
menu_exit "$frame" "$pid"
[[ $exit_status == 0 ]] || fail "Exit with a change form open ended with status $exit_status"
[[ $(word_of 3) == "Take the pills" ]] || fail "Exit saved the open form: $(word_of 3)"
[[ $(rows) == 4 ]] || fail "$(rows) reminders after Exit"
grep -qi '^\[Main\]' VOXNOTE.INI || fail "VOXNOTE.INI lost [Main]: $(cat VOXNOTE.INI)"
grep -qi '^\[BrowseReminders\]' VOXNOTE.INI || fail "VOXNOTE.INI lost the list's section"
echo "1 passed, 0 failed"
