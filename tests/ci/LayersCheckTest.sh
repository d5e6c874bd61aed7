#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the layer check against small trees made here, each with one planted fault or none, then
# against the source tree itself. Usage: LayersCheckTest.sh SOURCE_ROOT
set -uo pipefail
src="$(cd "${1:?source root}" && pwd)"
check="$src/.ci/steps/10-layers.sh"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
passed=0
failed=0

# put TREE PATH LINE...: writes a source file whose lines are the given ones.
put() {
  local tree="$1" path="$2"
  shift 2
  mkdir -p "$tree/$(dirname "$path")"
  printf '%s\n' "$@" >"$tree/$path"
}

# Every tree starts from the same two folders: engine/ below document/, one way.
base_tree() {
  local tree="$1"
  mkdir -p "$tree/.ci/steps"
  cp "$check" "$tree/.ci/steps/10-layers.sh"
  put "$tree" services/Squares.h '#pragma once'
  put "$tree" engine/Board.h '#pragma once' '#include "services/Squares.h"'
  put "$tree" engine/Board.cpp '#include "engine/Board.h"'
  put "$tree" document/Doc.h '#pragma once' '#include "engine/Board.h"'
}

# Each case plants what its name says on top of the base tree.
plant_nothing() { :; }
plant_one_way_inside_folder() {
  put "$1" engine/Fill.h '#pragma once' '#include "engine/Board.h"'
  put "$1" engine/Fill.cpp '#include "engine/Fill.h"' '#include "engine/Board.h"'
}
plant_two_headers() {
  put "$1" engine/Fill.h '#pragma once' '#include "engine/Sweep.h"'
  put "$1" engine/Sweep.h '#pragma once' '#include "engine/Fill.h"'
}
plant_three_headers() {
  put "$1" document/A.h '#pragma once' '#include "document/B.h"'
  put "$1" document/B.h '#pragma once' '#include "document/C.h"'
  put "$1" document/C.h '#pragma once' '  #  include "document/A.h"'
}
plant_neighbour_names() {
  put "$1" tests/engine/Support.h '#pragma once' '#include "Helpers.h"'
  put "$1" tests/engine/Helpers.h '#pragma once' '#include "Support.h"'
}
plant_same_names_two_folders() {
  put "$1" engine/Shared.h '#pragma once' '#include "engine/Board.h"'
  put "$1" document/Shared.h '#pragma once' '#include "engine/Shared.h"'
  put "$1" document/Board.h '#pragma once' '#include "document/Shared.h"'
}
plant_frame_named_by_an_aid() {
  put "$1" app/wMain.h '#pragma once'
  put "$1" app/main.cpp '#include "app/wMain.h"'
  put "$1" app/HintCommand.cpp '#include "app/wMain.h"'
}
plant_upward_include() {
  put "$1" engine/Up.h '#pragma once' '#include "document/Doc.h"'
}

# name | what the check must answer | a text its output must hold
cases=(
  "nothing|pass|includes inside folders, no loop"
  "one_way_inside_folder|pass|no loop"
  "two_headers|fail|engine/Sweep.h"
  "three_headers|fail|document/C.h"
  "neighbour_names|fail|tests/engine/Helpers.h"
  "same_names_two_folders|pass|no loop"
  "upward_include|fail|engine/Up.h:2: engine includes document/Doc.h"
  "frame_named_by_an_aid|fail|app/HintCommand.cpp includes app/wMain.h"
)

for row in "${cases[@]}"; do
  IFS='|' read -r name expect text <<<"$row"
  tree="$scratch/$name"
  base_tree "$tree"
  "plant_$name" "$tree"
  out="$(bash "$tree/.ci/steps/10-layers.sh" 2>&1)"
  rc=$?
  got=pass
  ((rc == 0)) || got=fail
  if [[ "$got" == "$expect" && "$out" == *"$text"* ]]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL $name: expected $expect with \"$text\", got $got (exit $rc):"
    echo "$out" | sed 's/^/    /'
  fi
done

# Both headers of a planted pair are named, whichever tsort prints first.
out="$(bash "$scratch/two_headers/.ci/steps/10-layers.sh" 2>&1)"
if [[ "$out" == *"engine/Fill.h"* && "$out" == *"engine/Sweep.h"* && "$out" != *"engine/Board.h"* ]]
then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
  echo "FAIL two_headers names exactly the pair:"
  echo "$out" | sed 's/^/    /'
fi

# The tree itself.
if out="$(bash "$check" 2>&1)"; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
  echo "FAIL source tree:"
  echo "$out" | sed 's/^/    /'
fi

echo "LayersCheckTest: $passed passed, $failed failed"
((failed == 0))
