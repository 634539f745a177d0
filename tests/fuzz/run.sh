#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for the given number of seconds.
# Usage: tests/fuzz/run.sh SECONDS [BUILD_DIR]
# New inputs found go into a scratch copy of the corpus; a crash leaves crash-* in BUILD_DIR.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:?usage: run.sh SECONDS [BUILD_DIR]}
dir=${2:-build-fuzz}
source scripts/deps.sh
install_missing "${BUILD_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DTOVIK_FUZZ=ON -DTOVIK_WERROR=ON \
      -DTOVIK_BUILD_TESTS=OFF -DTOVIK_BUILD_BENCHMARKS=OFF
cmake --build "$dir" -j"$(nproc)" --target fuzz_settings fuzz_notes fuzz_place
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
for name in settings notes place; do
    work="$dir/fuzz-corpus/$name"
    mkdir -p "$work"
    echo "== fuzz_$name for ${seconds}s"
    # The committed seeds stay read-only: new inputs go to the scratch folder listed first.
    (cd "$dir" && tests/fuzz/fuzz_$name -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 "fuzz-corpus/$name" "$OLDPWD/tests/fuzz/corpus/$name") || status=1
done
exit $status
