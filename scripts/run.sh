#!/usr/bin/env bash
# Installs what is missing, builds Cadenzia and starts it.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$repo/scripts/build.sh"
if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  echo "Cadenzia needs a graphical display (DISPLAY is not set)." >&2
  exit 1
fi
export LC_ALL=${LC_ALL:-C.UTF-8}
exec "$repo/build/bin/cadenzia" "$@"
