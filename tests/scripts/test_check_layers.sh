#!/usr/bin/env bash
# The layer check on a small source tree: each case adds one include and expects the
# check to pass or to fail naming the file and line.
set -uo pipefail
check="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-layers.sh"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

mkdir -p "$tmp"/src/{core,db,centraldata/ui,tournament/ui,widgets,app,cli,neu}
for f in core/Prompt.h db/Db.h centraldata/Vereine.h centraldata/ui/TFormVerein.h tournament/Turniere.h \
         tournament/ui/TurnierDialog.h widgets/Knoepfe.h app/TFormHaupt.h cli/Commands.h; do
  printf '#pragma once\n' >"$tmp/src/$f"
done

# file | included line | expected: ok or fail
cases=(
  'db/Db.cpp|#include "core/Prompt.h"|ok'
  'tournament/Turniere.cpp|#include "centraldata/Vereine.h"|ok'
  'tournament/ui/TurnierDialog.cpp|#include "centraldata/ui/TFormVerein.h"|ok'
  'tournament/ui/TurnierDialog.cpp|#include "widgets/Knoepfe.h"|ok'
  'app/TFormHaupt.cpp|#include "tournament/ui/TurnierDialog.h"|ok'
  'cli/Commands.cpp|#include "tournament/Turniere.h"|ok'
  'centraldata/ui/TFormVerein.cpp|#include "TFormVerein.h"|ok'
  'db/Db.cpp|#include <QString>|ok'
  'core/Prompt.cpp|#include "db/Db.h"|fail'
  'db/Db.cpp|#include "app/TFormHaupt.h"|fail'
  'db/Db.cpp|  #  include <centraldata/Vereine.h>|fail'
  'centraldata/Vereine.cpp|#include "centraldata/ui/TFormVerein.h"|fail'
  'centraldata/Vereine.cpp|#include "ui/TFormVerein.h"|fail'
  'centraldata/Vereine.cpp|#include "../widgets/Knoepfe.h"|fail'
  'widgets/Knoepfe.cpp|#include "app/TFormHaupt.h"|fail'
  'cli/Commands.cpp|#include "widgets/Knoepfe.h"|fail'
  'cli/Commands.cpp|#include "app/TFormHaupt.h"|fail'
  'app/TFormHaupt.cpp|#include "cli/Commands.h"|fail'
  'neu/Etwas.cpp|#include "core/Prompt.h"|fail'
)

failures=0
for c in "${cases[@]}"; do
  IFS='|' read -r file line expected <<<"$c"
  printf '// first line\n%s\n' "$line" >"$tmp/src/$file"
  out="$("$check" "$tmp/src" 2>&1)"
  rc=$?
  rm "$tmp/src/$file"
  if [[ $expected == ok && $rc -ne 0 ]]; then
    echo "FAIL: $file with '$line' was refused: $out"
    failures=$((failures + 1))
  elif [[ $expected == fail && ( $rc -eq 0 || $out != *"$tmp/src/$file"* ) ]]; then
    echo "FAIL: $file with '$line' passed or was not named (rc $rc): $out"
    failures=$((failures + 1))
  elif [[ $expected == fail && $file != neu/* && $out != *"$file:2: "* ]]; then
    echo "FAIL: $file with '$line' was named without its line: $out"
    failures=$((failures + 1))
  fi
done
echo "$((${#cases[@]} - failures)) passed, $failures failed"
((failures == 0))
