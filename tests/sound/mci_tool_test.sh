#!/usr/bin/env bash
# vocalert-mci as a user runs it, with a small command file, against the test sound
# server: it records from the microphone (fed with a known tone), refuses bad commands
# with their numbers, plays to the speaker, and exits only after its sound has finished.
set -euo pipefail

tool=$1
work=$(mktemp -d)
capture=
feed=
cleanup() {
    [[ -n $capture ]] && kill "$capture" 2>/dev/null || true
    [[ -n $feed ]] && kill "$feed" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
cd "$work"

fail() {
    echo "FAIL: $*" >&2
    echo "--- output:" >&2
    cat output.txt >&2 || true
    exit 1
}

# The speaker gets 2000 Hz, a pitch no other sound test uses. The microphone gets a soft
# 400 Hz (RMS 0.07), soft so that a recording test running at the same time still finds
# its own sound in the shared microphone.
sox -n -r 11025 -c 1 -b 16 speaker.wav synth 1.5 sine 2000 gain -8
sox -n -r 11025 -c 1 -b 16 fed.wav synth 4 sine 400 gain -20

parec -d spk.monitor --format=s16le --rate=11025 --channels=1 --latency-msec=50 >heard.raw &
capture=$!
paplay -d micfeed --latency-msec=50 fed.wav &
feed=$!

cat >commands.txt <<'COMMANDS'
# the microphone: one second, ended by the limit
open new type waveaudio alias check buffer 6
set check time format ms bitspersample 8 channels 1 samplespersec 11025
record check to  1000
sleep 1400
status check mode
stop check
save check recorded.wav
close check

# what a wrong command or file gives
play nothere.wav
play ../speaker.wav
jump check
# the speaker
play speaker.wav
COMMANDS

started=$(date +%s%N)
status=0
timeout 30 "$tool" <commands.txt >output.txt || status=$?
elapsed_ms=$((($(date +%s%N) - started) / 1000000))

((status == 1)) || fail "exit status $status, expected 1 (some commands failed)"

# One line per command: the result, a tab, the reply (an error's description).
expected_numbers=$'0\n0\n0\n0\n0\n0\n0\n275\n304\n261\n0'
[[ $(cut -f1 output.txt) == "$expected_numbers" ]] || fail "result numbers differ"
[[ $(sed -n 4p output.txt) == $'0\tstopped' ]] || fail "the recording did not stop at its limit"
[[ $(sed -n 1p output.txt) =~ ^0$'\t'[0-9]+$ ]] || fail "open answers no device number"
while IFS=$'\t' read -r number reply; do
    if [[ $number != 0 && -z $reply ]]; then
        fail "error $number has no description"
    fi
done <output.txt

# It waited for the 1.5 s sound that started after 1.4 s of sleep.
((elapsed_ms >= 2800)) || fail "exited after $elapsed_ms ms, before its sound had finished"

# The recording: 8-bit mono 11025 Hz, exactly the one second of the limit, not silent.
[[ $(soxi -c recorded.wav) == 1 ]] || fail "recording is not mono"
[[ $(soxi -r recorded.wav) == 11025 ]] || fail "recording rate is $(soxi -r recorded.wav)"
[[ $(soxi -b recorded.wav) == 8 ]] || fail "recording is not 8-bit"
[[ $(soxi -s recorded.wav) == 11025 ]] || fail "recording holds $(soxi -s recorded.wav) samples"
# RMS amplitude within the band $1 (Hz, "low-high") of the sound that sox reads from $2...
band_rms() {
    local band=$1
    shift
    sox "$@" -n sinc "$band" stat 2>&1 | awk '/RMS +amplitude/ {print $3}'
}
awk -v r="$(band_rms 350-450 recorded.wav)" 'BEGIN { exit !(r > 0.04) }' ||
    fail "the recording does not hold the 400 Hz fed to the microphone"

# The speaker heard the 2000 Hz sound.
sleep 0.2
kill "$capture"
wait "$capture" 2>/dev/null || true
capture=
awk -v r="$(band_rms 1900-2100 -t raw -r 11025 -e signed -b 16 -c 1 heard.raw)" \
    'BEGIN { exit !(r > 0.02) }' || fail "the sound did not reach the speaker"

echo "vocalert-mci: all checks passed (${elapsed_ms} ms)"
