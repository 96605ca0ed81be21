#!/usr/bin/env bash
# Set-up, build and run in one step on Debian 12.
#   scripts/setup.sh run    install what is missing, build, start Ralivo
#   scripts/setup.sh test   install what is missing, build, run all tests
#                           (PostgreSQL tests against a throwaway local server)
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-}"
case "$mode" in run|test) ;; *) echo "Aufruf: $0 run|test" >&2; exit 2 ;; esac

# One name a line; "#" starts a comment.
mapfile -t packages < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' scripts/debian-packages.txt)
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

export CCACHE_DIR="${CCACHE_DIR:-${HOME:-/tmp}/.cache/ccache}"
cmake --preset default >/dev/null
cmake --build --preset default

if [[ $mode == run ]]; then
  exec ./build/bin/ralivo
fi

# Whatever this script starts or creates goes again, however it ends.
source scripts/pg-cluster.sh
own_runtime_dir=
cleanup() {
  pg_cluster_stop
  [[ -z $own_runtime_dir ]] || rm -rf "$own_runtime_dir"
}
trap cleanup EXIT
trap "exit 1" INT TERM HUP

# Qt wants a private runtime folder.
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
  own_runtime_dir="$(mktemp -d)"
  chmod 700 "$own_runtime_dir"
  export XDG_RUNTIME_DIR="$own_runtime_dir"
fi

pg_cluster_start
export RALIVO_TEST_PG="$PG_URL"
ctest --preset default -j2
