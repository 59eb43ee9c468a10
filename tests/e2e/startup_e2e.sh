#!/usr/bin/env bash
# Starting the built program: without a window system it ends with status 1 and one line
# on standard error (never Qt's abort); through the run script in a plain shell (no
# XDG_RUNTIME_DIR) it starts quietly, and Edit > Cut, Copy and Paste with the focus on no
# text control say nothing either.
set -euo pipefail
app=$(realpath "$1")
run_script=$(realpath "$2")
source "$(dirname "$0")/x_session.sh"

fail() { echo "FAILED: $*" >&2; [[ -n ${E2E_SHOT:-} ]] && shot "$E2E_SHOT"; exit 1; }

# no_window_system DESCRIPTION ENV...: the program ends at once, status 1, one line.
no_window_system() {
  local what=$1
  shift
  local status=0
  (cd "$e2e_dir" && env -u QT_QPA_PLATFORM "$@" timeout 20 "$app" >"$e2e_dir/out" 2>"$e2e_dir/err") || status=$?
  echo "$what: status $status, said: $(cat "$e2e_dir/err")"
  [[ $status == 1 ]] || fail "$what: status $status, not 1"
  [[ $(wc -l <"$e2e_dir/err") == 1 ]] || fail "$what: not one line on standard error"
  [[ ! -s $e2e_dir/out ]] || fail "$what: wrote to standard output"
}

# A display number that no server holds.
n=170
while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
no_window_system "DISPLAY=:$n with no server there" DISPLAY=":$n"
no_window_system "no DISPLAY" -u DISPLAY -u WAYLAND_DISPLAY
no_window_system "xcb named, no DISPLAY" -u DISPLAY QT_QPA_PLATFORM=xcb

start_x_session
unset XDG_RUNTIME_DIR # a plain shell: the run script provides it
mkdir -p "$e2e_dir/run"
VOCALERT_NO_BUILD=1 VOCALERT_APP="$app" VOCALERT_RUN_DIR="$e2e_dir/run" TMPDIR="$e2e_dir" \
  "$run_script" 2>"$e2e_dir/run.err" &
pid=$!
e2e_pids+=("$pid")
leave_splash
wait_windows Vocalert 1 || fail "no frame through the run script"
frame=$(xdotool search --onlyvisible --name '^Vocalert$' | head -n1)
# Edit > Cut, Copy, Paste with the focus on the frame itself.
for key in t c p; do
  open_menu e || fail "the Edit menu did not open"
  xdotool key --clearmodifiers "$key"
  wait_until no_menu_window || fail "the Edit menu stays open"
done
menu_exit "$frame" "$pid"
[[ $exit_status == 0 ]] || fail "Exit did not end the program with status 0 ($exit_status)"
if [[ -s $e2e_dir/run.err ]]; then
  cat "$e2e_dir/run.err" >&2
  fail "the program said something on standard error"
fi
echo "1 passed, 0 failed"
