#!/usr/bin/python3
"""vocalert --import and --export as a script runs them, the export read back by another
iCalendar reader (python3-icalendar): its zone, rules and inline recordings are sound, and
importing it again gives the same reminders. A refused file changes nothing."""

import base64
import os
import sqlite3
import subprocess
import sys
import tempfile

import icalendar

PROGRAM, FIXTURES = sys.argv[1], sys.argv[2]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED: " + what)


def run(folder, *arguments):
    result = subprocess.run([PROGRAM, *arguments], cwd=folder, capture_output=True, text=True,
                            timeout=300)
    return result.returncode, result.stdout, result.stderr


def count(folder):
    with sqlite3.connect(os.path.join(folder, "REMINDER.sqlite")) as db:
        return db.execute("select count(*) from reminder").fetchone()[0]


def fixture(name):
    return os.path.join(FIXTURES, name)


with tempfile.TemporaryDirectory() as first, tempfile.TemporaryDirectory() as second:
    for name in ("audio_inline.ics", "rrule.ics", "other_zone.ics", "alarm_repeat.ics"):
        code, out, err = run(first, "--import", fixture(name))
        check(code == 0, "import of %s ended with %d: %s" % (name, code, err))
    check(count(first) == 4, "four reminders after the imports")

    # Refused files leave the reminders as they were, and say why.
    for name, status in (("broken_fold.ics", 3), ("not_calendar.ics", 3), ("not_utf8.ics", 3),
                         ("no_such_file.ics", 5)):
        code, out, err = run(first, "--import", fixture(name))
        check(code == status, "import of %s ended with %d, not %d" % (name, code, status))
        check(err.startswith("vocalert: ") and "Nothing was imported." in err,
              "the refusal of %s says why: %r" % (name, err))
    check(count(first) == 4, "still four reminders after the refusals")
    code, out, err = run(first, "--import")
    check(code == 2, "--import without a file is a usage error")

    exported = os.path.join(first, "out.ics")
    code, out, err = run(first, "--export", exported)
    check(code == 0 and "Exported 4 reminders" in out, "export: %d %r %r" % (code, out, err))

    with open(exported, "rb") as file:
        calendar = icalendar.Calendar.from_ical(file.read())
    zones = [str(zone["TZID"]) for zone in calendar.walk("VTIMEZONE")]
    check(zones == ["Europe/Berlin"], "the file carries the local zone: %r" % zones)
    events = {str(event["SUMMARY"]): event for event in calendar.walk("VEVENT")}
    check(sorted(events) == ["Call New York", "Gym", "Take the pills", "Wake up"],
          "one event a reminder: %r" % sorted(events))
    for summary, event in events.items():
        start = event["DTSTART"]
        check(start.params.get("TZID") == "Europe/Berlin", "%s is in the local zone" % summary)
        alarms = {str(alarm["ACTION"]): alarm for alarm in event.walk("VALARM")}
        check(sorted(alarms) == ["AUDIO", "DISPLAY"], "%s has both alarms" % summary)
        check(str(alarms["DISPLAY"]["DESCRIPTION"]) == summary, "%s's display text" % summary)
        attach = alarms["AUDIO"]["ATTACH"]
        check(attach.params.get("ENCODING") == "BASE64" and
              attach.params.get("VALUE") == "BINARY" and
              attach.params.get("FMTTYPE") == "audio/x-wav", "%s's attachment is inline" % summary)
        sound = base64.b64decode(str(attach))
        check(sound[:4] == b"RIFF" and sound[8:12] == b"WAVE", "%s's sound is a WAV" % summary)
    check(events["Call New York"]["DTSTART"].dt.hour == 15, "New York's 9:00 is 15:00 here")
    check(events["Gym"]["RRULE"]["FREQ"] == ["WEEKLY"] and
          events["Gym"]["RRULE"]["BYDAY"] == ["MO", "TH"], "the weekly rule")
    with open(fixture("tiny_recording.wav"), "rb") as file:
        tiny = file.read()
    pills = base64.b64decode(str(events["Take the pills"].walk("VALARM")[0]["ATTACH"]))
    check(pills == tiny, "the attached recording comes out byte for byte")
    wake = [a for a in events["Wake up"].walk("VALARM") if str(a["ACTION"]) == "AUDIO"][0]
    check(int(wake["REPEAT"]) == 2, "three plays are two repeats")

    # The export imported elsewhere gives the same reminders and recordings.
    code, out, err = run(second, "--import", exported)
    check(code == 0 and "Imported 4 reminders" in out and "4 with the file's sound" in out,
          "import of the export: %d %r %r" % (code, out, err))
    with sqlite3.connect(os.path.join(first, "REMINDER.sqlite")) as a, \
            sqlite3.connect(os.path.join(second, "REMINDER.sqlite")) as b:
        rows = "select * from reminder order by 1"
        check(a.execute(rows).fetchall() == b.execute(rows).fetchall(), "the same records")
        rules = "select * from reminder_recurrence order by 1"
        check(a.execute(rules).fetchall() == b.execute(rules).fetchall(), "the same rules")
    for name in sorted(os.listdir(first)):
        if name.endswith(".WAV"):
            with open(os.path.join(first, name), "rb") as x, \
                    open(os.path.join(second, name), "rb") as y:
                check(x.read() == y.read(), "recording %s the same" % name)

sys.exit(1 if failures else 0)
