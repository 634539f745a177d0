#!/usr/bin/env bash
# Builds the Debian package: a release build of Tovik alone (no tests, no benchmarks) in
# build-release/, packed by CPack into build-release/tovik_<version>_<arch>.deb.
# Usage: scripts/package.sh [build-dir]
#   build-dir  pack an existing, already built tree instead (CI packs its test build)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
install_missing "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
dir=${1:-}
if [ -z "$dir" ]; then
    dir=build-release
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DTOVIK_BUILD_TESTS=OFF -DTOVIK_BUILD_BENCHMARKS=OFF
    cmake --build "$dir" -j"$(nproc)" --target tovik
fi
rm -f "$dir"/tovik_*.deb
(cd "$dir" && cpack -G DEB)
ls "$dir"/tovik_*.deb
