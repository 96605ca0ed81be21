#!/usr/bin/env bash
# Set-up, build and run in one step on Debian 12.
#   scripts/setup.sh run    install what is missing, build, start Ralivo
#   scripts/setup.sh test   install what is missing, build, run all tests
#                           (PostgreSQL tests against a throwaway local server)
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-}"
case "$mode" in run|test) ;; *) echo "Aufruf: $0 run|test" >&2; exit 2 ;; esac

packages=(build-essential cmake ninja-build ccache qt6-base-dev qt6-charts-dev libqt6sql6-sqlite libqt6sql6-psql
          qt6-l10n-tools qt6-translations-l10n libgl1-mesa-dev libgtest-dev libgmock-dev libbenchmark-dev
          postgresql sqlite3 poppler-utils xvfb xauth)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installiere: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
cmake --preset default >/dev/null
cmake --build --preset default

if [[ $mode == run ]]; then
  exec ./build/bin/ralivo
fi

# Qt wants a private runtime folder.
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
  export XDG_RUNTIME_DIR="$(mktemp -d)"
  chmod 700 "$XDG_RUNTIME_DIR"
fi

source scripts/pg-cluster.sh
pg_cluster_start
trap pg_cluster_stop EXIT
export RALIVO_TEST_PG="$PG_URL"
ctest --preset default -j2
