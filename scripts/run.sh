#!/usr/bin/env bash
# Builds Zarn, starts the stand-in CAD host on a copy of the sample drawing and
# starts Zarn against it. The edited drawing stays in build/run/drawing.json.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"

if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  exec dbus-run-session -- "$0" "$@"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: starting a virtual one (Xvfb :99)."
  Xvfb :99 -screen 0 1280x1024x24 >/dev/null 2>&1 &
  export DISPLAY=:99
  sleep 1
fi

bin="$top/build/bin"
mkdir -p "$top/build/run"
drawing="$top/build/run/drawing.json"
cp "$top/data/sample_drawing.json" "$drawing"

"$bin/cadsim" "$drawing" &
host=$!
trap 'kill $host 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
    string:SldWorks.Application 2>/dev/null | grep -q "boolean true" && break
  sleep 0.1
done

"$bin/zarn" || echo "zarn ended with code $?"
echo "The drawing as Zarn left it: $drawing"
