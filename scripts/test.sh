#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (in parallel) against a
# private database server that the test run starts and stops itself.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
build_dir=${OMNAR_BUILD_DIR:-build}
cd "$build_dir"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
