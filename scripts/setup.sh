#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks and builds Zarn into build/.
# With --packages-only PACKAGE... it installs those beside the usual ones and
# builds nothing (scripts/fuzz.sh asks so for clang).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

packages=(cmake make g++ qt6-base-dev qt6-base-dev-tools libicu-dev libgl-dev
          dbus fonts-wine xvfb xauth xdotool locales qt6-translations-l10n
          libhunspell-dev hunspell-ru pkg-config libdbus-1-dev)
build=true
if [ "${1:-}" = --packages-only ]; then
  build=false
  shift
  packages+=("$@")
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "Missing packages: ${missing[*]}. Run this script as root, or install sudo." >&2
      exit 1
    fi
    as_root=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get update -q
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

[ "$build" = true ] || exit 0

# CI's run takes every warning as an error; a user's build only shows them.
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
[ "${CI:-}" = true ] && options+=(-DZARN_WERROR=ON)
cmake -S "$top" -B "$top/build" -G "Unix Makefiles" "${options[@]}" >/dev/null
cmake --build "$top/build" -j"$(nproc)"
