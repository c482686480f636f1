#!/usr/bin/env bash
# The folders of src/ stand in layers. Each folder has a rank; a file may
# include headers of its own folder and of folders ranked below it, never
# above. The model stands alone below the window side: no model file includes
# a window folder, OpenGL or the window-only parts of wx.
#
# Prints each offending line; fails on one.
set -euo pipefail
export LC_ALL=C
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo/src"

# Bottom to top. Nested folders (tools/forms) take their top folder's rank.
model=(archive foundation motion props performers forms sets undo documents)
window=(view widgets uniforms models timeline tools printing dialogs app)

ranks=()
i=0
for dir in "${model[@]}"; do ranks+=("$dir=$i"); i=$((i + 1)); done
i=100
for dir in "${window[@]}"; do ranks+=("$dir=$i"); i=$((i + 1)); done

failed=0

model_present=()
for dir in "${model[@]}"; do
  [[ -d $dir ]] && model_present+=("$dir")
done
window_pattern=$(IFS='|'; echo "${window[*]}")
if grep -rnE "#\\s*include\\s*[<\"](($window_pattern)/|GL/|wx/glcanvas|wx/aui|wx/mediactrl|wx/html|cairo)" \
    "${model_present[@]}"; then
  echo "check-layers: the model includes the window side (lines above)" >&2
  failed=1
fi

# Every folder of src/ must have a rank.
for dir in */; do
  dir=${dir%/}
  known=0
  for entry in "${ranks[@]}"; do [[ ${entry%%=*} == "$dir" ]] && known=1; done
  if ((!known)); then
    echo "check-layers: src/$dir has no rank in scripts/check-layers.sh" >&2
    failed=1
  fi
done

# file:line:header of every include whose folder is ranked above the file's.
upward=$(grep -rnE '^\s*#\s*include\s*"[A-Za-z_]+/' --include='*.h' --include='*.cpp' -- */ |
  awk -v table="${ranks[*]}" '
    BEGIN { n = split(table, pairs, " "); for (i = 1; i <= n; i++) { split(pairs[i], kv, "="); rank[kv[1]] = kv[2] } }
    {
      split($0, parts, ":"); file = parts[1]; line = parts[2]
      split(file, fileParts, "/"); from = fileParts[1]
      header = $0; sub(/^[^"]*"/, "", header); sub(/".*$/, "", header)
      split(header, headerParts, "/"); to = headerParts[1]
      if (!(to in rank) || !(from in rank)) next
      if (rank[to] > rank[from]) print file ":" line ":" header
    }')

if [[ -n $upward ]]; then
  while IFS= read -r hit; do
    echo "check-layers: $hit: ${hit%%/*} may not include $(cut -d: -f3 <<<"$hit" | cut -d/ -f1)" >&2
  done <<<"$upward"
  failed=1
fi

# A tool's panel knows its tool only through the small link the panel declares
# and the tool implements: a panel source (tools/**/Tool*Panel*) includes no
# tool header (tools/**/Tool*.h but the panels' own headers). Panels still
# reaching their tool directly are listed here, file:header, until they get a
# link; an entry that no longer matches fails too, so the list only shrinks.
panel_exceptions=(
)
panel_hits=$(find tools -name 'Tool*Panel*' \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
  xargs -0 grep -nE '^\s*#\s*include\s*"tools/([A-Za-z_]+/)*Tool[A-Za-z_]*\.h"' |
  sed -E 's/^([^:]+):([0-9]+):[^"]*"([^"]+)".*/\1:\2:\3/' |
  grep -vE ':[^:]*/Tool[A-Za-z_]*Panel[A-Za-z_]*\.h$' || true)
while IFS= read -r hit; do
  [[ -n $hit ]] || continue
  allowed=0
  for entry in "${panel_exceptions[@]}"; do
    [[ $entry == "$(cut -d: -f1 <<<"$hit"):$(cut -d: -f3 <<<"$hit")" ]] && allowed=1
  done
  if ((!allowed)); then
    echo "check-layers: $hit: a panel may include no tool header (give the panel a link the tool implements)" >&2
    failed=1
  fi
done <<<"$panel_hits"
for entry in "${panel_exceptions[@]}"; do
  if ! grep -qE "^${entry%%:*}:[0-9]+:${entry#*:}\$" <<<"$panel_hits"; then
    echo "check-layers: $entry is listed as an exception but no longer included: take it off the list" >&2
    failed=1
  fi
done

if ((failed)); then
  exit 1
fi
echo "check-layers: no folder includes one above it; the model includes nothing of the window side; no panel includes a tool header but those listed"
