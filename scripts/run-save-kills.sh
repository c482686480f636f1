#!/usr/bin/env bash
# Kills a child process at hundreds of points spread over its system calls while
# it writes, for each writer of the user's work: the drill save, the exchange-archive import, the
# uniform save, the drum-set save, the flag save, the settings save and the
# canvas save, the drill save and a file set through a symbolic link, and the
# first start's copy of the default content. Each
# time it checks that the files are the old ones or the new ones, never a mix, and that no
# temporary file or journal stays once the next start (or save) has tidied up;
# that start is killed in its turn once whenever a kill left it something to
# tidy. The import also runs with journals planted in its archive and among the
# documents, which must change nothing they name. Not part
# of the test suite, which runs a few dozen kills of the same tests.
#   scripts/run-save-kills.sh [kills, default 300] [writer...]
# writers: drill import uniform drum flag settings canvas link linkedset content
# (default: all). Run after scripts/build.sh --tests.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
kills=${1:-300}
shift || true
writers=("$@")
if [[ ${#writers[@]} -eq 0 ]]; then
  writers=(drill import uniform drum flag settings canvas link linkedset content)
fi
bin=${CDZ_TEST_BIN:-$repo/build/bin}
export LC_ALL=C.UTF-8
# The window-side test programs need a display; a private runtime folder keeps GTK quiet.
gui() {
  XDG_RUNTIME_DIR=$(mktemp -d) LIBGL_ALWAYS_SOFTWARE=1 \
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$@"
}
# Each writer: its test program, its tests, and whether that program needs the display.
declare -A program=([drill]=documents [import]=documents [uniform]=uniforms [drum]=models [flag]=models
  [settings]=foundation [canvas]=view [link]=documents [linkedset]=archive [content]=app)
declare -A tests=([drill]='SaveKill.*:-*Link*' [import]='ExchangeImportKill.*' [uniform]='UniformSaveKill.*'
  [link]='SaveKill.*Link*' [linkedset]='LinkedFileSetKill.*'
  [drum]='EquipmentSaveKill.*DrumSet*' [flag]='EquipmentSaveKill.*Flag*'
  [settings]='SettingsSaveKill.*' [canvas]='CanvasSaveKill.*' [content]='ContentCopyKill.*')
declare -A display=([uniform]=1 [drum]=1 [flag]=1 [canvas]=1 [content]=1)
for writer in "${writers[@]}"; do
  if [[ -z ${program[$writer]:-} ]]; then
    echo "unknown writer: $writer" >&2
    exit 2
  fi
  run=(env CDZ_SAVE_KILLS="$kills" "$bin/cadenzia_test_${program[$writer]}" --gtest_filter="${tests[$writer]}")
  if [[ -n ${display[$writer]:-} ]]; then
    gui "${run[@]}"
  else
    "${run[@]}"
  fi
done
