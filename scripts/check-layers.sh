#!/usr/bin/env bash
# The drill model stands alone: no file of the model folders may include a
# header of the window side or of OpenGL. Prints each offending line; fails on one.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo/src"
model_dirs=(foundation sets performers motion forms undo files)
existing=()
for dir in "${model_dirs[@]}"; do
  [[ -d $dir ]] && existing+=("$dir")
done
if grep -rnE '#\s*include\s*[<"]((app|view|timeline|tools|printing|models|dialogs|uniforms)/|GL/|wx/glcanvas|wx/aui|wx/mediactrl|wx/html|cairo)' \
    "${existing[@]}"; then
  echo "check-layers: the model includes the window side (lines above)" >&2
  exit 1
fi
echo "check-layers: the model includes nothing of the window side"
