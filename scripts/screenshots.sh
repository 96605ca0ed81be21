#!/usr/bin/env bash
# Pictures of every window at the two screen sizes organisers use most, and a list of the
# texts that do not fit. Usage: scripts/screenshots.sh OUTDIR [BUILD_DIR]
set -euo pipefail
out=${1:?Aufruf: scripts/screenshots.sh AUSGABEORDNER [BUILDORDNER]}
build=${2:-build}
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
for size in 1366x768 1920x1080; do
    mkdir -p "$out/$size"
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 ${size}x24" "$build/bin/ralivo_screens" "$out/$size" \
        | tee "$out/$size/befunde.txt"
done
