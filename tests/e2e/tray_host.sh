# shellcheck shell=bash
# Shared by the end-to-end scripts that need a system tray: a real tray host (trayer, an
# XEmbed tray) in the X session of x_session.sh, and helpers to find the program's icon in
# it and to use the icon's menu. Source it after x_session.sh; call start_tray_host after
# start_x_session.

tray_panel_found() {
  tray_panel=$(xdotool search --classname '^panel$' 2>/dev/null | head -n1)
  [[ -n $tray_panel ]]
}

# start_tray_host: starts trayer at the screen's top right and waits for its panel; sets
# trayer_pid and tray_panel.
start_tray_host() {
  trayer --edge top --align right --widthtype pixel --width 120 --heighttype pixel \
    --height 32 >"$e2e_dir/trayer.log" 2>&1 &
  trayer_pid=$!
  e2e_pids+=("$trayer_pid")
  wait_until tray_panel_found || fail "trayer showed no panel"
}

# The program's icon window, embedded in the tray's panel; prints its id.
tray_icon_window() {
  xwininfo -tree -id "$tray_panel" 2>/dev/null | awk '/"vocalert" "Vocalert"/ {print $1; exit}' | grep .
}

# tray_menu KEY: opens the icon's menu with a right click and chooses the item KEY.
tray_menu() {
  local icon
  icon=$(tray_icon_window) || return 1
  client_geometry "$icon"
  for _ in 1 2 3 4 5; do
    xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 3
    if wait_until -t 5 menu_window; then
      xdotool key --clearmodifiers "$1"
      return 0
    fi
  done
  return 1
}
