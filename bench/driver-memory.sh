#!/usr/bin/env bash
# The driver's peak resident memory over many changes of theme and language,
# by its own commands and by taps in the drawer, at N and at 2N changes each:
#   bench/driver-memory.sh [N] [BUILD_DIR]
# What a change keeps shows as the growth from N to 2N, per change.
set -euo pipefail
n=${1:-100}
build=${2:-build}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
script() {  # KIND COUNT
  echo "size 1366 768"
  echo "get level"
  for i in $(seq "$2"); do
    case $1 in
    theme) echo "theme $((i % 2 ? 3 : 0))" ;;
    locale) if ((i % 2)); then echo "locale ja-JP"; else echo "locale en"; fi ;;
    drawer) if ((i % 2)); then c=raiden; else c=ganyu; fi; printf 'tap menu\ntap character-%s\nback\n' "$c" ;;
    esac
  done
}
peak() {  # SCRIPT: the peak resident set in kB
  QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software /usr/bin/time -f %M "$build/tools/drive/drive" "$1" 2>&1 >/dev/null | tail -1
}
for kind in theme locale drawer; do
  script "$kind" "$n" >"$dir/a.drive"
  script "$kind" $((2 * n)) >"$dir/b.drive"
  a=$(peak "$dir/a.drive") b=$(peak "$dir/b.drive")
  awk -v k="$kind" -v n="$n" -v a="$a" -v b="$b" \
    'BEGIN { printf "%s: %.1f MB after %d changes, %.1f MB after %d: %.1f kB a change\n", k, a / 1024, n, b / 1024, 2 * n, (b - a) / n }'
done
