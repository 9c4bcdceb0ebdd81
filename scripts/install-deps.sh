#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need.
# As root it runs apt-get itself; otherwise it prints the one line to run.
set -euo pipefail

packages=(
  cmake ninja-build ccache g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n libqt6sql6-mysql libmariadb-dev libgl-dev
  mariadb-server-core mariadb-client-core mariadb-client
  libxlsxwriter-dev libpugixml-dev libcurl4-openssl-dev nlohmann-json3-dev
  libgtest-dev poppler-utils unzip python3 python3-pyftpdlib openssl fonts-dejavu-core
  # The prints ask for Arial; this gives them a face of Arial's widths (Nimbus Sans), so that a
  # page is laid out alike on every machine.
  fonts-urw-base35
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
else
  echo "These packages are missing: ${missing[*]}" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
