#!/usr/bin/env bash
# Runs every libFuzzer target side by side for a bounded time and fails when
# any of them finds a crash, undefined behaviour, a leak, a hang or a run out of
# memory. Usage: scripts/fuzz.sh [seconds per target, default 60]
#
# The targets are built in their own folder with clang (ORLIVEX_FUZZ=ON). Each
# keeps its corpus there between runs, seeded afresh from the test fixtures and
# the examples (the chart target from fuzz/chart-seeds, whose inputs are not
# files of the program); findings land in <build>/fuzz-findings/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
build=${FUZZ_BUILD_DIR:-build-fuzz}
targets=(fuzz_textfile fuzz_number fuzz_parseline fuzz_load fuzz_chart)

scripts/install-packages.sh cmake make clang libclang-rt-14-dev qt6-base-dev fonts-liberation

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DORLIVEX_FUZZ=ON
fi
cmake --build "$build" -j "$(nproc)" --target fuzz_targets

# Whole files seed the targets that read files; the single words of their
# lines seed the number conversion.
seed_corpus() {
    local target=$1 corpus=$2 file
    mkdir -p "$corpus"
    if [ "$target" = fuzz_chart ]; then
        cp fuzz/chart-seeds/* "$corpus/"
        return
    fi
    find tests/fixtures examples -type f -size -64k -print0 | sort -z | while IFS= read -r -d '' file; do
        if [ "$target" = fuzz_number ]; then
            tr -s ' \r\n' '\n' <"$file" | sort -u | head -n 64 | while IFS= read -r word; do
                printf '%s' "$word" >"$corpus/word-$(printf '%s' "$word" | md5sum | cut -c1-16)"
            done
        else
            cp "$file" "$corpus/seed-$(md5sum <"$file" | cut -c1-16)"
        fi
    done
}

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

pids=()
for target in "${targets[@]}"; do
    corpus=$build/fuzz-corpus/$target
    findings=$build/fuzz-findings/$target
    seed_corpus "$target" "$corpus"
    mkdir -p "$findings"
    if [ "$target" = fuzz_chart ]; then dict=fuzz/chart.dict; else dict=fuzz/sweep.dict; fi
    "$build/fuzz/$target" "$corpus" -dict="$dict" -max_total_time="$seconds" \
        -timeout=25 -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$findings/" \
        >"$build/fuzz-$target.log" 2>&1 &
    pids+=($!)
done

status=0
for index in "${!targets[@]}"; do
    target=${targets[$index]}
    if wait "${pids[$index]}"; then result=clean; else result=FINDING; status=1; fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz-$target.log")
    echo "$target: $result, ${runs:-?} executions in ${seconds}s (log: $build/fuzz-$target.log)"
    if [ "$result" = FINDING ]; then
        grep -E 'ERROR|SUMMARY|Test unit written' "$build/fuzz-$target.log" | sed 's/^/    /' || true
    fi
done
exit $status
