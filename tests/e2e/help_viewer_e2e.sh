#!/usr/bin/env bash
# The help viewer as a new user meets it, in a real X session: Help > Vocalert shows the
# help text, Find "record" highlights a line, File > Print Setup ... keeps its offer of
# printing to a PDF file, and Print writes every line of the help text into that file, in
# order. Set E2E_SHOTS to a folder to keep the screenshots and a picture of the first page.
set -euo pipefail
app=$(realpath "$1")
readme=$(realpath "$2")
source "$(dirname "$0")/x_session.sh"
start_x_session

work=$e2e_dir/work
home=$e2e_dir/home
mkdir -p "$work" "$home"
cp "$readme" "$work/readme.txt"
# Print Setup offers "print.pdf" in the home folder: keep it inside this session.
(cd "$work" && HOME=$home exec "$app") &
pid=$!
e2e_pids+=("$pid")
if [[ ${VOCALERT_SPLASH:-1} == 1 ]]; then leave_splash; fi
frame=$(wait_for_window Vocalert)
# Room inside the frame for the whole help window with its buttons.
xdotool windowsize "$frame" 1100 800
wait_until frame_placed 1100 800
no_help=$(window_menu_height)

# Pixels of the list's highlight colour on the screen.
highlighted() {
  shot "$1"
  convert "$1" -fill black +opaque 'rgb(48,140,198)' -fill white -opaque 'rgb(48,140,198)' \
    -format '%[fx:round(mean*w*h)]' info:
}

# Help > Vocalert; the help window takes the focus in its list, whose next stops are Print
# and Find... Tried again while the program is slow to answer its menu.
opened=no
for _ in 1 2 3 4 5; do
  open_menu h || continue
  xdotool key --clearmodifiers Return
  # The help window is a document window: the Window menu lists it once it is open.
  wait_until window_menu_taller_than "$no_help" || continue
  before=$(highlighted "$shots/help-shown.png")
  xdotool key --clearmodifiers Tab Tab space
  if wait_windows 'Searching Text...' 1 50; then opened=yes; break; fi
  xdotool key --clearmodifiers Escape
done
[[ $opened == yes ]]
xdotool type --delay 40 record
xdotool key --clearmodifiers Return
wait_for_no_window 'Searching Text...' || true
found() { (($(highlighted "$shots/help-found.png") - before > 2000)); }
wait_until found || true
after=$(highlighted "$shots/help-found.png")
echo "highlight pixels before Find: $before, after: $after"
# A highlighted row of the list is several thousand pixels.
((after - before > 2000))

# File > Print Setup ... by the mouse (Alt+F in the help window is its Find button), then
# its OK button: Qt's "Print to File (PDF)" with the file it offers. It prints nothing.
xdotool windowactivate --sync "$frame" 2>/dev/null || true
xdotool mousemove --window "$frame" 20 8 click 1
wait_until -t 10 menu_window || true
xdotool key --clearmodifiers p
wait_windows 'Print Setup' 1
shot "$shots/print-setup.png"
xdotool key --clearmodifiers Return
wait_for_no_window 'Print Setup'
[[ ! -e $home/print.pdf ]]

xdotool windowactivate --sync "$frame" 2>/dev/null || true
xdotool key --clearmodifiers alt+p
pdf=$home/print.pdf
for _ in $(seq 150); do
  [[ -s $pdf ]] && pdfinfo "$pdf" >/dev/null 2>&1 && break
  sleep 0.1
done
pdfinfo "$pdf" | grep '^Pages:'
pdftoppm -png -r 60 -f 1 -l 1 "$pdf" "$shots/printed"
# Every line of the help text, in order (blanks between words and empty lines aside).
normalize() { sed -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' -e 's/[[:space:]]\+/ /g' | grep -v '^$'; }
diff <(normalize <"$work/readme.txt") <(pdftotext -layout "$pdf" - | tr '\f' '\n' | normalize)

# Close the help window (its window position is remembered), then the program.
xdotool windowactivate --sync "$frame" 2>/dev/null || true
xdotool key --clearmodifiers alt+c
wait_until eval '! window_menu_taller_than "$no_help"' || true
menu_exit "$frame" "$pid"
echo "exit status: $exit_status"
[[ $exit_status == 0 ]]
grep -q '^\[VocalertHelp\]' "$work/VOXNOTE.INI"
echo "1 passed, 0 failed"
