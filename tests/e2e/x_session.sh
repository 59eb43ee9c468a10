# Shared by the end-to-end scripts: a private X server with a window manager, and helpers
# to drive the built program in it. Source it; call start_x_session first.
#
# The scripts wait for what they need next (a window, a menu, a line in a file, a row in
# the reminder file) with a deadline, never for a fixed time: a loaded two-core machine may
# take seconds to draw a window. The polls below look every tenth of a second.

e2e_dir=$(mktemp -d)
e2e_pids=()

stop_x_session() {
  for pid in "${e2e_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$e2e_dir"
}
trap stop_x_session EXIT

# How long a wait lasts before the script calls it a failure, in seconds.
e2e_deadline=${E2E_DEADLINE:-30}

# Where the screenshots go: the folder E2E_SHOTS names, to keep them, else the session's.
shots=${E2E_SHOTS:-$e2e_dir}
mkdir -p "$shots"

# fail MESSAGE: ends the script with status 1, after a screenshot (failed.png in shots). A
# script that keeps its screenshot elsewhere defines its own after sourcing this.
fail() { echo "FAILED: $*" >&2; shot "$shots/failed.png"; exit 1; }

# enter_work_folder [DATA_DIR]: makes the program's working folder $e2e_dir/work and sets
# work to it, puts the help text and the error sound of DATA_DIR in it as the run command
# does, and goes into it.
enter_work_folder() {
  work=$e2e_dir/work
  mkdir -p "$work"
  if [[ -n ${1:-} ]]; then
    cp "$1/readme.txt" "$1/wrong.wav" "$work/"
  fi
  cd "$work" || return
}

# wait_until [-t SECONDS] COMMAND...: runs COMMAND (its output dropped) until it succeeds;
# false when SECONDS (e2e_deadline unless told) pass first.
wait_until() {
  local seconds=$e2e_deadline
  if [[ $1 == -t ]]; then
    seconds=$2
    shift 2
  fi
  # In tenths of a second: SECONDS counts whole seconds only.
  local end=$((${EPOCHREALTIME//[.,]/} / 100000 + seconds * 10))
  until "$@" >/dev/null 2>&1; do
    ((${EPOCHREALTIME//[.,]/} / 100000 < end)) || return 1
    sleep 0.1
  done
}

# window_viewable ID: the window is mapped and shows; window_closed ID: it does not.
window_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
window_closed() { ! window_viewable "$1"; }
# window_active ID: the window has the keyboard focus.
window_active() { [[ $(xdotool getactivewindow 2>/dev/null) == "$1" ]]; }

# window_shown NAME: a visible window has the title NAME (an extended regular expression,
# matched whole).
window_shown() { [[ -n $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true) ]]; }
window_not_shown() { ! window_shown "$1"; }

# wait_for_window NAME [SECONDS]: waits until a window titled NAME shows and prints its id;
# false when none shows in time.
wait_for_window() {
  wait_until -t "${2:-$e2e_deadline}" window_shown "$1" || {
    echo "no window titled '$1'" >&2
    return 1
  }
  xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1
}

# wait_for_no_window NAME [SECONDS]: waits until no window titled NAME shows.
wait_for_no_window() { wait_until -t "${2:-$e2e_deadline}" window_not_shown "$1"; }

# window_of NAME: prints the id of a visible window whose title matches NAME (an extended
# regular expression), waiting up to 5 seconds for one; prints nothing when none shows. A
# window closing while it is looked at (the form closes and opens again after Save) is
# passed over.
window_of() {
  local w=
  for _ in $(seq 50); do
    w=$( (xdotool search --onlyvisible --name "$1" 2>/dev/null || true) | head -n1)
    [[ -n $w ]] && break
    sleep 0.1
  done
  echo "$w"
}

# wait_for_file PATH [SECONDS]: waits until PATH exists and is not empty.
wait_for_file() { wait_until -t "${2:-$e2e_deadline}" test -s "$1"; }

start_x_session() {
  exec 3>"$e2e_dir/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$e2e_dir/xvfb.log" 2>&1 &
  e2e_pids+=($!)
  # Xvfb writes its display number once it takes connections.
  wait_for_file "$e2e_dir/display" || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$(head -n1 "$e2e_dir/display")"
  export XDG_RUNTIME_DIR="$e2e_dir/xdg"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  unset QT_QPA_PLATFORM
  openbox >"$e2e_dir/openbox.log" 2>&1 &
  e2e_pids+=($!)
  # A window manager that runs names its check window on the root window.
  wait_until eval 'xprop -root -notype _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    { echo "openbox did not start" >&2; return 1; }
}

# wait_windows NAME COUNT [TENTHS]: waits (15 s unless told) until COUNT visible windows
# have the title NAME.
wait_windows() {
  for _ in $(seq "${3:-150}"); do
    local n
    n=$( (xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true) | wc -l)
    [[ $n -ge $2 ]] && return 0
    sleep 0.1
  done
  echo "expected $2 window(s) titled '$1'" >&2
  return 1
}

# wait_gone PID [TENTHS]: waits (15 s unless told) for the process to end and sets
# exit_status to its exit status ("timeout" when it did not end). Call it directly, not in
# $( ): only this shell can wait for its own children.
wait_gone() {
  exit_status=timeout
  for _ in $(seq "${2:-150}"); do
    if ! kill -0 "$1" 2>/dev/null; then
      exit_status=0
      wait "$1" || exit_status=$?
      return 0
    fi
    sleep 0.1
  done
}

# client_geometry WINDOW: sets X, Y, WIDTH, HEIGHT to the window's client area on the screen.
client_geometry() {
  local info
  info=$(xwininfo -id "$1")
  X=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
  Y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
  WIDTH=$(awk '/^ *Width:/ {print $2}' <<<"$info")
  HEIGHT=$(awk '/^ *Height:/ {print $2}' <<<"$info")
}

# frame_geometry WINDOW: sets FX, FY, FWIDTH, FHEIGHT to the window with the window manager's
# frame around it (its title bar included).
frame_geometry() {
  client_geometry "$1"
  local extents left right top bottom
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
  IFS=, read -r left right top bottom <<<"${extents:-0,0,0,0}"
  FX=$((X - left))
  FY=$((Y - top))
  FWIDTH=$((WIDTH + left + right))
  FHEIGHT=$((HEIGHT + top + bottom))
}

# leave_splash: moves the pointer onto the splash picture and off it again, if a splash
# shows, and waits until it has closed. (The X server hands the program the entry and the
# leave in that order, however late it reads them.)
leave_splash() {
  local w
  w=$(wait_for_window 'Welcome and Thank You for Using Vocalert') || return 0
  client_geometry "$w"
  xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
  xdotool mousemove --sync $((X + WIDTH + 40)) $((Y + HEIGHT + 40))
  wait_for_no_window 'Welcome and Thank You for Using Vocalert' || true
}

# menu_window: prints the id of the program's open menu (an override-redirect window of its
# process more than a line high: a tool tip is one line); false when no menu is open. Needs
# frame (whose process is the program's, also when pid is a script that started it).
menu_window() {
  local w info owner
  owner=$(xdotool getwindowpid "$frame" 2>/dev/null) || owner=$pid
  for w in $(xdotool search --onlyvisible --pid "$owner" 2>/dev/null || true); do
    info=$(xwininfo -id "$w" 2>/dev/null) || continue
    [[ $info == *"Override Redirect State: yes"* ]] || continue
    (($(awk '/^ *Height:/ {print $2}' <<<"$info") > 40)) || continue
    echo "$w"
    return 0
  done
  return 1
}
no_menu_window() { ! menu_window; }

# open_menu KEY [SECONDS]: activates the frame and opens its menu alt+KEY; waits (10 s unless
# told) until the menu shows, false when it does not. Needs frame.
open_menu() {
  xdotool windowactivate --sync "$frame" 2>/dev/null || true
  xdotool key --clearmodifiers "alt+$1"
  wait_until -t "${2:-10}" menu_window
}

# close_menu: closes the open menu with Alt, and waits until no menu shows. (Escape would
# leave the menu bar in keyboard mode, holding the keys meant for the window below, and a
# second Escape would close that window.)
close_menu() {
  xdotool key --clearmodifiers alt
  wait_until no_menu_window
}

# menu_exit WINDOW PID: File > Exit through the keyboard, tried again while the program is
# slow to open its menu, until the process has ended; sets exit_status like wait_gone.
menu_exit() {
  local frame=$1 pid=$2
  for _ in 1 2 3 4 5; do
    if open_menu f; then
      xdotool key --clearmodifiers x
      wait_gone "$pid" 100
      [[ $exit_status == timeout ]] || return 0
    fi
    xdotool key --clearmodifiers Escape
  done
}

# frame_placed WIDTH HEIGHT: the frame's client area has that size.
frame_placed() {
  client_geometry "$frame"
  ((WIDTH == $1 && HEIGHT == $2))
}

# start_program APP: starts the program with the pointer out of the way, passes the splash,
# waits for its frame, puts it at 0,0 in 1100 x 800 and sets pid and frame.
start_program() {
  xdotool mousemove 1270 1010
  "$1" &
  pid=$!
  e2e_pids+=("$pid")
  leave_splash
  frame=$(wait_for_window Vocalert) || fail "no frame"
  xdotool windowmove --sync "$frame" 0 0
  xdotool windowsize --sync "$frame" 1100 800
  wait_until frame_placed 1100 800 || fail "the frame did not take its size"
}

# window_menu_height: the height of the frame's open Window menu, which lists every document
# window at its end (0 when it did not open). Needs pid and frame from start_program.
window_menu_height() {
  local menu h=0
  if open_menu w 3; then
    menu=$(menu_window) && client_geometry "$menu" && h=$HEIGHT
  fi
  close_menu || true
  echo "$h"
}

# window_menu_taller_than HEIGHT: the Window menu is taller than HEIGHT pixels (it lists more
# document windows).
window_menu_taller_than() { (($(window_menu_height) > $1)); }

# open_list: Window > Browse Reminder List, and waits until the Window menu lists one more
# document window (the list window has opened); false when it did not. Needs pid and frame.
open_list() {
  local before
  before=$(window_menu_height)
  open_menu w || return 1
  xdotool key --clearmodifiers Return # its first item, "Browse Reminder List"
  wait_until window_menu_taller_than "$before"
}

# The title of the form for a new reminder, as wait_windows and window_of take it.
insert_form_title='Adding Reminder  \(New\)'

# open_insert_form: Window > Browse Reminder List and the list's Insert, tried again while
# the program is slow to open either, then waits (15 s) for the form for a new reminder;
# false when it did not open. Needs pid and frame.
open_insert_form() {
  for _ in 1 2 3 4 5; do
    open_list || continue
    xdotool key --clearmodifiers alt+i
    wait_windows "$insert_form_title" 1 50 && return 0
  done
  wait_windows "$insert_form_title" 1
}

shot() { import -window root "$1"; }

# A session bus of the test's own, and on it the accessibility bus that programs and screen
# readers meet on (the launcher keeps its address under XDG_RUNTIME_DIR). Returns once the
# accessibility bus answers; fails the test when it does not.
start_accessibility_bus() {
  local bus=$e2e_dir/bus
  cat >"$e2e_dir/session.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  dbus-daemon --config-file="$e2e_dir/session.conf" --fork --print-pid >"$e2e_dir/bus.pid" \
    </dev/null 2>"$e2e_dir/bus.log"
  e2e_pids+=("$(<"$e2e_dir/bus.pid")")
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$bus
  setsid /usr/libexec/at-spi-bus-launcher --launch-immediately </dev/null \
    >"$e2e_dir/at-spi.log" 2>&1 &
  e2e_pids+=($!)
  wait_until accessibility_bus_answers || fail "no accessibility bus; see $e2e_dir/at-spi.log"
}
accessibility_bus_answers() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress >/dev/null 2>&1
}
