#!/usr/bin/env bash
# The test suites under the sanitizers (make test-sanitize calls it): the unit,
# media, print and content generator suites built with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/, the media suite (the one with
# threads) with ThreadSanitizer in build-tsan/. Every report ends its suite
# at once and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

asan_suites=(velmora_tests velmora_media_tests velmora_print_tests velmora_contentgen_tests)
tsan_suites=(velmora_media_tests)

failed=()
run_suites()
{
    local build=$1
    shift
    for suite in "$@"; do
        echo "== $suite ($build)"
        # As ctest runs them: from the tests folder of the build.
        if ! (cd "$build/tests" && "../$suite" --gtest_brief=1); then
            failed+=("$suite ($build)")
        fi
    done
}

cmake --preset asan >/dev/null
cmake --build --preset asan --target "${asan_suites[@]}"
run_suites build-asan "${asan_suites[@]}"

cmake --preset tsan >/dev/null
cmake --build --preset tsan --target "${tsan_suites[@]}"
run_suites build-tsan "${tsan_suites[@]}"

if [ ${#failed[@]} -gt 0 ]; then
    echo "test-sanitize: failed: ${failed[*]}" >&2
    exit 1
fi
echo "test-sanitize: every suite passed"
