#!/usr/bin/env bash
# Builds Zarn, starts the stand-in CAD host on a copy of the sample drawing,
# with its sheet view beside Zarn's window, and starts Zarn against it. The
# edited drawing stays in build/run/drawing.json.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

# The script comes back here once inside a session bus and a display of its
# own where the desktop has none; the set-up is done the first time only.
if [ -z "${ZARN_RUN_INSIDE:-}" ]; then
  "$top/scripts/setup.sh"
fi
export ZARN_RUN_INSIDE=1
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  exec dbus-run-session -- "$0" "$@"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: running on a virtual one."
  # Room for the sheet view beside Zarn's window.
  export ZARN_RUN_VIRTUAL=1
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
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
# On a real display the sheet view stays to show the result until it is closed.
if [ -z "${ZARN_RUN_VIRTUAL:-}" ] && kill -0 "$host" 2>/dev/null; then
  echo "Close the sheet view (cadsim) to end."
  wait "$host" || true
fi
