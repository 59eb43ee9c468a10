#!/usr/bin/env bash
# Installs what is missing, builds Vocalert and starts it in its working folder (run/),
# which holds the help text readme.txt, the error sound wrong.wav and, once used, the
# reminder file, the recordings and VOXNOTE.INI.
#
#   VOCALERT_NO_BUILD=1   start what is built, without installing or building first
#   VOCALERT_APP=path     the program to start (default build/app/vocalert)
#   VOCALERT_RUN_DIR=dir  the working folder (default run/)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
if [[ ${VOCALERT_NO_BUILD:-} != 1 ]]; then
  scripts/setup.sh
  scripts/build.sh
fi
app=$(realpath "${VOCALERT_APP:-build/app/vocalert}")
work=${VOCALERT_RUN_DIR:-$root/run}
mkdir -p "$work"
# The help text is the program's own and follows every change of it; wrong.wav is copied
# only when missing. Everything else in the folder belongs to the user and is left alone.
if [[ -f resources/data/readme.txt ]] && ! cmp -s resources/data/readme.txt "$work/readme.txt"; then
  cp resources/data/readme.txt "$work/readme.txt"
fi
if [[ -f resources/data/wrong.wav && ! -f $work/wrong.wav ]]; then cp resources/data/wrong.wav "$work/"; fi

# Qt keeps its per-session files in XDG_RUNTIME_DIR, which a desktop session provides; a
# plain shell (a console, ssh, a container) does not. Give it a private folder of this
# user's, as the desktop would (owned by the user, mode 0700), so that it starts quietly.
if [[ -z ${XDG_RUNTIME_DIR:-} ]]; then
  runtime_dir=${TMPDIR:-/tmp}/vocalert-runtime-$(id -u)
  mkdir -p -m 700 "$runtime_dir" 2>/dev/null || true
  if [[ ! -d $runtime_dir || -L $runtime_dir || ! -O $runtime_dir ]]; then
    runtime_dir=$(mktemp -d) # the usual name is taken by someone else: a fresh one
  fi
  chmod 700 "$runtime_dir"
  export XDG_RUNTIME_DIR=$runtime_dir
fi

cd "$work"
exec "$app" "$@"
