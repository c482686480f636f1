#!/usr/bin/env bash
# The folders of src/ stand in layers. Each folder, sub-folders too, has a rank;
# a file may include headers of its own folder and of folders ranked below it,
# never above. Quoted includes are resolved as the compiler does (next to the
# file first, then from src/), so "../view/GUI.h" counts as view/GUI.h.
# The model stands alone below the window side: besides its own folders it may
# include only what is listed in model_allowed (the standard library, POSIX,
# boost, nlohmann and wx base with wx's value types), never a window header,
# and it names no window class either (a forward declaration of wxWindow,
# wxDialog, a control or a sizer): the window side hands it what it needs.
#
# Usage: check-layers.sh [src-folder]   (the self-test points it at a scratch tree)
# Prints each offending line; fails on one.
set -euo pipefail
export LC_ALL=C
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "${1:-$repo/src}"

# Bottom to top.
model=(archive foundation motion props performers forms sets undo documents)
# The tool sub-folders stand above the tools' common files (Tool bases, panels'
# links, ToolSingleton) and below tools/catalog, which makes every tool.
window=(view widgets uniforms models timeline
  tools tools/forms tools/performers tools/uniforms tools/view tools/catalog
  printing dialogs app .)

# What a model file may include besides the model's own headers (extended
# regular expressions, whole header names).
model_allowed=(
  '[a-z_]+'                                    # the C++ standard library
  '(assert|ctype|dirent|errno|fcntl|langinfo|limits|locale|malloc|math|signal|stddef|stdint|stdio|stdlib|string|strings|time|unistd|wchar)\.h'
  'sys/(file|mman|stat|time|types|wait)\.h'
  'boost/.+'
  'nlohmann/.+'
  # wx base.
  'wx/(app|arrstr|buffer|confbase|config|datetime|debug|defs|dir|dynarray|ffile|file|fileconf|filefn|filename|hashmap|intl|log|longlong|mstream|regex|sstream|stdpaths|strconv|stream|string|textfile|tokenzr|tracker|translation|txtstrm|utils|wfstream|wxcrt|zipstrm)\.h'
  # wx value types, and the drawing context the model prints on (no window).
  'wx/(bitmap|brush|cmndata|colour|dc|font|fontutil|gdicmn|gdiobj|image|pen)\.h'
  'pango/pango\.h'                             # parses font descriptions
)

# Toolkit classes that are windows (or lay windows out), by the end of their name.
window_class='wx[A-Za-z]*(Window|Dialog|Frame|Panel|Ctrl|Control|Button|Canvas|Box|Choice|Sizer|Menu|MenuBar|Book|Wizard|WizardPage|StaticText|StaticBitmap)'

failed=0
fail() { echo "check-layers: $*" >&2; failed=1; }

ranks=()
i=0
for dir in "${model[@]}"; do ranks+=("$dir=$i:model"); i=$((i + 1)); done
i=100
for dir in "${window[@]}"; do ranks+=("$dir=$i:window"); i=$((i + 1)); done

# Every folder of src/ must have a rank.
while IFS= read -r dir; do
  known=0
  for entry in "${ranks[@]}"; do [[ ${entry%%=*} == "$dir" ]] && known=1; done
  ((known)) || fail "src/$dir has no rank in scripts/check-layers.sh"
done < <(find . -mindepth 1 -type d | sed 's|^\./||' | sort)

allowed=$(IFS='|'; echo "^(${model_allowed[*]})\$")

hits=$( {
  find . -type f | sed 's|^\./||' | sed 's/^/F /'
  grep -rnE '^\s*#\s*include\s*[<"]' --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.inl' . |
    sed 's|^\./||' | sed 's/^/I /'
} | awk -v table="${ranks[*]}" -v allowed="$allowed" '
  function norm(p,   n, parts, out, k, i, s) {
    n = split(p, parts, "/"); k = 0
    for (i = 1; i <= n; i++) {
      if (parts[i] == "" || parts[i] == ".") continue
      if (parts[i] == ".." && k > 0 && out[k] != "..") { k--; continue }
      out[++k] = parts[i]
    }
    s = ""
    for (i = 1; i <= k; i++) s = s (i > 1 ? "/" : "") out[i]
    return s
  }
  function dirname(p) { return p ~ /\// ? substr(p, 1, match(p, /\/[^\/]*$/) - 1) : "." }
  BEGIN {
    n = split(table, pairs, " ")
    for (i = 1; i <= n; i++) { split(pairs[i], kv, "="); split(kv[2], rk, ":"); rank[kv[1]] = rk[1] + 0; side[kv[1]] = rk[2] }
  }
  $1 == "F" { exists[substr($0, 3)] = 1; next }
  {
    line = substr($0, 3)
    split(line, parts, ":"); file = parts[1]; lineno = parts[2]
    header = line; sub(/^[^:]*:[^:]*:[^<"]*[<"]/, "", header); quoted = (line ~ /include[ \t]*"/)
    sub(/[>"].*$/, "", header)
    from = dirname(file)
    resolved = ""
    if (quoted && (norm(from "/" header) in exists)) resolved = norm(from "/" header)
    else if (norm(header) in exists) resolved = norm(header)
    where = file ":" lineno ": " (quoted ? "\"" header "\"" : "<" header ">")
    if (quoted && norm(from "/" header) ~ /^\.\.(\/|$)/) { print where ": reaches outside src/"; next }
    if (resolved != "") {
      to = dirname(resolved)
      if ((to in rank) && (from in rank) && rank[to] > rank[from])
        print where ": " from " may not include " to " (ranked above it)"
      next
    }
    if (side[from] == "model" && header !~ allowed)
      print where ": the model may not include this (not in model_allowed)"
  }')
if [[ -n $hits ]]; then
  while IFS= read -r hit; do fail "$hit"; done <<<"$hits"
fi

# The model declares no window class of its own accord.
model_dirs=()
for dir in "${model[@]}"; do [[ -d $dir ]] && model_dirs+=("$dir"); done
if ((${#model_dirs[@]})); then
  declared=$(grep -rnE "^\s*(class|struct)\s+${window_class}\s*;" --include='*.h' --include='*.hpp' --include='*.cpp' \
    --include='*.inl' "${model_dirs[@]}" || true)
  while IFS= read -r hit; do
    [[ -n $hit ]] || continue
    fail "${hit%%:*}:$(cut -d: -f2 <<<"$hit"): the model may not name a window class ($(sed -E 's/.*(class|struct)[[:space:]]+([A-Za-z_]+).*/\2/' <<<"$hit"))"
  done <<<"$declared"
fi

# A tool's panel knows its tool only through the small link the panel declares
# and the tool implements: a panel source (tools/**/Tool*Panel*) includes no
# tool header (tools/**/Tool*.h but the panels' own headers).
if [[ -d tools ]]; then
  panel_hits=$(find tools -name 'Tool*Panel*' \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
    xargs -0 -r grep -nE '^\s*#\s*include\s*"tools/([A-Za-z_]+/)*Tool[A-Za-z_]*\.h"' |
    sed -E 's/^([^:]+):([0-9]+):[^"]*"([^"]+)".*/\1:\2:\3/' |
    grep -vE ':[^:]*/Tool[A-Za-z_]*Panel[A-Za-z_]*\.h$' || true)
  while IFS= read -r hit; do
    [[ -n $hit ]] || continue
    fail "$hit: a panel may include no tool header (give the panel a link the tool implements)"
  done <<<"$panel_hits"
fi

if ((failed)); then
  exit 1
fi
echo "check-layers: no folder includes one above it; the model includes only its own headers and those allowed and names no window class; no panel includes a tool header"
