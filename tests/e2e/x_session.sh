# Shared by the end-to-end scripts: a private X server with a window manager, and helpers
# to drive the built program in it. Source it; call start_x_session first.

e2e_dir=$(mktemp -d)
e2e_pids=()

stop_x_session() {
  for pid in "${e2e_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$e2e_dir"
}
trap stop_x_session EXIT

start_x_session() {
  exec 3>"$e2e_dir/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$e2e_dir/xvfb.log" 2>&1 &
  e2e_pids+=($!)
  for _ in $(seq 100); do [[ -s $e2e_dir/display ]] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$e2e_dir/display")"
  export XDG_RUNTIME_DIR="$e2e_dir/xdg"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  unset QT_QPA_PLATFORM
  openbox >"$e2e_dir/openbox.log" 2>&1 &
  e2e_pids+=($!)
  sleep 0.5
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

# leave_splash: moves the pointer onto the splash picture and off it again, if a splash shows.
leave_splash() {
  local w
  w=$(xdotool search --sync --onlyvisible --name '^Welcome and Thank You for Using Vocalert$' | head -n1)
  client_geometry "$w"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
  sleep 0.3
  xdotool mousemove $((X + WIDTH + 40)) $((Y + HEIGHT + 40))
}

# menu_exit WINDOW PID: File > Exit through the keyboard, tried again while the program is
# slow to open its menu, until the process has ended; sets exit_status like wait_gone.
menu_exit() {
  for _ in 1 2 3 4 5; do
    xdotool windowactivate --sync "$1" 2>/dev/null || true
    xdotool key --clearmodifiers alt+f
    sleep 0.5
    xdotool key --clearmodifiers x
    wait_gone "$2" 30
    [[ $exit_status == timeout ]] || return 0
    xdotool key --clearmodifiers Escape
  done
}

# start_program APP: starts the program with the pointer out of the way, passes the splash,
# waits for its frame, puts it at 0,0 in 1100 x 800 and sets pid and frame.
start_program() {
  xdotool mousemove 1270 1010
  "$1" &
  pid=$!
  e2e_pids+=("$pid")
  leave_splash
  wait_windows Vocalert 1 || fail "no frame"
  frame=$(xdotool search --onlyvisible --name '^Vocalert$' | head -n1)
  xdotool windowmove --sync "$frame" 0 0
  xdotool windowsize --sync "$frame" 1100 800
  sleep 0.5
}

# window_menu_height: the height of the frame's open Window menu, which lists every document
# window at its end (0 when it did not open). Needs pid and frame from start_program.
window_menu_height() {
  xdotool windowactivate --sync "$frame" 2>/dev/null || true
  xdotool key --clearmodifiers alt+w
  local menu="" h=""
  for _ in $(seq 30); do
    # The menu is the frame's only other visible top-level window.
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true); do
      [[ $w == "$frame" ]] && continue
      client_geometry "$w"
      ((HEIGHT > 40 && WIDTH < 600)) && { menu=$w; h=$HEIGHT; break; }
    done
    [[ -n $menu ]] && break
    sleep 0.1
  done
  xdotool key --clearmodifiers Escape
  sleep 0.3
  echo "${h:-0}"
}

shot() { import -window root "$1"; }
