#!/usr/bin/env bash
# Configures and builds Vocalert in build/ (Ninja, RelWithDebInfo, warnings on): the preset
# default of CMakePresets.json. A VOCALERT_WERROR already in build/'s cache (the test command
# sets it) is kept, so switching between the two does not rebuild everything.
#
#   VOCALERT_JOBS=N   at most N compilations at a time (default: one per core)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default --parallel "${VOCALERT_JOBS:-$(nproc)}"
