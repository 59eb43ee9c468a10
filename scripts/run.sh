#!/usr/bin/env bash
# Installs what is missing, builds Vocalert and starts it in its working folder (run/),
# which holds the help text readme.txt, the error sound wrong.wav and, once used, the
# reminder file, the recordings and VOXNOTE.INI.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
mkdir -p run
for f in readme.txt wrong.wav; do
  if [[ -f resources/data/$f && ! -f run/$f ]]; then cp "resources/data/$f" run/; fi
done
cd run
exec ../build/app/vocalert "$@"
