#!/usr/bin/env bash
# Installs what is missing, builds, installs the three programs into the user's program
# folder and starts the local database server and the main program from there (through
# the starter). The program folder keeps the parameter file and the updater's settings,
# so a clean rebuild does not lose them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
build_dir=${OMNAR_BUILD_DIR:-build}
program_dir=${OMNAR_PROGRAM_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/Omnar/program}
mkdir -p "$program_dir"
for program in Omnar Omnar_start zirozaz; do
  # Written aside and renamed: a running program keeps its file, nothing is half copied.
  install -m 0755 "$build_dir/bin/$program" "$program_dir/.$program.new"
  mv -f "$program_dir/.$program.new" "$program_dir/$program"
done
echo "Omnar is installed in $program_dir"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Omnar is a desktop program and needs a display (DISPLAY or WAYLAND_DISPLAY is not set)." >&2
  exit 1
fi
cd "$program_dir"
exec ./Omnar_start "$@"
