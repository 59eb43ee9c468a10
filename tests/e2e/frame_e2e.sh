#!/usr/bin/env bash
# The built program in a real X session: it shows its frame titled "Vocalert", a second copy
# shows a second frame, and Exit ends each process with status 0.
set -euo pipefail
app=$(realpath "$1")
source "$(dirname "$0")/x_session.sh"
start_x_session

mkdir -p "$e2e_dir/one" "$e2e_dir/two"
(cd "$e2e_dir/one" && exec "$app") &
first=$!
e2e_pids+=("$first")
if [[ ${VOCALERT_SPLASH:-1} == 1 ]]; then leave_splash; fi
wait_windows Vocalert 1
(cd "$e2e_dir/two" && exec "$app") &
second=$!
e2e_pids+=("$second")
if [[ ${VOCALERT_SPLASH:-1} == 1 ]]; then leave_splash; fi
wait_windows Vocalert 2
[[ -n ${E2E_SHOT:-} ]] && shot "$E2E_SHOT"

# Exit each copy from its own frame (the newest frame is found last).
frames=($(xdotool search --onlyvisible --name '^Vocalert$'))
statuses=()
for i in 0 1; do
  menu_exit "${frames[i]}" "$(xdotool getwindowpid "${frames[i]}")"
  statuses+=("$exit_status")
done
status1=${statuses[0]}
status2=${statuses[1]}
echo "exit status of the two copies: $status1 $status2"
[[ $status1 == 0 && $status2 == 0 ]]
grep -q '^\[Main\]' "$e2e_dir/one/VOXNOTE.INI"
echo "1 passed, 0 failed"
