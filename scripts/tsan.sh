#!/usr/bin/env bash
# Builds the tests of the work that runs side by side (reports, the web export, core/platform)
# with ThreadSanitizer into build-tsan/ and runs them against a private database server, as
# scripts/test.sh does. Any report of ThreadSanitizer fails the test that shows it.
# Only our own code is instrumented; Qt and the other system libraries are used as installed.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${OMNAR_TSAN_BUILD_DIR:-build-tsan}
jobs=${OMNAR_TSAN_JOBS:-$(nproc)}
if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMNAR_TSAN=ON
fi
start=$(date +%s)
cmake --build "$build_dir" --parallel "$jobs" --target tsan_tests
echo "ThreadSanitizer build: $(($(date +%s) - start)) s"
# scripts/tsan.supp holds the reports that come from inside Qt, which is not instrumented.
export TSAN_OPTIONS="suppressions=$PWD/scripts/tsan.supp second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
cd "$build_dir"
start=$(date +%s)
ctest --output-on-failure --parallel "$jobs" --timeout 900
echo "ThreadSanitizer tests: $(($(date +%s) - start)) s"
