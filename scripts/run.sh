#!/usr/bin/env bash
# Builds Tovik and starts it. Usage: scripts/run.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
install_missing "${BUILD_PACKAGES[@]}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVIK_BUILD_TESTS=OFF -DTOVIK_BUILD_BENCHMARKS=OFF
cmake --build build -j"$(nproc)" --target tovik
exec build/tovik "$@"
