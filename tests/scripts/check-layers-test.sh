#!/usr/bin/env bash
# The layer check passes a small tree that keeps the layers, and fails that tree
# with any one offending file added: each kind of offence on its own.
set -euo pipefail
root=$1
check=$root/scripts/check-layers.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

make_tree() {
  rm -rf "$scratch/src"
  mkdir -p "$scratch/src"/{foundation,sets,view,tools/forms,tools/catalog,app}
  cd "$scratch/src"
  printf '#pragma once\n#include <vector>\n#include <wx/colour.h>\n#include <boost/serialization/access.hpp>\n' >foundation/Base.h
  printf '#include "foundation/Base.h"\n#include "../foundation/Base.h"\n#include <sys/stat.h>\n#include <wx/string.h>\n' >sets/Sets.cpp
  printf '#pragma once\n#include "sets/Sets.h"\n#include <GL/gl.h>\n#include <wx/frame.h>\n' >view/GUI.h
  printf '#include "sets/Sets.h"\n' >sets/Sets.h
  printf '#pragma once\n#include "view/GUI.h"\n' >tools/ToolSingleton.h
  printf '#include "tools/ToolSingleton.h"\n' >tools/forms/ToolFormLine.h
  printf '#include "tools/forms/ToolFormLine.h"\n#include "tools/ToolSingleton.h"\n' >tools/catalog/ToolCatalog.cpp
  printf '#include "tools/catalog/ToolCatalog.cpp"\n#include "../view/GUI.h"\n' >app/Main.cpp
  cd - >/dev/null
}

make_tree
"$check" "$scratch/src" >/dev/null 2>"$scratch/err" || fail "a tree that keeps the layers fails: $(cat "$scratch/err")"

# file, text, what the message must name
cases=(
  'foundation/Relative.cpp|#include "../view/GUI.h"|foundation may not include view'
  'sets/Dotted.cpp|#include "./../view/GUI.h"|sets may not include view'
  'foundation/Frame.cpp|#include <wx/frame.h>|<wx/frame.h>'
  'foundation/Dialog.cpp|#include <wx/dialog.h>|<wx/dialog.h>'
  'foundation/FileDialog.cpp|#include <wx/filedlg.h>|<wx/filedlg.h>'
  'foundation/Prompts.h|class wxWindow;|foundation/Prompts.h:1: the model may not name a window class (wxWindow)'
  'sets/Runner.cpp|  class wxDialog ;|name a window class (wxDialog)'
  'documents/Panel.h|struct wxColourPickerCtrl;|name a window class (wxColourPickerCtrl)'
  'sets/Xlib.cpp|#include <X11/Xlib.h>|<X11/Xlib.h>'
  'sets/Cal3d.cpp|#include <cal3d/cal3d.h>|<cal3d/cal3d.h>'
  'foundation/Loader.cpp|#include <GL/glew.h>|<GL/glew.h>'
  'foundation/Epoxy.cpp|#include <epoxy/gl.h>|<epoxy/gl.h>'
  'foundation/QuotedGl.cpp|#include "GL/gl.h"|"GL/gl.h"'
  'foundation/Upward.cpp|#include "view/GUI.h"|foundation may not include view'
  'tools/Upward.cpp|#include "tools/forms/ToolFormLine.h"|tools may not include tools/forms'
  'tools/RelativeUp.cpp|#include "forms/ToolFormLine.h"|tools may not include tools/forms'
  'tools/forms/Catalog.cpp|#include "../catalog/ToolCatalog.cpp"|tools/forms may not include tools/catalog'
  'foundation/Outside.cpp|#include "../../secret.h"|reaches outside src'
  'tools/unranked/Tool.cpp|#include "tools/ToolSingleton.h"|src/tools/unranked has no rank'
  'tools/forms/ToolXPanel.cpp|#include "tools/forms/ToolFormLine.h"|a panel may include no tool header'
)
for entry in "${cases[@]}"; do
  IFS='|' read -r file text expected <<<"$entry"
  make_tree
  mkdir -p "$scratch/src/$(dirname "$file")"
  printf '%s\n' "$text" >"$scratch/src/$file"
  if "$check" "$scratch/src" >/dev/null 2>"$scratch/err"; then
    fail "$file with '$text' passes the check"
  fi
  grep -qF -- "$expected" "$scratch/err" || fail "$file with '$text': the message does not name '$expected': $(cat "$scratch/err")"
done
echo "check-layers: the clean tree passes; each of ${#cases[@]} offending files fails it"
