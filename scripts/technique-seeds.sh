#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes engine/TechniqueSeeds.cpp from files T.txt in a folder (T a technique key), each line a
# puzzle as `corvane-cli generate --technique T` printed it, anything after it ignored. The bank
# must come from digs of random grids: make the files with a corvane-cli built without it (an
# empty Of()), for example
#   corvane-cli generate --technique jellyfish --count 1 --seed S --max-seconds 300
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
dir="${1:?usage: technique-seeds.sh FOLDER}"
out="$here/engine/TechniqueSeeds.cpp"
{
  echo '// SPDX-License-Identifier: GPL-3.0-or-later'
  echo '// Written by scripts/technique-seeds.sh from puzzles of corvane-cli generate --technique.'
  echo '#include "engine/TechniqueSeeds.h"'
  echo
  echo '#include <array>'
  echo
  echo 'namespace TechniqueSeeds {'
  echo
  echo 'namespace {'
  echo
  echo 'using T = Techniques::Technique;'
  echo
  cases=""
  for f in "$dir"/*.txt; do
    key="$(basename "$f" .txt)"
    name="$(echo "$key" | sed -E 's/(^|-)([a-z0-9])/\U\2/g')"
    n="$(awk 'length($1) == 81' "$f" | sort -u | wc -l)"
    [ "$n" -gt 0 ] || continue
    echo "constexpr std::array<std::string_view, $n> $name = {"
    awk 'length($1) == 81 { print $1 }' "$f" | sort -u | sed 's/.*/    "&",/'
    echo '};'
    echo
    cases+="        case T::$(grep -o "T::[A-Za-z0-9]*, \"[^\"]*\", \"$key\"" "$here/engine/techniques/Table.cpp" | sed -E 's/T::([A-Za-z0-9]*).*/\1/'):\n            return $name;\n"
  done
  echo '}  // namespace'
  echo
  echo 'std::span<const std::string_view> Of(Techniques::Technique t) {'
  echo '    switch (t) {'
  printf "$cases"
  echo '        default:'
  echo '            return {};'
  echo '    }'
  echo '}'
  echo
  echo '}  // namespace TechniqueSeeds'
} >"$out"
clang-format -i "$out"
