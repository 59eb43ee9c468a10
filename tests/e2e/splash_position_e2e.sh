#!/usr/bin/env bash
# The built program in a real X session, used as a person would: the splash shows first and
# stays while the pointer is elsewhere; moving onto the picture and off it closes it and the
# frame appears; About opens from the Help menu and closes with Close; the frame moved and
# resized, then closed by Exit, comes back at the same place and size on the next start.
set -euo pipefail
app=$(realpath "$1")
source "$(dirname "$0")/x_session.sh"
start_x_session
splash='Welcome and Thank You for Using Vocalert'
mkdir -p "$e2e_dir/work"
cd "$e2e_dir/work"

fail() { echo "FAILED: $*" >&2; [[ -n ${E2E_SHOT:-} ]] && shot "$E2E_SHOT"; exit 1; }

xdotool mousemove 1270 1010 # the pointer starts far from where the splash appears
"$app" &
pid=$!
e2e_pids+=("$pid")
wait_windows "$splash" 1 || fail "no splash"
# Time passing on purpose: the splash is to stay while the pointer is elsewhere.
sleep 1.5
[[ $( (xdotool search --onlyvisible --name "^$splash\$" || true) | wc -l) -eq 1 ]] || fail "splash closed by itself"
[[ $( (xdotool search --onlyvisible --name '^Vocalert$' || true) | wc -l) -eq 0 ]] || fail "frame shown before the splash closed"
[[ -n ${E2E_SPLASH_SHOT:-} ]] && shot "$E2E_SPLASH_SHOT"
leave_splash
wait_windows Vocalert 1 || fail "frame did not appear after the splash"
[[ $( (xdotool search --onlyvisible --name "^$splash\$" || true) | wc -l) -eq 0 ]] || fail "splash still open"
frame=$(xdotool search --onlyvisible --name '^Vocalert$' | head -n1)

# About from the Help menu (its second item), closed with its Close button.
for _ in 1 2 3 4 5; do
  open_menu h || continue
  xdotool key Down Return
  wait_windows 'About Vocalert' 1 30 2>/dev/null && break
  xdotool key Escape
done
wait_windows 'About Vocalert' 1 || fail "About did not open"
about=$(xdotool search --onlyvisible --name '^About Vocalert$' | head -n1)
[[ -n ${E2E_ABOUT_SHOT:-} ]] && shot "$E2E_ABOUT_SHOT"
client_geometry "$about"
# Close sits at 160,126 (32 x 26) of the 192 x 152 window.
xdotool mousemove $((X + WIDTH * 176 / 192)) $((Y + HEIGHT * 139 / 152)) click 1
for _ in $(seq 50); do
  [[ $( (xdotool search --onlyvisible --name '^About Vocalert$' || true) | wc -l) -eq 0 ]] && break
  sleep 0.1
done
[[ $( (xdotool search --onlyvisible --name '^About Vocalert$' || true) | wc -l) -eq 0 ]] || fail "Close did not close About"

# Move and resize the frame, then Exit.
xdotool windowmove --sync "$frame" 210 160
xdotool windowsize --sync "$frame" 720 470
wait_until frame_placed 720 470 || fail "the frame did not take its size"
client_geometry "$frame"
before=("$X" "$Y" "$WIDTH" "$HEIGHT")
menu_exit "$frame" "$pid"
[[ $exit_status == 0 ]] || fail "Exit did not end the program with status 0 ($exit_status)"
grep -q '^XPosit=' VOXNOTE.INI || fail "no position saved"

# The next start shows the frame where it was left.
xdotool mousemove 1270 1010
"$app" &
pid=$!
e2e_pids+=("$pid")
leave_splash
wait_windows Vocalert 1 || fail "frame did not reappear"
frame=$(xdotool search --onlyvisible --name '^Vocalert$' | head -n1)
# Where it was left, within the two pixels of a dialogue unit.
where_it_was() {
  client_geometry "$frame"
  local now=("$X" "$Y" "$WIDTH" "$HEIGHT") i d
  for i in 0 1 2 3; do
    d=$((before[i] - now[i]))
    ((d >= -2 && d <= 2)) || return 1
  done
}
wait_until -t 10 where_it_was || true
client_geometry "$frame"
after=("$X" "$Y" "$WIDTH" "$HEIGHT")
echo "before: ${before[*]}"
echo "after:  ${after[*]}"
# Positions are kept in dialogue units, about two pixels each: allow that much.
for i in 0 1 2 3; do
  d=$((before[i] - after[i]))
  ((d >= -2 && d <= 2)) || fail "frame came back elsewhere"
done
menu_exit "$frame" "$pid"
[[ $exit_status == 0 ]] || fail "second Exit ($exit_status)"
echo "1 passed, 0 failed"
