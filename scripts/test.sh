#!/usr/bin/env bash
# Installs what is missing, builds Zarn and runs the whole test suite. Every test
# program runs offscreen on a private session bus of its own (see tests/).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
ctest --test-dir "$top/build" --output-on-failure -j"$(nproc)"
