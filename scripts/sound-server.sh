#!/usr/bin/env bash
# Starts or stops a private PulseAudio server in a folder of its own, for the sound tests
# and for trying the sound layer without a desktop:
#
#   scripts/sound-server.sh start DIR   # prints the two variables a client needs
#   scripts/sound-server.sh stop DIR
#
# The server has no sound card. It offers:
#   spk      null sink, the default output; "spk.monitor" (and "loop") carry what was played
#   micfeed  null sink at 11025 Hz mono: play a known file into it (paplay -d micfeed)
#   mic      the default input, micfeed's monitor remapped into an ordinary source
#            (Qt lists no monitor sources, so a microphone has to look like one)
# Every client needs XDG_RUNTIME_DIR=DIR/run and PULSE_SERVER=unix:DIR/run/native.
set -euo pipefail

usage() {
    echo "usage: $0 start|stop DIR" >&2
    exit 2
}

(($# == 2)) || usage
action=$1
dir=$(mkdir -p "$2" && cd "$2" && pwd)
run=$dir/run
pidfile=$run/pulse/pid
socket=$run/native

export XDG_RUNTIME_DIR=$run HOME=$dir/home
export PULSE_SERVER=unix:$socket

server_pid() {
    [[ -s $pidfile ]] || return 1
    local pid
    pid=$(<"$pidfile")
    kill -0 "$pid" 2>/dev/null || return 1
    echo "$pid"
}

stop_server() {
    local pid
    pid=$(server_pid) || return 0
    kill -TERM "$pid"
    # It exits in about half a second; give it five before insisting.
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
}

start_server() {
    # A server left over from an interrupted run would hold the socket.
    stop_server
    mkdir -p "$run" "$dir/home"
    chmod 700 "$run"
    rm -f "$socket" "$run/pulse.log"
    # Idle null sinks run in blocks of about 2 s and stall a new stream for that long; a
    # permanent 20 ms stream of silence into each keeps them running in real time.
    cat >"$dir/test.pa" <<PA
load-module module-native-protocol-unix socket=$socket auth-anonymous=1
load-module module-null-sink sink_name=spk rate=44100 channels=2
load-module module-null-sink sink_name=micfeed rate=11025 channels=1
load-module module-remap-source source_name=mic master=micfeed.monitor
load-module module-remap-source source_name=loop master=spk.monitor
load-module module-null-source source_name=silence rate=11025 channels=1 max_latency_msec=20
load-module module-loopback source=silence sink=spk latency_msec=20 source_dont_move=true sink_dont_move=true
load-module module-loopback source=silence sink=micfeed latency_msec=20 source_dont_move=true sink_dont_move=true
set-default-sink spk
set-default-source mic
PA
    pulseaudio -n -F "$dir/test.pa" -D --exit-idle-time=-1 --realtime=no --high-priority=no \
        --log-target="file:$run/pulse.log"
    local answered=no
    for _ in $(seq 100); do
        if pactl info >/dev/null 2>&1; then
            answered=yes
            break
        fi
        sleep 0.05
    done
    if [[ $answered == no ]]; then
        echo "$0: the sound server in $dir did not answer; see $run/pulse.log" >&2
        stop_server
        return 1
    fi
    # For the first two seconds or so the null sinks still run in blocks and a new stream
    # waits that long for its first data. Ready means: a 0.3 s recording of the microphone
    # and of the speaker's monitor each brings well over half of its bytes (0.3 s of 16-bit
    # mono at 11025 Hz is 6615 bytes).
    for _ in $(seq 30); do
        if (($(probe mic) > 4000 && $(probe spk.monitor) > 4000)); then
            echo "XDG_RUNTIME_DIR=$run"
            echo "PULSE_SERVER=$PULSE_SERVER"
            return 0
        fi
    done
    echo "$0: the sound server in $dir did not start streaming; see $run/pulse.log" >&2
    stop_server
    return 1
}

# Bytes that a 0.3-second recording of source $1 brings.
probe() {
    { timeout 0.3 parec -d "$1" --format=s16le --rate=11025 --channels=1 --latency-msec=20 || true; } | wc -c
}

case $action in
start) start_server ;;
stop) stop_server ;;
*) usage ;;
esac
