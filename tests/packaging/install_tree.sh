#!/usr/bin/env bash
# Installs the build into PREFIX, emptied first, the way `cmake --install` does for a user.
set -euo pipefail
build=$1
prefix=$2
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix"
