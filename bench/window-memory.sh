#!/usr/bin/env bash
# The application's resident memory in a real window (an X server of its own,
# Xvfb), some seconds after its window shows, with the renderer it picks for
# itself and with OpenGL asked for by name:
#   bench/window-memory.sh [SECONDS] [BUILD_DIR]
# Needs Xvfb and xdotool (apt-get install xvfb xdotool).
set -euo pipefail
wait_s=${1:-8}
build=${2:-build}
for t in Xvfb xdotool; do
  command -v "$t" >/dev/null || { echo "window-memory.sh: $t is missing (apt-get install xvfb xdotool)" >&2; exit 1; }
done
dir=$(mktemp -d)
n=70
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1366x768x24 >"$dir/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$dir"' EXIT
sleep 1
resident() {  # ENV...: the window's resident set in MB
  mkdir -p "$dir/home"
  env HOME="$dir/home" XDG_RUNTIME_DIR="$dir" DISPLAY=":$n" "$@" "$build/src/app/damagecalc" >"$dir/app.log" 2>&1 &
  local pid=$!
  DISPLAY=":$n" timeout 30 xdotool search --sync --onlyvisible --name Vantiro >/dev/null
  sleep "$wait_s"
  awk '/^VmRSS:/ { printf "%.1f MB\n", $2 / 1024 }' "/proc/$pid/status"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}
echo "its own choice: $(resident)"
echo "OpenGL asked for: $(resident QT_QUICK_BACKEND=opengl)"
