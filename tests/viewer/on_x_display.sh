#!/usr/bin/env bash
# Runs the viewer's tests on a real X display (Xvfb with openbox) as well as offscreen: a
# list view behaves differently there (it sets its current row when it takes the focus).
set -euo pipefail
tests=$1
shift
# shellcheck source=../e2e/x_session.sh
source "$(dirname "$0")/../e2e/x_session.sh"
start_x_session
unset QT_QPA_PLATFORM
"$tests" "$@"
