#!/usr/bin/env bash
# Fails when a source file under src/ includes a header of a layer above its own.
#   scripts/check-layers.sh [SRC_DIR]
# Layers, bottom up:
#   core                      ground pieces, include only core
#   db                        core, db
#   services                  the subsystem folders: core, db, any service folder
#   windows                   widgets/ and <subsystem>/ui/: all of the above and any window folder
#   app                       everything but cli
#   cli                       core, db, services, cli
set -euo pipefail
src="${1:-$(cd "$(dirname "$0")/.." && pwd)/src}"
src="${src%/}"
subsystems=" centraldata tournament draw operation network exchange reports "

# Layer of a path relative to src/ into REPLY; empty when the folder is unknown.
layer_of() {
  local top="${1%%/*}" rest="${1#*/}"
  REPLY=
  case "$top" in
    core | db | app | cli) REPLY="$top" ;;
    widgets) REPLY=windows ;;
    *)
      if [[ $subsystems == *" $top "* ]]; then
        if [[ $rest == ui/* ]]; then REPLY=windows; else REPLY=services; fi
      fi
      ;;
  esac
}

allowed() { # LAYER TARGET_LAYER
  case "$1" in
    core) [[ $2 == core ]] ;;
    db) [[ $2 == core || $2 == db ]] ;;
    services) [[ $2 == core || $2 == db || $2 == services ]] ;;
    windows) [[ $2 == core || $2 == db || $2 == services || $2 == windows ]] ;;
    app) [[ $2 != cli ]] ;;
    cli) [[ $2 == core || $2 == db || $2 == services || $2 == cli ]] ;;
    *) return 1 ;;
  esac
}

failed=0
while IFS= read -r -d '' file; do
  layer_of "${file#"$src"/}"
  if [[ -z $REPLY ]]; then
    echo "$file: Ordner keiner Schicht zugeordnet (in scripts/check-layers.sh eintragen)" >&2
    failed=1
  fi
done < <(find "$src" -type f \( -name '*.cpp' -o -name '*.h' \) -print0)

while IFS=: read -r file n line; do
  layer_of "${file#"$src"/}"
  own="$REPLY"
  [[ -n $own ]] || continue
  [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"\<]([^\"\>]+)[\"\>] ]] || continue
  inc="${BASH_REMATCH[1]}"
  # Project headers are named from src/; a plain name may also be a neighbour.
  if [[ -f $src/$inc ]]; then
    target="$inc"
  elif [[ $line == *\"* && -f ${file%/*}/$inc ]]; then
    target="$(realpath -m --relative-to="$src" "${file%/*}/$inc")"
  else
    continue
  fi
  layer_of "$target"
  if ! allowed "$own" "$REPLY"; then
    echo "$file:$n: $inc ($own darf ${REPLY:-diesen Ordner} nicht einbinden)" >&2
    failed=1
  fi
done < <(grep -rn --include='*.cpp' --include='*.h' -E '^[[:space:]]*#[[:space:]]*include' "$src" | sort -t: -k1,1 -k2,2n)

exit "$failed"
