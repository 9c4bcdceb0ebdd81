#!/usr/bin/env bash
# The run command without a display: it still installs the programs into the program
# folder, says where, and ends with the display message; files kept in the folder survive.
set -u
here=$(cd "$(dirname "$0")/../.." && pwd)
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
echo "[param]" > "$folder/Omnar_param.ini"
output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM OMNAR_PROGRAM_DIR="$folder" \
  bash "$here/scripts/run.sh" 2>&1)
status=$?
failed=0
check() {
  if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; failed=1; fi
}
check "ends with an error status" '[ "$status" -eq 1 ]'
check "names the program folder" 'grep -qF "Omnar is installed in $folder" <<<"$output"'
check "says a display is needed" 'grep -qF "needs a display" <<<"$output"'
for program in Omnar Omnar_start zirozaz; do
  check "$program installed and executable" '[ -x "$folder/$program" ]'
done
check "no file left aside" '[ -z "$(ls -A "$folder" | grep "^\.")" ]'
check "the parameter file is kept" 'grep -qF "[param]" "$folder/Omnar_param.ini"'
[ "$failed" -eq 0 ] || { echo "$output"; exit 1; }
