#!/usr/bin/env bash
# Kills with SIGKILL, at random moments, cadsim while it rewrites its drawing
# file and zarn's apply while it rewrites the profiles file, and checks after
# every kill that the file is whole: the old one or the new one, never a half.
# Not part of the test suite: it runs as long as the trials take.
#
#   ./scripts/kill_test.sh [TRIALS]     TRIALS kills of each (50)
#
# Prints the trials, how many kills came in the middle of a write, and the
# losses (files left neither old nor new); exits 1 when anything was lost.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
trials=${1:-50}
bin="$top/build/bin"

# cadsim needs a session bus of its own, as in the test suite.
if [ -z "${ZARN_KILL_TEST_BUS:-}" ]; then
  "$top/scripts/setup.sh" >/dev/null
  exec env ZARN_KILL_TEST_BUS=1 dbus-run-session -- "$0" "$@"
fi
export QT_QPA_PLATFORM=offscreen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Up to 0.4 s after the first write began: the writers write without a pause.
random_delay() { printf '0.%03d' $((RANDOM % 400)); }

# Waits until the writer has begun its first write.
wait_for_writer() {
  local out=$1 pid=$2
  for _ in $(seq 500); do
    grep -q '^begin' "$out" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.02
  done
  return 1
}

# A kill while the last line is a "begin" came in the middle of a write.
mid_write() { tail -n 1 "$1" | grep -q '^begin'; }

host_on_bus() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:SldWorks.Application 2>/dev/null | grep -q 'boolean true'
}

# The bus lets go of a killed host's name a moment after it is gone.
wait_for_bus_free() {
  for _ in $(seq 500); do
    host_on_bus || return 0
    sleep 0.01
  done
  echo "the host's name stays on the bus" >&2
  exit 2
}

drawing_lost=0 drawing_mid=0
for trial in $(seq "$trials"); do
  dir="$work/drawing$trial"
  mkdir "$dir"
  "$bin/kill_driver" drawing-make "$dir/drawing.json"
  wait_for_bus_free
  "$bin/cadsim" --no-window "$dir/drawing.json" 2>"$dir/cadsim.err" &
  host=$!
  "$bin/kill_driver" drawing-writer >"$dir/writer.out" 2>"$dir/writer.err" &
  writer=$!
  if ! wait_for_writer "$dir/writer.out" "$writer"; then
    echo "trial $trial: the drawing writer did not start" >&2
    cat "$dir/cadsim.err" "$dir/writer.err" >&2
    exit 2
  fi
  sleep "$(random_delay)"
  kill -9 "$host" 2>/dev/null || true
  wait "$host" 2>/dev/null || true
  # The writer's next call fails now that the host is gone.
  wait "$writer" 2>/dev/null || true
  mid_write "$dir/writer.out" && drawing_mid=$((drawing_mid + 1))
  if ! "$bin/kill_driver" drawing-check "$dir/drawing.json"; then
    drawing_lost=$((drawing_lost + 1))
  fi
done
echo "cadsim killed while rewriting its drawing: $trials trials, $drawing_mid in the middle of a write, $drawing_lost lost"

profiles_lost=0 profiles_mid=0
for trial in $(seq "$trials"); do
  dir="$work/profiles$trial"
  mkdir "$dir"
  "$bin/kill_driver" profiles-make "$dir"
  "$bin/kill_driver" profiles-writer "$dir" >"$dir/writer.out" 2>"$dir/writer.err" &
  writer=$!
  if ! wait_for_writer "$dir/writer.out" "$writer"; then
    echo "trial $trial: the profiles writer did not start" >&2
    cat "$dir/writer.err" >&2
    exit 2
  fi
  sleep "$(random_delay)"
  kill -9 "$writer" 2>/dev/null || true
  wait "$writer" 2>/dev/null || true
  mid_write "$dir/writer.out" && profiles_mid=$((profiles_mid + 1))
  if ! "$bin/kill_driver" profiles-check "$dir"; then
    profiles_lost=$((profiles_lost + 1))
  fi
done
echo "zarn killed while applying (profiles save): $trials trials, $profiles_mid in the middle of a save, $profiles_lost lost"

[ "$drawing_lost" -eq 0 ] && [ "$profiles_lost" -eq 0 ]
