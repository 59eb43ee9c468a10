# shellcheck shell=bash
# Shared by the end-to-end scripts that listen to the test sound server's speaker or feed its
# microphone: the X session of x_session.sh on the server that PULSE_SERVER names, and what
# they measure the sound with. Source it; call start_sound_session first.

# shellcheck source=x_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"

sound_server=${PULSE_SERVER:?PULSE_SERVER names the test sound server}

# start_sound_session: start_x_session, with the program and the pa* tools pointed at the
# test sound server (the session's own XDG_RUNTIME_DIR holds none).
start_sound_session() {
  start_x_session
  export PULSE_SERVER=$sound_server
}

# rms_of FILE: the RMS amplitude (0..1) of the sound in the wave file FILE.
rms_of() { sox "$1" -n stat 2>&1 | awk '/RMS +amplitude/ {print $3}'; }

# client_stream KIND: the sound server has a stream of KIND (source-outputs: a recording,
# sink-inputs: a playback) that a client opened, not one of the test server's own loopbacks.
client_stream() { pactl list short "$1" 2>/dev/null | awk '$3 != "-"' | grep -q .; }

# recording_flows FILE: parecord has written sound into FILE, past its header.
recording_flows() { (($(stat -c %s "$1" 2>/dev/null || echo 0) > 1000)); }

# listen FILE: records what reaches the test sound server's speaker into FILE (16-bit mono
# 11025 Hz) until stop_listening; the script fails (its fail function) when nothing flows.
listen() {
  parecord -d spk.monitor --latency-msec=50 --rate=11025 --channels=1 --format=s16le \
    --file-format=wav "$1" &
  listener=$!
  e2e_pids+=("$listener")
  wait_until recording_flows "$1" || fail "parecord records nothing"
}
stop_listening() { kill -INT "$listener" 2>/dev/null || true; wait "$listener" 2>/dev/null || true; }

# peak_of: the peak amplitude (0..1) of 16-bit mono sound read raw from standard input.
peak_of() {
  sox -t raw -r 11025 -e signed -b 16 -c 1 - -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}'
}
# played_to_its_end FILE: the sound parecord has written into FILE so far (16-bit mono
# 11025 Hz) holds a sound, and its last half second is quiet again.
played_to_its_end() {
  local all last
  all=$(tail -c +45 "$1" | peak_of)
  last=$(tail -c 11026 "$1" | peak_of)
  awk -v a="${all:-0}" -v l="${last:-1}" 'BEGIN { exit !(a > 0.1 && l < 0.01) }'
}

# wait_for_play: waits up to 150 s until reminder 1 of REMINDER.sqlite in the current folder,
# one that is deleted after its play, is gone; sets `played` to the minute (HH:MM) it went,
# or leaves it empty (and fails) when it never did.
wait_for_play() {
  played=
  for _ in $(seq 1500); do
    if [[ $(sqlite3 REMINDER.sqlite "SELECT count(*) FROM reminder WHERE wordid = 1" 2>/dev/null ||
      echo 1) == 0 ]]; then
      played=$(date +%H:%M)
      return 0
    fi
    sleep 0.1
  done
  return 1
}
