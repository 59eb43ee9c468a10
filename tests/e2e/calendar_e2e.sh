#!/usr/bin/env bash
# The calendar's menu items in a real X session: File > Import Calendar..., a file typed
# into the dialog, the Import Calendar window's preview, Import; the reminder file holds the
# reminders and their recordings. Then File > Export Calendar... writes them to a file, and
# over the list window the highlighted one alone.
# Usage: calendar_e2e.sh VOCALERT FIXTURES
# E2E_SHOTS=folder keeps the screenshots.
set -euo pipefail
app=$(realpath "$1")
fixtures=$(realpath "$2")
source "$(dirname "$0")/x_session.sh"
start_x_session
enter_work_folder

records() { sqlite3 REMINDER.sqlite 'select count(*) from reminder' 2>/dev/null || echo 0; }
records_are() { [[ $(records) == "$1" ]]; }

start_program "$app"
open_menu f || fail "the File menu did not open"
xdotool key --clearmodifiers i
dialog=$(wait_for_window "Open Calendar File") || fail "no file dialog for the import"
wait_until window_active "$dialog" || true
xdotool type --delay 10 "$fixtures/repeated_text.ics"
xdotool key --clearmodifiers Return
preview=$(wait_for_window "Import Calendar") || fail "no Import Calendar window"
shot "$shots/import-preview.png"
records_are 0 || fail "the preview made reminders ($(records))"
wait_until window_active "$preview" || true
xdotool key --clearmodifiers alt+i
wait_until records_are 2 || fail "Import did not make the two reminders ($(records))"
shot "$shots/import-done.png"
[[ -s REM00001.WAV && -s REM00002.WAV ]] || fail "the texts were not spoken into recordings"
sqlite3 REMINDER.sqlite "select word from reminder order by wordid" | grep -q "^meeting (2)" ||
  fail "the second text was not told apart: $(sqlite3 REMINDER.sqlite 'select word from reminder')"
xdotool key --clearmodifiers Return # the box that says what was made
wait_for_no_window "Import Calendar" || fail "the Import Calendar window stayed"

open_menu f || fail "the File menu did not open again"
xdotool key --clearmodifiers e
dialog=$(wait_for_window "Save Calendar File") || fail "no file dialog for the export"
wait_until window_active "$dialog" || true
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 10 "$work/exported"
xdotool key --clearmodifiers Return
wait_for_file "$work/exported.ics" || fail "the export wrote no file"
wait_for_window "Export Calendar" >/dev/null || fail "the export said nothing"
shot "$shots/export-done.png"
[[ $(grep -c '^BEGIN:VEVENT' "$work/exported.ics") == 2 ]] || fail "the export has not two events"
grep -q '^SUMMARY:Meeting' "$work/exported.ics" || fail "the export lacks a reminder's text"
xdotool key --clearmodifiers Return
wait_for_no_window "Export Calendar" || fail "the export's box stayed"

# Over the list window, the export asks whether to write the highlighted reminder only.
open_list || fail "the list window did not open"
xdotool key --clearmodifiers Down # from "Meeting" to "meeting (2)"
open_menu f || fail "the File menu did not open over the list"
xdotool key --clearmodifiers e
question=$(wait_for_window "Export Calendar") || fail "the export over the list asked nothing"
shot "$shots/export-question.png"
wait_until window_active "$question" || true
xdotool key --clearmodifiers alt+h
dialog=$(wait_for_window "Save Calendar File") || fail "no file dialog for the highlighted one"
wait_until window_active "$dialog" || true
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 10 "$work/highlighted"
xdotool key --clearmodifiers Return
wait_for_file "$work/highlighted.ics" || fail "the export of the highlighted one wrote no file"
wait_for_window "Export Calendar" >/dev/null || fail "the second export said nothing"
[[ $(grep -c '^BEGIN:VEVENT' "$work/highlighted.ics") == 1 ]] ||
  fail "the export of the highlighted one has not one event"
grep -q '^SUMMARY:meeting (2)' "$work/highlighted.ics" ||
  fail "the export holds another reminder: $(grep '^SUMMARY' "$work/highlighted.ics")"
xdotool key --clearmodifiers Return
wait_for_no_window "Export Calendar" || fail "the second export's box stayed"
menu_exit "$frame" "$pid"
[[ $exit_status == 0 ]] || fail "Exit did not end the program with status 0 ($exit_status)"
echo "1 passed, 0 failed"
