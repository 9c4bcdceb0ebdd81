#!/usr/bin/env bash
# Configures (once) and builds everything into build/ with Ninja and ccache. The number of
# parallel jobs is CMAKE_BUILD_PARALLEL_LEVEL when set, else the number of cores.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${OMNAR_BUILD_DIR:-build}
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "CMAKE_BUILD_PARALLEL_LEVEL must be a positive whole number, not '$jobs'." >&2
  exit 1
fi
if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build_dir" --parallel "$jobs"
