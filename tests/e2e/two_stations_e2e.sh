#!/usr/bin/env bash
# Two stations of an office on one PostgreSQL server, in a real X session with the test sound
# server: two copies of the program in folders of their own whose VOXNOTE.INI names the same
# database (one made for this test on the private server).
# - The second station's list is open. At the first, the user inserts a reminder through the
#   list's Insert: a text, today's date and a time two minutes or so ahead, a recording of a
#   tone that the test microphone plays, Save. The second station's open list shows the new
#   reminder at once (read through the desktop's accessibility bus, as a screen reader reads
#   it; the delay is printed).
# - The first station's list is closed, so only the second scans. In the reminder's minute the
#   second plays it: its folder gets the recording with the first station's bytes, and the
#   speaker hears the tone.
# Usage: two_stations_e2e.sh VOCALERT DATA_DIR PG_SERVER_DIR
# (PULSE_SERVER names the test sound server.) The screenshots stay in E2E_SHOTS, else in
# two_stations_shots in the folder the test starts in.
set -euo pipefail
# Only the private server's files steer psql and the stations, not the caller's libpq
# settings (PGHOST, PGPASSWORD, PGSERVICE, ...).
# shellcheck disable=SC2046 # each name a word of its own
unset $(compgen -e | grep '^PG') || true
app=$(realpath "$1")
data=$(realpath "$2")
pg=$(realpath "$3")
shots=${E2E_SHOTS:-$PWD/two_stations_shots}
rm -rf "$shots"
mkdir -p "$shots"
E2E_SHOTS=$shots
source "$(dirname "$0")/sound_session.sh"
start_sound_session

# A database of this test's own, dropped at the end whatever happens.
db=two_stations_$$
superuser=$(<"$pg/socket-conninfo")
on_db=${superuser/dbname=vocalert/dbname=$db}
psql -X -q -v ON_ERROR_STOP=1 "$superuser" \
  -c "CREATE DATABASE $db OWNER vocalert TEMPLATE template0" >/dev/null
end_test() {
  stop_x_session
  psql -X -q "$superuser" -c "DROP DATABASE IF EXISTS $db WITH (FORCE)" >/dev/null 2>&1 || true
}
trap end_test EXIT
server=$(<"$pg/conninfo")
server=${server/dbname=vocalert/dbname=$db}
export PGPASSFILE=$pg/pgpass
rows() { psql -X -q -A -t "$on_db" -c "$1"; }

# The list's rows are read on the accessibility bus.
start_accessibility_bus

# What a screen reader would be told, for one program (by its process id): the control that
# has the focus, and the rows of its open reminder list.
cat >"$e2e_dir/reader.py" <<'PY'
import os
import sys
import time

import pyatspi

DEADLINE = 30  # seconds, for anything that should happen at once on a busy machine


def children(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield child


LISTS = ("table", "tree table", "tree", "list")


def walk(node, depth=0):
    yield node
    if depth > 30 or node.getRoleName() in LISTS:
        return
    for child in children(node):
        yield from walk(child, depth + 1)


def application(pid):
    for app in children(pyatspi.Registry.getDesktop(0)):
        if app.get_process_id() == pid:
            return app
    return None


def focused(pid):
    app = application(pid)
    if app is None:
        return None
    found = None
    for window in children(app):
        if not window.getState().contains(pyatspi.STATE_ACTIVE):
            continue
        for node in walk(window):
            state = node.getState()
            if state.contains(pyatspi.STATE_FOCUSED) and node.getRoleName() != "page tab":
                found = node
    return found


def lists(pid):
    app = application(pid)
    if app is None:
        return []
    # The list itself (the box round it carries its name too).
    return [n for w in children(app) for n in walk(w)
            if n.name == "Reminder List" and n.getRoleName() in LISTS
            and n.getState().contains(pyatspi.STATE_SHOWING)]


def cells(list_node):
    try:
        table = list_node.queryTable()
    except NotImplementedError:
        return [item.name for item in children(list_node)]
    return [table.getAccessibleAt(r, c).name
            for r in range(table.nRows) for c in range(table.nColumns)]


def wait_for(probe, deadline=DEADLINE):
    end = time.monotonic() + deadline
    while time.monotonic() < end:
        try:
            found = probe()
            if found:
                return found
        except Exception:  # an object went away while it was read: look again
            pass
        time.sleep(0.05)
    return None


def focus_is(pid, name):
    node = focused(pid)
    return node is not None and node.name == name


def main():
    command, pid = sys.argv[1], int(sys.argv[2])
    if command == "focus":  # focus PID NAME: waits until NAME has the focus
        name = sys.argv[3]
        if not wait_for(lambda: focus_is(pid, name)):
            node = focused(pid)
            print(f"the focus is on '{node.name if node else None}', not on '{name}'")
            return 1
        return 0
    if command == "tab-to":  # tab-to PID NAME tab|shift+Tab: goes round until NAME
        import subprocess
        name, key = sys.argv[3], sys.argv[4]
        for _ in range(25):
            if wait_for(lambda: focus_is(pid, name), 0.5):
                return 0
            subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)
        print(f"Tab did not reach '{name}'")
        return 1
    if command == "wait-row":  # wait-row PID TEXT DIR: waits until a list shows TEXT
        # It looks once first, then says it is ready (DIR/ready); the caller then notes the
        # moment of its write in DIR/saved (ms since the epoch) and writes.
        text, folder = sys.argv[3], sys.argv[4]

        def shows():
            return any(text in c for t in lists(pid) for c in cells(t))

        if not wait_for(lambda: lists(pid)) or shows():
            print(f"no list without '{text}' to watch")
            return 1
        open(os.path.join(folder, "ready"), "w").close()
        if not wait_for(shows):
            print(f"no list shows '{text}'; it shows {[cells(t) for t in lists(pid)]}")
            return 1
        seen = int(time.time() * 1000)
        with open(os.path.join(folder, "saved")) as saved:
            print(f"shown {seen - int(saved.read())} ms after Save")
        return 0
    if command == "no-list":  # no-list PID: waits until no reminder list shows
        return 0 if wait_for(lambda: not lists(pid)) else 1
    return 2


sys.exit(main())
PY
reader() { /usr/bin/python3 "$e2e_dir/reader.py" "$@"; }

# A station's folder: the help text, the error sound and the server setting.
for station in first second; do
  mkdir -p "$e2e_dir/$station"
  cp "$data/readme.txt" "$data/wrong.wav" "$e2e_dir/$station/"
  printf '[Stations]\r\nServer=%s\r\n' "$server" >"$e2e_dir/$station/VOXNOTE.INI"
done

# frame_of PID: the frame of that program, once it shows.
frame_of() { xdotool search --all --onlyvisible --pid "$1" --name '^Vocalert$' 2>/dev/null | head -n1; }
has_frame() { [[ -n $(frame_of "$1") ]]; }

# start_station FOLDER X: starts the program in FOLDER with the accessibility bus on, puts its
# frame at X,0 (the left or the right half of the screen) and sets pid and frame.
start_station() {
  cd "$1"
  xdotool mousemove 1270 1010
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$app" &
  pid=$!
  e2e_pids+=("$pid")
  leave_splash
  wait_until has_frame "$pid" || fail "no frame in $1"
  frame=$(frame_of "$pid")
  xdotool windowmove --sync "$frame" "$2" 0
  xdotool windowsize --sync "$frame" 630 980
  wait_until frame_placed 630 980 || fail "the frame in $1 did not take its size"
}

start_station "$e2e_dir/first" 0
pid1=$pid frame1=$frame
start_station "$e2e_dir/second" 645
pid2=$pid frame2=$frame

# The second station's list is open.
open_list || fail "the second station opened no list"

# At the first: Insert, the text, today's date and a time at least 90 seconds ahead (the
# first station's list is to close before it).
pid=$pid1 frame=$frame1
open_insert_form || fail "Insert opened no form at the first station"
form=$(window_of "^$insert_form_title\$")
xdotool windowactivate --sync "$form" 2>/dev/null || true
due=$((($(date +%s) + 90 + 59) / 60 * 60))
due_minute=$(date -d "@$due" +%H:%M)
reader focus "$pid1" Reminder || fail "the form's text has no focus"
xdotool type --delay 60 "Call the office"
xdotool key --clearmodifiers Tab
reader focus "$pid1" "Date to play reminder" || fail "Tab did not take the focus on to the date"
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 60 "$(date -d "@$due" +%m/%d/%y)"
xdotool key --clearmodifiers Tab
reader focus "$pid1" "Time of next reminder" || fail "no time"
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 60 "$(date -d "@$due" +%-I:%M%p)"
xdotool key --clearmodifiers Tab
reader tab-to "$pid1" Record Tab || fail "Tab did not reach Record"
shot "$shots/form-typed.png"

# Record, the tone into the microphone, Stop; the recording goes with the reminder.
sox -n -r 44100 -c 1 -b 16 "$e2e_dir/tone.wav" synth 3 sine 660 vol 0.5
xdotool key --clearmodifiers space
wait_until client_stream source-outputs || fail "Record opened no recording stream"
paplay -d micfeed --latency-msec=50 "$e2e_dir/tone.wav"
# Time passing on purpose: the end of the tone still passes the server's buffers.
sleep 0.5
xdotool key --clearmodifiers space
reader focus "$pid1" Save || fail "Stop did not take the focus on to Save"
# The second station's open list is watched from before Save.
mkdir -p "$e2e_dir/watch"
reader wait-row "$pid2" "Call the office" "$e2e_dir/watch" >"$e2e_dir/watch/said" 2>&1 &
watcher=$!
wait_until test -e "$e2e_dir/watch/ready" ||
  fail "the second station's list cannot be read: $(<"$e2e_dir/watch/said")"
date +%s%3N >"$e2e_dir/watch/saved"
xdotool key --clearmodifiers alt+s
wait "$watcher" || fail "the second station's list does not show the new reminder: $(<"$e2e_dir/watch/said")"
echo "second station's list: $(<"$e2e_dir/watch/said")"
shot "$shots/two-stations.png"

# The first station stops scanning: its form (opened again for the next reminder) and its
# list close.
wait_windows "$insert_form_title" 1 || fail "the form did not open again after Save"
again=$(window_of "^$insert_form_title\$")
xdotool windowactivate --sync "$again" 2>/dev/null || true
reader focus "$pid1" Reminder || fail "the form opened again without the focus in its text"
xdotool key --clearmodifiers Escape
wait_until window_closed "$again" || fail "Escape did not close the form"
reader tab-to "$pid1" Close Tab || fail "Tab did not reach the list's Close"
xdotool key --clearmodifiers space
reader no-list "$pid1" || fail "the first station's list did not close"
(($(date +%s) < due)) || fail "the first station's list closed only after $due_minute began"
shot "$shots/first-list-closed.png"

# In its minute the second station plays it, with the first station's recording.
wave=$(find "$e2e_dir/first" -maxdepth 1 -name 'REM?????.WAV' -printf '%f\n' | head -n1)
[[ -n $wave ]] || fail "no recording at the first station"
[[ $(rows "SELECT count(*) FROM reminder WHERE rtrim(convert_from(word, 'LATIN1')) =
             'Call the office' AND position(convert_to('$wave', 'LATIN1') in wavefile) = 1") == 1 ]] ||
  fail "the server holds no reminder 'Call the office' with $wave"
due_day=$((($(date -u -d "$(date -d "@$due" +%F)" +%s) - $(date -u -d 1801-01-01 +%s)) / 86400 + 1))
mark=$((due_day * 1440 + 10#$(date -d "@$due" +%H) * 60 + 10#$(date -d "@$due" +%M)))
listen "$e2e_dir/heard.wav"
scan_marked() { [[ $(rows "SELECT minute FROM scan_mark") == "$mark" ]]; }
wait_until -t $((due - $(date +%s) + 90)) scan_marked || fail "nothing played at $due_minute"
played=$(date +%H:%M)
wait_until played_to_its_end "$e2e_dir/heard.wav" || true
shot "$shots/played.png"
stop_listening
[[ $played == "$due_minute" ]] || fail "due at $due_minute, played at $played"
[[ -f $e2e_dir/second/$wave ]] || fail "the second station has no $wave"
cmp "$e2e_dir/first/$wave" "$e2e_dir/second/$wave" || fail "the second station's $wave differs"
recorded=$(rms_of "$e2e_dir/first/$wave")
heard=$(rms_of "$e2e_dir/heard.wav")
echo "due at $due_minute: played at $played by the second station; $wave recorded with RMS" \
  "$recorded, heard at the speaker with RMS $heard"
awk -v r="$recorded" 'BEGIN { exit !(r > 0.02) }' || fail "the recording is silent"
awk -v r="$heard" 'BEGIN { exit !(r > 0.02) }' || fail "the reminder was not heard (RMS $heard)"

menu_exit "$frame1" "$pid1"
[[ $exit_status == 0 ]] || fail "Exit did not end the first station with status 0 ($exit_status)"
menu_exit "$frame2" "$pid2"
[[ $exit_status == 0 ]] || fail "Exit did not end the second station with status 0 ($exit_status)"
echo "1 passed, 0 failed"
