#!/usr/bin/env bash
# Starts or stops a private session bus with the tests' notification service on it:
#
#   notification-bus.sh start DIR SERVICE   # SERVICE: the notification_test_service program
#   notification-bus.sh stop DIR
#
# The bus listens at unix:path=DIR/bus; the service writes what it gets to
# DIR/notifications.log.
set -euo pipefail

usage() {
    echo "usage: $0 start DIR SERVICE | stop DIR" >&2
    exit 2
}

(($# >= 2)) || usage
action=$1
dir=$(mkdir -p "$2" && cd "$2" && pwd)
address=unix:path=$dir/bus

# Whether a process still runs (a zombie waiting for its reaper has ended).
running() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
    [[ $state != Z* ]]
}

stop_pid() {
    local file=$1 pid
    [[ -s $file ]] || return 0
    pid=$(<"$file")
    rm -f "$file"
    running "$pid" || return 0
    kill -TERM "$pid"
    for _ in $(seq 50); do
        running "$pid" || return 0
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
}

stop_all() {
    stop_pid "$dir/service.pid"
    stop_pid "$dir/bus.pid"
}

start_all() {
    (($# == 1)) || usage
    local service=$1
    # Whatever an interrupted run left behind goes first.
    stop_all
    rm -f "$dir/bus" "$dir/notifications.log"
    cat >"$dir/session.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>$address</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
    dbus-daemon --config-file="$dir/session.conf" --fork --print-pid >"$dir/bus.pid" \
        </dev/null 2>"$dir/bus.log"
    DBUS_SESSION_BUS_ADDRESS=$address setsid "$service" "$dir/notifications.log" \
        </dev/null >"$dir/service.log" 2>&1 &
    echo $! >"$dir/service.pid"
    for _ in $(seq 100); do
        if dbus-send --bus="$address" --print-reply --dest=org.freedesktop.DBus \
            /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner \
            string:org.freedesktop.Notifications 2>/dev/null | grep -q "boolean true"; then
            echo "DBUS_SESSION_BUS_ADDRESS=$address"
            return 0
        fi
        sleep 0.05
    done
    echo "$0: the notification service did not come up; see $dir/service.log" >&2
    stop_all
    return 1
}

case $action in
start) start_all "${@:3}" ;;
stop) stop_all ;;
*) usage ;;
esac
