#!/usr/bin/python3
"""The keyboard-only path through the running program, read as a screen reader reads it.

Every step presses keys (xdotool, as a keyboard would) and then waits until the desktop's
accessibility bus (AT-SPI) shows what a screen reader would announce: the window that
opened, the control that has the focus by its name, the row that was found. The program is
started by the calling script; this one ends it by File > Exit.

Usage: keyboard_path.py SHOTS_DIR SPEECH_WAV PRINT_PDF
The calling script checks the reminder file that the path leaves behind.
"""

import datetime
import os
import select
import subprocess
import sys
import time

import pyatspi

SHOTS, SPEECH, PRINT_PDF = sys.argv[1], sys.argv[2], sys.argv[3]
DEADLINE = 30  # seconds for anything that should happen at once, on a busy machine

# What the path types, and the calling script looks for in the file.
FIRST = "Water the plants"
SECOND = "Call the dentist"
DATE = datetime.date.today() + datetime.timedelta(days=3)
DATE_TYPED = DATE.strftime("%m/%d/%y")
TIME_TYPED = "9:30AM"


class Failure(Exception):
    pass


def step(text):
    print("--", text, flush=True)


def shot(name):
    subprocess.run(["import", "-window", "root", os.path.join(SHOTS, name + ".png")], check=False)


def keys(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", "80", *names], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--clearmodifiers", "--delay", "60", text], check=True)


def wait_for(what, probe, deadline=DEADLINE):
    """Polls `probe` until it gives something true; fails with `what` at the deadline."""
    end = time.monotonic() + deadline
    last_error = None
    while time.monotonic() < end:
        try:
            found = probe()
            if found:
                return found
        except Exception as error:  # an object went away while it was read: look again
            last_error = error
        time.sleep(0.1)
    raise Failure(f"timed out waiting for {what}" + (f" ({last_error})" if last_error else ""))


def states(node):
    return node.getState()


def children(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield child


LISTS = ("table", "tree table", "tree", "list")


def walk(node, depth=0):
    """Every object under `node`; the cells of lists are not walked (a list of help lines
    has hundreds)."""
    yield node
    if depth > 30 or node.getRoleName() in LISTS:
        return
    for child in children(node):
        yield from walk(child, depth + 1)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        if app.name == "Vocalert":
            return app
    return None


def windows():
    app = application()
    return list(children(app)) if app else []


def window(name):
    for w in windows():
        if w.name == name and states(w).contains(pyatspi.STATE_SHOWING):
            return w
    # Document windows sit inside the frame's workspace.
    for w in windows():
        for node in walk(w):
            if node.name == name and node.getRoleName() in ("frame", "dialog", "filler"):
                if states(node).contains(pyatspi.STATE_SHOWING):
                    return node
    return None


def wait_window(name):
    found = wait_for(f"the window '{name}'", lambda: window(name))
    if found.getRoleName() != "frame" or name == "Vocalert":
        # A window of its own. The window manager here may leave the keyboard with the
        # window that was active (it holds back windows that it thinks took the focus
        # unasked): the user would switch to it with the window manager's keys, which
        # this does in their place. Nothing is clicked.
        subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^" + name.replace("(", "\\(").replace(")", "\\)") + "$",
                        "windowactivate", "--sync"], check=False, stderr=subprocess.DEVNULL)
    return found


def is_dialog(node):
    """A window of its own is announced as a dialog, not as a filler."""
    if node.getRoleName() != "dialog":
        raise Failure(f"the window '{node.name}' reads as a {node.getRoleName()}, not a dialog")
    return node


def wait_no_window(name):
    wait_for(f"the window '{name}' to close", lambda: window(name) is None)


def focused():
    """The object that has the keyboard focus, as a screen reader is told: the innermost
    focused object of the active window (a window and the box round a list say they are
    focused too when something inside them is; a tab bar says so of its current tab)."""
    tops = windows()
    active = [w for w in tops if states(w).contains(pyatspi.STATE_ACTIVE)]
    found = None
    for w in active or tops:
        for node in walk(w):
            if states(node).contains(pyatspi.STATE_FOCUSED) and node.getRoleName() != "page tab":
                found = node
        if found is not None:
            return found
    return None


def focus_is(name, role=None):
    node = focused()
    if node is not None and node.name == name and (role is None or node.getRoleName() == role):
        return node
    return None


def wait_focus(name, role=None):
    def probe():
        return focus_is(name, role)

    try:
        return wait_for(f"the focus on '{name}'", probe)
    except Failure:
        node = focused()
        now = f"'{node.name}' ({node.getRoleName()})" if node is not None else "nothing"
        raise Failure(f"the focus is on {now}, not on '{name}'")


def tab_to(name, back=False, presses=25):
    """Tab (or Shift+Tab) on until the focus is on the control of that name, as a screen
    reader user goes through a window, hearing each control."""
    for _ in range(presses):
        if focus_is(name):
            return focus_is(name)
        keys("shift+Tab" if back else "Tab")
        time.sleep(0.25)
    return wait_focus(name)


def control(in_window, name, role):
    for node in walk(in_window):
        if node.name == name and node.getRoleName() == role:
            return node
    raise Failure(f"no {role} named '{name}' in '{in_window.name}'")


def text_of(node):
    try:
        t = node.queryText()
        return t.getText(0, t.characterCount)
    except NotImplementedError:
        return node.name


def selected_row_cells(table_node):
    """The cells of the highlighted row, as the list reads them."""
    table = table_node.queryTable()
    rows = table.getSelectedRows()
    if not rows:
        return None
    row = rows[0]
    return [table.getAccessibleAt(row, c).name for c in range(table.nColumns)]


def list_row_is(table_node, first_cell):
    cells = selected_row_cells(table_node)
    return cells if cells and cells[0] == first_cell else None


def form_controls_read_by_name(form):
    """The form's controls as a screen reader finds them: by their names and roles, with
    the status messages as their descriptions."""
    expected = [
        ("Reminder", "text", "Reminder to play"),
        ("Date to play reminder", "spin button", "Enter date to play reminder."),
        ("Time of next reminder", "spin button", "Enter time of reminder."),
        ("Repeat reminder", "spin button", "Number of times to repeat this reminder."),
        ("Recording Time", "spin button", None),
        ("Delete reminder after playing", "check box", "Delete after playing all repeats"),
        ("Reset", "push button", None),
        ("Recurrence...", "push button", "Recurrence of this reminder"),
        ("Help", "push button", None),
        ("Record", "push button", "Record/Stop Button"),
        ("Play", "push button", "Play Reminder Button"),
        ("Save", "push button", "Save Reminder Button."),
        ("Cancel", "push button", "Cancel Reminder Button"),
    ]
    for name, role, description in expected:
        node = control(form, name, role)
        if description is not None and node.description != description:
            raise Failure(f"'{name}' is described as '{node.description}'")
        if not states(node).contains(pyatspi.STATE_FOCUSABLE):
            raise Failure(f"'{name}' cannot take the focus")
    # Every prompt is the label of its control.
    date = control(form, "Date to play reminder", "spin button")
    labels = [
        target.name
        for relation in date.getRelationSet()
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
        for target in (relation.getTarget(i) for i in range(relation.getNTargets()))
    ]
    if "Date to play reminder" not in labels:
        raise Failure(f"the date spin is labelled by {labels}")
    # A date and a time are read by their text, never as a number (an empty one read "0.0").
    for name in ("Date to play reminder", "Time of next reminder"):
        try:
            value = control(form, name, "spin button").queryValue().currentValue
        except NotImplementedError:
            continue
        raise Failure(f"'{name}' reads as the number {value}")


LISTENER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "announcements.py")


def refused_time_is_spoken(typed, message):
    """Types a time that does not fit and leaves it by Tab: the focus comes back to it and
    the message is announced on the bus as a screen reader is told of it. The listener may
    start to hear a moment after it says so (the program learns of it over the bus): the
    refusal is made again until it is heard."""
    listener = subprocess.Popen(["/usr/bin/python3", LISTENER], stdout=subprocess.PIPE, text=True)
    try:
        if listener.stdout.readline().strip() != "listening":
            raise Failure("the announcement listener did not start")
        heard = []
        for _ in range(5):
            replace_text(typed)
            keys("Tab")
            wait_focus("Time of next reminder")
            end = time.monotonic() + 6
            while time.monotonic() < end and message not in heard:
                ready, _, _ = select.select([listener.stdout], [], [], 0.2)
                if ready:
                    heard.append(listener.stdout.readline().strip())
            if message in heard:
                print("   spoken:", message)
                return
        raise Failure(f"the refusal '{message}' was not announced (heard {heard})")
    finally:
        listener.terminate()
        listener.wait()


def replace_text(text):
    keys("ctrl+a")
    type_text(text)


def insert(text, date=None, repeats=None, record=False):
    step(f"Insert: the form for '{text}'")
    keys("Insert")
    wait_window("Adding Reminder  (New)")
    wait_focus("Reminder", "text")
    type_text(text)
    # Tab goes on from the text as the form reads: to the date.
    keys("Tab")
    wait_focus("Date to play reminder")
    if date is not None:
        replace_text(date)
        keys("Tab")
        wait_focus("Time of next reminder")
        refused_time_is_spoken("99:99", "Type a time as 5:30PM")
        replace_text(TIME_TYPED)
        tab_to("Repeat reminder")  # past Reset, the clock that sets the date and time
        replace_text(repeats)
        shot("form-typed")
        tab_to("Record")
    if record:
        step("Record, speak, Stop")
        keys("space")
        wait_focus("Stop", "push button")  # the button reads Stop while it records
        shot("form-recording")
        subprocess.run(["paplay", "-d", "micfeed", "--latency-msec=50", SPEECH], check=True)
        keys("space")
        # Stopped, the form takes the focus on to Save.
        wait_focus("Save", "push button")
    step("Save")
    keys("alt+s")


def cancel_form(title):
    # The focus opens in the text; one Shift+Tab round the window reaches Cancel.
    wait_focus("Reminder", "text")
    tab_to("Cancel", back=True)
    keys("space")
    wait_no_window(title)


def main():
    step("the frame")
    wait_for("the program on the accessibility bus", application)
    wait_window("Vocalert")

    step("File > Print Setup ...: printing goes to a PDF file")
    keys("alt+f")
    time.sleep(0.5)
    keys("p")
    wait_for("the printer set-up", lambda: any(w.name == "Print Setup" for w in windows()))
    time.sleep(0.5)
    keys("Return")
    wait_for("the printer set-up to close", lambda: not any(w.name == "Print Setup" for w in windows()))

    step("Window > Browse Reminder List")
    keys("alt+w")
    time.sleep(0.5)
    keys("Return")
    wait_window("Browse Reminders")
    wait_focus("Reminder List")
    shot("list-empty")

    insert(FIRST, date=DATE_TYPED, repeats="2", record=True)
    # A completed insert opens the form again for the next reminder.
    again = is_dialog(wait_window("Adding Reminder  (New)"))
    wait_focus("Reminder", "text")
    form_controls_read_by_name(again)
    shot("form")
    type_text(SECOND)
    keys("Tab")
    wait_focus("Date to play reminder")
    keys("alt+s")
    # Saved without a time, it would never play: the form asks, and the answer is Keep.
    wait_window("No Time")
    wait_focus("Go Back", "push button")  # the default: Enter goes back to the form
    keys("alt+k")
    wait_no_window("No Time")
    time.sleep(0.5)
    wait_window("Adding Reminder  (New)")
    cancel_form("Adding Reminder  (New)")

    step("the list: find a reminder by typing")
    reminders = wait_focus("Reminder List")
    keys("w")
    cells = wait_for("the row of the first reminder", lambda: list_row_is(reminders, "Reminder: " + FIRST))
    print("   row read:", ", ".join(cells))
    if not cells[1].startswith("Date: ") or "Time: " not in cells[2]:
        raise Failure(f"the row is not read with its headings: {cells}")
    shot("list-found")

    step("Change: the date and time are as typed; the repeats are changed")
    keys("Return")
    changing = wait_window(f"Changing Reminder  ({FIRST})")
    date = control(changing, "Date to play reminder", "spin button")
    if text_of(date) != DATE_TYPED:
        raise Failure(f"the date reads '{text_of(date)}', typed {DATE_TYPED}")
    clock = control(changing, "Time of next reminder", "spin button")
    if text_of(clock).replace(" ", "") != TIME_TYPED:
        raise Failure(f"the time reads '{text_of(clock)}', typed {TIME_TYPED}")
    tab_to("Repeat reminder")
    replace_text("3")
    keys("alt+s")
    wait_no_window(f"Changing Reminder  ({FIRST})")

    step("Delete the second reminder")
    reminders = wait_focus("Reminder List")
    keys("c")
    wait_for("the row of the second reminder", lambda: list_row_is(reminders, "Reminder: " + SECOND))
    keys("Delete")
    deleting = wait_window(f"Deleting Reminder  ({SECOND})")
    control(deleting, "Delete", "push button")  # Save reads Delete here
    shot("form-delete")
    keys("alt+d")
    wait_no_window(f"Deleting Reminder  ({SECOND})")
    reminders = wait_focus("Reminder List")
    wait_for("the first reminder highlighted", lambda: list_row_is(reminders, "Reminder: " + FIRST))

    step("Help: the help viewer, Find and Print")
    # Alt+H is also the frame's Help menu: Tab reaches the list's Help button.
    tab_to("Help")
    keys("space")
    wait_window("Vocalert Help Box")
    wait_focus("Help Text")
    shot("viewer")
    # Alt+F is also the frame's File menu: Tab reaches Find... as a screen reader user would.
    tab_to("Find...")
    keys("space")
    is_dialog(wait_window("Searching Text..."))
    wait_focus("Find What:", "text")
    shot("find")
    type_text("record")
    keys("Return")
    wait_no_window("Searching Text...")
    viewer = wait_window("Vocalert Help Box")
    lines = control(viewer, "Help Text", "tree")
    found = wait_for("a line holding the search text",
                     lambda: (lambda c: c if c and "record" in c[0].lower() else None)(
                         selected_row_cells(lines)))
    print("   found:", found[0])

    keys("alt+p")
    wait_for("the printed help text", lambda: os.path.exists(PRINT_PDF) and os.path.getsize(PRINT_PDF) > 1000)
    keys("alt+c")
    wait_no_window("Vocalert Help Box")
    wait_focus("Help", "push button")  # back on the button that called the viewer

    step("File > Exit")
    shot("list-last")
    keys("alt+f")
    time.sleep(0.5)
    keys("x")
    wait_for("the program to end", lambda: application() is None)
    print("keyboard path done", flush=True)


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        shot("failed")
        print("FAILED:", failure, file=sys.stderr, flush=True)
        sys.exit(1)
