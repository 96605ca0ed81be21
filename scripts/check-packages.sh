#!/usr/bin/env bash
# Fails when the build or a script needs a Debian package that the package list does not
# pull in: a machine that had it from earlier work would stay green, a fresh one would not.
#   scripts/check-packages.sh BUILD_DIR [LIST]
# Looks at every CMake package configuration the build loaded (the *_DIR entries of
# CMakeCache.txt), the compiler, generator and launcher it uses, the Qt plugins the
# program loads, and the programs the scripts and tests call. Works offline on apt's
# local package lists.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-}"
list="${2:-${RALIVO_PACKAGE_LIST:-$root/scripts/debian-packages.txt}}"
if [[ -z $build ]]; then
  echo "Aufruf: $0 BUILD_DIR [PAKETLISTE]" >&2
  exit 2
fi
cache="$build/CMakeCache.txt"
[[ -f $cache ]] || { echo "Keine CMakeCache.txt in $build: erst konfigurieren." >&2; exit 2; }
[[ -f $list ]] || { echo "Paketliste nicht gefunden: $list" >&2; exit 2; }

eval "$(apt-config shell apt_lists Dir::State::Lists/d)"
if ! compgen -G "${apt_lists%/}/*_Packages*" >/dev/null; then
  echo "Keine apt-Paketlisten in $apt_lists: zuerst 'apt-get update' ausführen." >&2
  exit 2
fi

# The programs the scripts, .ci/run and the tests call, by name or by full path.
pg_bin=/usr/lib/postgresql/15/bin
programs=(cmake ctest ninja ccache clang-format pdftotext xvfb-run xauth sqlite3
          "$pg_bin/initdb" "$pg_bin/pg_ctl" "$pg_bin/postgres" "$pg_bin/createdb")

failed=0
paths=()
for p in "${programs[@]}"; do
  if [[ $p == /* ]]; then found="$p"; else found="$(command -v "$p" || true)"; fi
  if [[ -z $found || ! -e $found ]]; then
    echo "Programm nicht gefunden: $p" >&2
    failed=1
  else
    paths+=("$found")
  fi
done
while IFS='=' read -r key value; do
  [[ $value == /* && -e $value ]] && paths+=("$value")
done < <(grep -E '^(CMAKE_CXX_COMPILER|CMAKE_MAKE_PROGRAM|CCACHE_PROGRAM):FILEPATH=' "$cache")
# Qt loads these at run time; no CMake entry names them.
qt_dir="$(sed -n 's/^Qt6_DIR:PATH=//p' "$cache")"
if [[ -n $qt_dir ]]; then
  for plugin in sqldrivers/libqsqlite.so sqldrivers/libqsqlpsql.so platforms/libqoffscreen.so; do
    f="${qt_dir%/cmake/Qt6}/qt6/plugins/$plugin"
    if [[ -e $f ]]; then paths+=("$f"); else echo "Qt-Plugin nicht gefunden: $f" >&2; failed=1; fi
  done
fi
# A *_DIR entry is a package configuration folder when it holds <Name>Config.cmake or
# <name>-config.cmake; include folders and the like are no package of their own.
while IFS='=' read -r key value; do
  name="${key%%_DIR:*}"
  for f in "$value/${name}Config.cmake" "$value/${name,,}-config.cmake"; do
    if [[ -f $f ]]; then paths+=("$f"); break; fi
  done
done < <(grep -E '^[A-Za-z0-9_]+_DIR:PATH=/' "$cache")

# Owning packages by path; dpkg knows a file by the path its package installed, which
# may be the symlink (an alternative), its target, or the /usr-less path of a merged /usr.
declare -A owner
owners_of() {
  local line pkgs file
  while IFS= read -r line; do
    [[ $line == diversion* ]] && continue
    pkgs="${line%%: /*}"
    file="/${line#*: /}"
    owner[$file]="${pkgs//, / }"
  done < <(dpkg-query -S "$@" 2>/dev/null || true)
}
owners_of "${paths[@]}"
declare -A owner_of_path
for path in "${paths[@]}"; do
  for candidate in "$path" "$(readlink -f "$path")"; do
    for c in "$candidate" "${candidate#/usr}"; do
      [[ -n ${owner[$c]:-} ]] || owners_of "$c"
      if [[ -n ${owner[$c]:-} ]]; then owner_of_path[$path]="${owner[$c]}"; break 2; fi
    done
  done
  if [[ -z ${owner_of_path[$path]:-} ]]; then
    echo "Keinem Debian-Paket zugeordnet: $path" >&2
    failed=1
  fi
done

# Every package apt would install for the list, alternatives and providers included.
mapfile -t wanted < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$list")
declare -A closure
while IFS= read -r line; do
  [[ $line == [[:space:]]* ]] && continue
  line="${line#<}"
  line="${line%>}"
  closure[${line%%:*}]=1
done < <(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
           --no-replaces --no-enhances "${wanted[@]}" 2>/dev/null || true)
for w in "${wanted[@]}"; do
  if [[ -z ${closure[$w]:-} ]]; then
    echo "Paket der Liste ist apt unbekannt: $w" >&2
    failed=1
  fi
done

declare -A reported
for path in "${!owner_of_path[@]}"; do
  covered=0
  for pkg in ${owner_of_path[$path]}; do
    pkg="${pkg%%:*}"
    if [[ -n ${closure[$pkg]:-} ]] ||
       [[ $(dpkg-query -W -f='${Essential}' "$pkg" 2>/dev/null) == yes ]]; then
      covered=1
      break
    fi
  done
  if ((!covered)); then
    pkg="${owner_of_path[$path]%%[: ]*}"
    [[ -n ${reported[$pkg]:-} ]] || echo "Fehlt in $list: $pkg (für $path)" >&2
    reported[$pkg]=1
    failed=1
  fi
done

if ((failed)); then
  exit 1
fi
echo "Paketliste vollständig: ${#owner_of_path[@]} Dateien aus der Liste $(basename "$list")"
