#!/usr/bin/env bash
# Builds Tovik with its tests and runs every test.
# Usage: scripts/test.sh [--werror] [--sanitize]
#   --werror    treat compiler warnings as errors
#   --sanitize  build and test with AddressSanitizer and UndefinedBehaviorSanitizer
set -euo pipefail
cd "$(dirname "$0")/.."
werror=OFF sanitize=OFF dir=build
for arg in "$@"; do
    case "$arg" in
        --werror) werror=ON ;;
        --sanitize) sanitize=ON dir=build-sanitize ;;
        *) echo "unknown option: $arg" >&2; exit 2 ;;
    esac
done
source scripts/deps.sh
install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVIK_WERROR="$werror" -DTOVIK_SANITIZE="$sanitize" \
      -DTOVIK_BUILD_TESTS=ON -DTOVIK_BUILD_BENCHMARKS=ON -DTOVIK_TEST_HOOKS=ON
cmake --build "$dir" -j"$(nproc)"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
if [ "$sanitize" = ON ]; then export TOVIK_MAP_TIMEOUT=${TOVIK_MAP_TIMEOUT:-10}; fi
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
