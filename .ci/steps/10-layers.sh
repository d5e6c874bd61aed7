#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The include graph between folders runs one way (ARCHITECTURE.md): reads every #include "..."
# line of the sources and fails when a folder includes one of a higher layer or of its own rank,
# when the folders include each other in a loop, when files of one folder include each other in
# a loop, or when a file built into the Qt-free core includes a Qt header. Needs only bash, grep,
# awk and tsort.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"

# Layers from the top. A folder may include only folders of a lower rank. The sheet range classes
# are the part of model/ that the engine works on, so they form their own layer below it.
declare -A rank=(
  [tests]=12 [bench]=12 [packaging]=12
  [app]=11 [cli]=11
  [printing]=10
  [dialogs]=9
  [document]=8
  [cellview]=7
  [model]=6
  [engine]=5
  [model/sheet]=4
  [resources]=2
  [services]=1
)
sheet_files='^model/(RangeClass|clsXlCellClass|FontClass)\.(h|cpp)$'

node_of() {
  local path="$1"
  if [[ "$path" =~ $sheet_files ]]; then
    echo "model/sheet"
  else
    echo "${path%%/*}"
  fi
}

failures=0
edges=()
declare -A seen=()
file_edges=()

# "file:line:#include "name"" for every quoted include of every source. A name without a folder
# is the including file's neighbour.
while IFS= read -r hit; do
  file="${hit%%:*}"
  rest="${hit#*:}"
  line="${rest%%:*}"
  target="$(sed -E 's/^[^"]*"([^"]+)".*/\1/' <<<"${rest#*:}")"
  [[ "$target" == */* ]] || target="${file%/*}/$target"
  # Files of one folder: kept for the loop check below (generated files are not in the tree).
  if [[ "${target%/*}" == "${file%/*}" && -f "$target" ]]; then
    file_edges+=("$file $target")
  fi
  from="$(node_of "$file")"
  to="$(node_of "$target")"
  [[ -n "${rank[$to]:-}" && -n "${rank[$from]:-}" ]] || continue
  [[ "$from" == "$to" ]] && continue
  if (( rank[$from] <= rank[$to] )); then
    echo "layers: $file:$line: $from includes $target of the layer $to, which is not below it"
    failures=$((failures + 1))
  fi
  key="$from $to"
  if [[ -z "${seen[$key]:-}" ]]; then
    seen[$key]=1
    edges+=("$key")
  fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"' \
           --include='*.h' --include='*.cpp' \
           app bench cellview cli dialogs document engine model packaging printing resources \
           services tests 2>/dev/null || true)

# A loop between folders, whatever the ranks say.
if ! loops="$(printf '%s\n' "${edges[@]}" | tsort 2>&1 >/dev/null)"; then
  echo "layers: the folders include each other in a loop:"
  echo "$loops" | sed 's/^/  /'
  failures=$((failures + 1))
fi

# A loop between files of one folder (two headers that include each other): nodes are whole
# paths, so equal names in two folders stay apart.
if (( ${#file_edges[@]} > 0 )) &&
   ! loops="$(printf '%s\n' "${file_edges[@]}" | tsort 2>&1 >/dev/null)"; then
  echo "layers: files of one folder include each other in a loop:"
  echo "$loops" | sed 's/^/  /'
  failures=$((failures + 1))
fi

# The Qt-free core: every source listed for corvane_core, and its header, includes no Qt.
while IFS= read -r source; do
  for f in "$source" "${source%.cpp}.h"; do
    [[ -f "$f" ]] || continue
    if qt="$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' "$f")"; then
      echo "layers: $f is built into the Qt-free core but includes Qt: ${qt%%$'\n'*}"
      failures=$((failures + 1))
    fi
  done
done < <(for list in */CMakeLists.txt; do
           awk -v dir="${list%/CMakeLists.txt}" '
             /target_sources\(corvane_core/ { inside = 1 }
             inside {
               for (i = 1; i <= NF; ++i)
                 if ($i ~ /\.cpp$/) print dir "/" $i
               if ($0 ~ /\)/) inside = 0
             }' "$list"
         done)

# The main window is named by its own file and the program's start only: the commands and aids
# beside it reach it through app/PlayFrame.h.
while IFS= read -r file; do
  case "$file" in
    app/main.cpp | app/wMain.cpp | app/wMain.h) ;;
    *)
      echo "layers: $file includes app/wMain.h; the frame is reached through app/PlayFrame.h"
      failures=$((failures + 1))
      ;;
  esac
done < <(grep -rlE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"app/wMain\.h"' \
           --include='*.h' --include='*.cpp' app 2>/dev/null | sort || true)

if (( failures > 0 )); then
  echo "layers: $failures problem(s); see ARCHITECTURE.md"
  exit 1
fi
[[ -n "${LAYERS_VERBOSE:-}" ]] && printf "  %s\n" "${edges[@]}" | sort
echo "layers: ${#edges[@]} folder dependencies, all one way; ${#file_edges[@]} includes inside folders, no loop"
