#!/usr/bin/env bash
# Installs the Debian packages that building (and, with "test", testing) tav4 needs.
# Quick when everything is there: it only asks dpkg.
set -euo pipefail

packages=(g++ cmake ninja-build qt6-base-dev libgl-dev fonts-liberation)
if [ "${1:-}" = "test" ]; then
    packages+=(locales-all util-linux ngspice desktop-file-utils libxml2-utils clang libclang-rt-14-dev
        clang-format libbenchmark-dev)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
