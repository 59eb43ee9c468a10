#!/usr/bin/env bash
# Installs what is missing, builds Vocalert and makes its Debian package from that same build
# (CPack, in build/): build/vocalert_<version>_<architecture>.deb, then checks it with lintian,
# which must find no error and no warning.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
cd build
rm -f vocalert_*.deb
cpack -G DEB
deb=$(echo vocalert_*.deb)
lintian --fail-on error,warning --display-info "$deb"
echo "Made build/$deb. Install it with: sudo apt-get install ./build/$deb"
