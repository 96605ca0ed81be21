#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed programs from there,
# as a fresh user would: ralivo-cli makes a new database, ralivo starts on a new default
# database and registers its workstation in it.
set -uo pipefail
build="${1:?Aufruf: $0 BUILD_DIR}"
tmp="$(mktemp -d)"
pid=
cleanup() {
  if [[ -n $pid ]]; then kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; fi
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$tmp/prefix"
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; fail "cmake --install"; }

# Exactly the program, nothing of the tests, benchmarks or build tools.
expected="bin/ralivo
bin/ralivo-cli
share/applications/ralivo.desktop
share/icons/hicolor/scalable/apps/ralivo.svg
share/ralivo/NeuDB/neu_rlv40db.sqlite
share/ralivo/NeuDB/qz_urk.xml
share/ralivo/rlv50.ini"
actual="$(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)"
[[ $actual == "$expected" ]] || fail "installed files differ:"$'\n'"$actual"
desktop="$prefix/share/applications/ralivo.desktop"
for key in '^Type=Application$' '^Name=.' '^Comment=.' '^Exec=ralivo$' '^Icon=ralivo$' '^Categories=.'; do
  grep -q "$key" "$desktop" || fail "ralivo.desktop lacks $key"
done

# A user of the installed program only, with nothing of the build tree in reach.
mkdir -p "$tmp/home" && mkdir -m 700 "$tmp/run"
user_env=(env -i PATH=/usr/bin:/bin HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/run" QT_QPA_PLATFORM=offscreen LANG=C.UTF-8)

"${user_env[@]}" "$prefix/bin/ralivo-cli" newdb "$tmp/neu.sqlite" || fail "ralivo-cli newdb"
tables() { sqlite3 "$1" "SELECT count(*) FROM sqlite_master WHERE type = 'table'"; }
[[ $(tables "$tmp/neu.sqlite") == "$(tables "$prefix/share/ralivo/NeuDB/neu_rlv40db.sqlite")" ]] ||
  fail "the new database lacks tables of the template"
"${user_env[@]}" "$prefix/bin/ralivo-cli" tree "$tmp/neu.sqlite" >/dev/null || fail "ralivo-cli tree on the new database"

# The window program: first start creates the default database from the template; it is
# up once its workstation is registered there.
db="$tmp/home/.local/share/qz50/Database/rlv40db.sqlite"
"${user_env[@]}" "$prefix/bin/ralivo" >"$tmp/ralivo.log" 2>&1 &
pid=$!
registered=0
for _ in $(seq 1 300); do
  kill -0 "$pid" 2>/dev/null || break
  if [[ -f $db && $(sqlite3 "$db" "SELECT count(*) FROM qz_user WHERE status = 1" 2>/dev/null) == 1 ]]; then
    registered=1
    break
  fi
  sleep 0.2
done
kill -0 "$pid" 2>/dev/null || { cat "$tmp/ralivo.log"; fail "ralivo ended during start-up"; }
((registered)) || { cat "$tmp/ralivo.log"; fail "ralivo did not start on a new default database ($db)"; }
