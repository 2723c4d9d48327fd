#!/usr/bin/env bash
# Runs each fuzz target for a while on its corpus (make fuzz calls it).
#
#   scripts/run-fuzz.sh BUILD_DIR SECONDS [TARGET ...]
#
# The seeds under fuzz/corpus/<target>/ are read, never written: what a run
# learns goes to BUILD_DIR/fuzz-corpus/<target>/ and is read again by the next
# run. An input that crashes, leaks, runs out of memory (512 MB) or time (10 s)
# is written to fuzz/findings/<target>/ and the run fails. FUZZ_RUNS=N stops a
# target after N executions if that comes before its time is up.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:?build folder}
seconds=${2:?seconds per target}
shift 2
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(bmp text_file page_layout index atlas wave clip)

# The memory limit is for what the program allocates: ASan's quarantine of
# freed blocks (256 MB by default) is kept small so that it does not count.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=32}

failed=()
summary=()
for target in "${targets[@]}"; do
    binary="$build/fuzz_$target"
    learned="$build/fuzz-corpus/$target"
    findings="fuzz/findings/$target"
    mkdir -p "$learned" "$findings"
    log="$build/fuzz-$target.log"
    echo "== fuzz_$target: $seconds s"
    status=0
    "$binary" -max_total_time="$seconds" ${FUZZ_RUNS:+-runs=$FUZZ_RUNS} -rss_limit_mb=512 -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$findings/" "$learned" "fuzz/corpus/$target" >"$log" 2>&1 || status=$?
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -1 || true)
    line="fuzz_$target: ${executions:-?} executions, ${speed:-?}/s, ${coverage:-cov: ?}"
    if [ $status -ne 0 ]; then
        line="$line, FAILED (status $status; $log, input in $findings/)"
        failed+=("$target")
        grep -A30 -m1 -E '^==[0-9]+==ERROR|^SUMMARY|runtime error|out-of-memory|timeout' "$log" >&2 || tail -30 "$log" >&2
    fi
    echo "$line"
    summary+=("$line")
done

echo "== fuzz summary"
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz: findings in ${failed[*]}" >&2
    exit 1
fi
