#!/usr/bin/env bash
# Saved window places that are out of reach, in a real X session with a window manager: a
# VOXNOTE.INI that puts the frame left of and above the screen, the splash far past its
# corner and About at the limit still shows each window whole on the screen, title bar
# included. The fixed-size windows offer no maximise. A window without a saved place (About
# on a later start) opens centred on the frame.
set -euo pipefail
app=$(realpath "$1")
source "$(dirname "$0")/x_session.sh"
start_x_session
splash='Welcome and Thank You for Using Vocalert'
screen_w=1280
screen_h=1024
mkdir -p "$e2e_dir/work"
cd "$e2e_dir/work"

fail() { echo "FAILED: $*" >&2; [[ -n ${E2E_SHOT:-} ]] && shot "$E2E_SHOT"; exit 1; }

# whole_on_screen WINDOW: the window with its frame lies wholly on the screen.
whole_on_screen() {
  frame_geometry "$1"
  ((FX >= 0 && FY >= 0 && FX + FWIDTH <= screen_w && FY + FHEIGHT <= screen_h))
}

# on_screen NAME WINDOW: the window with its frame lies wholly on the screen, once the
# window manager has placed it.
on_screen() {
  wait_until -t 10 whole_on_screen "$2" || true
  frame_geometry "$2"
  echo "$1: frame at $FX,$FY size ${FWIDTH}x$FHEIGHT"
  ((FX >= 0 && FY >= 0 && FX + FWIDTH <= screen_w && FY + FHEIGHT <= screen_h)) ||
    fail "$1 is not wholly on the screen"
}

# no_maximise NAME WINDOW: neither the window's own hints (Motif functions and decorations)
# nor the window manager's allowed actions offer it. (openbox draws a maximise button in
# every title bar whatever the hints say; it does nothing for these windows.)
no_maximise() {
  local actions hints functions decorations
  actions=$(xprop -id "$2" _NET_WM_ALLOWED_ACTIONS)
  [[ $actions != *MAXIMIZE* ]] || fail "$1 offers to maximise: $actions"
  hints=$(xprop -id "$2" _MOTIF_WM_HINTS | sed -n 's/.*= *//p' | tr -d ' ')
  IFS=, read -r _ functions decorations _ <<<"$hints"
  (((functions & 0x10) == 0 && (decorations & 0x40) == 0)) || fail "$1 asks for maximise: $hints"
}

open_about() {
  for _ in 1 2 3 4 5; do
    open_menu h || continue
    xdotool key Down Return
    wait_windows 'About Vocalert' 1 30 2>/dev/null && return 0
    xdotool key Escape
  done
  fail "About did not open"
}

close_about() {
  local about=$1
  client_geometry "$about"
  xdotool mousemove $((X + WIDTH * 176 / 192)) $((Y + HEIGHT * 139 / 152)) click 1
  for _ in $(seq 50); do
    [[ $( (xdotool search --onlyvisible --name '^About Vocalert$' || true) | wc -l) -eq 0 ]] && return 0
    sleep 0.1
  done
  fail "Close did not close About"
}

printf '[Main]\nMaximize=No\nXPosit=-500\nYPosit=-300\nWidth=429\nHeight=232\n' >VOXNOTE.INI
printf '[LogoScreen]\nMaximize=No\nXPosit=5000\nYPosit=5000\nWidth=271\nHeight=216\n' >>VOXNOTE.INI
printf '[AboutVocalert]\nMaximize=No\nXPosit=-99999\nYPosit=-99999\nWidth=192\nHeight=152\n' >>VOXNOTE.INI

xdotool mousemove 1270 1010
"$app" &
pid=$!
e2e_pids+=("$pid")
wait_windows "$splash" 1 || fail "no splash"
w=$(xdotool search --onlyvisible --name "^$splash\$" | head -n1)
on_screen splash "$w"
no_maximise splash "$w"
leave_splash
wait_windows Vocalert 1 || fail "frame did not appear after the splash"
frame=$(xdotool search --onlyvisible --name '^Vocalert$' | head -n1)
on_screen frame "$frame"
open_about "$frame"
about=$(xdotool search --onlyvisible --name '^About Vocalert$' | head -n1)
on_screen About "$about"
no_maximise About "$about"
[[ -n ${E2E_ABOUT_SHOT:-} ]] && shot "$E2E_ABOUT_SHOT"
close_about "$about"

# Move the frame away from the middle, leave, and forget where About was.
xdotool windowmove --sync "$frame" 120 90
frame_geometry "$frame"
left_at=("$FX" "$FY")
menu_exit "$frame" "$pid"
[[ $exit_status == 0 ]] || fail "Exit did not end the program with status 0 ($exit_status)"
sed -i '/^\[AboutVocalert\]/,$d' VOXNOTE.INI
grep -q '^\[Main\]' VOXNOTE.INI || fail "the frame's place was not saved"

"$app" &
pid=$!
e2e_pids+=("$pid")
leave_splash
wait_windows Vocalert 1 || fail "frame did not reappear"
frame=$(xdotool search --onlyvisible --name '^Vocalert$' | head -n1)
# The frame at the place it was left, which the program gives it from VOXNOTE.INI.
frame_back() {
  frame_geometry "$frame"
  local dx=$((FX - left_at[0])) dy=$((FY - left_at[1]))
  ((dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2))
}
wait_until -t 10 frame_back || true
open_about "$frame"
about=$(xdotool search --onlyvisible --name '^About Vocalert$' | head -n1)
# centred_on_frame: About's centre is within three pixels of the frame's.
centred_on_frame() {
  frame_geometry "$frame"
  frame_centre=($((FX + FWIDTH / 2)) $((FY + FHEIGHT / 2)))
  frame_geometry "$about"
  about_centre=($((FX + FWIDTH / 2)) $((FY + FHEIGHT / 2)))
  local i d
  for i in 0 1; do
    d=$((frame_centre[i] - about_centre[i]))
    ((d >= -3 && d <= 3)) || return 1
  done
}
wait_until -t 10 centred_on_frame || true
frame_geometry "$frame"
frame_centre=($((FX + FWIDTH / 2)) $((FY + FHEIGHT / 2)))
frame_geometry "$about"
about_centre=($((FX + FWIDTH / 2)) $((FY + FHEIGHT / 2)))
echo "frame centre ${frame_centre[*]}, About centre ${about_centre[*]}"
for i in 0 1; do
  d=$((frame_centre[i] - about_centre[i]))
  ((d >= -3 && d <= 3)) || fail "About did not open centred on the frame"
done
close_about "$about"
menu_exit "$frame" "$pid"
[[ $exit_status == 0 ]] || fail "second Exit ($exit_status)"
echo "1 passed, 0 failed"
