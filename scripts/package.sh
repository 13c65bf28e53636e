#!/usr/bin/env bash
# Builds the Debian package in one step: dist/selvora_<version>_<arch>.deb.
# Installs what the build needs where it is missing, builds a release without tests into build-package/ and
# lets CPack lay out the package, its library dependencies found by dpkg-shlibdeps.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh package
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DSELVORA_TESTS=OFF -DSELVORA_BENCH=OFF >/dev/null
cmake --build build-package
rm -f dist/selvora_*.deb
(cd build-package && cpack -G DEB >/dev/null)
ls dist/selvora_*.deb
