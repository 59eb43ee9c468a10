#!/usr/bin/env bash
# Installs what is missing, builds Vocalert and starts it in its working folder (run/),
# which holds the help text readme.txt, the error sound wrong.wav and, once used, the
# reminder file, the recordings and VOXNOTE.INI.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
mkdir -p run
# The help text is the program's own and follows every change of it; wrong.wav is copied
# only when missing. Everything else in run/ belongs to the user and is left alone.
if [[ -f resources/data/readme.txt ]] && ! cmp -s resources/data/readme.txt run/readme.txt; then
  cp resources/data/readme.txt run/readme.txt
fi
if [[ -f resources/data/wrong.wav && ! -f run/wrong.wav ]]; then cp resources/data/wrong.wav run/; fi
cd run
exec ../build/app/vocalert "$@"
