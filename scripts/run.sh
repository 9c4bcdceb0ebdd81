#!/usr/bin/env bash
# Installs what is missing, builds, starts the local database server and the main
# program from the programs' folder (through the starter).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Omnar is a desktop program and needs a display (DISPLAY or WAYLAND_DISPLAY is not set)." >&2
  exit 1
fi
bash scripts/install-deps.sh
bash scripts/build.sh
build_dir=${OMNAR_BUILD_DIR:-build}
cd "$build_dir/bin"
exec ./Omnar_start "$@"
