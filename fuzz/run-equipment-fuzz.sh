#!/usr/bin/env bash
# Builds the drum-set and flag readers with libFuzzer, ASan and UBSan (as
# run-document-fuzz.sh does, whose model library they link) and runs each target
# on seeds made by the default-content script. Not part of the test suite.
#   fuzz/run-equipment-fuzz.sh [seconds per target, default 600]
# CDZ_FUZZ_BUILD=0 reuses the targets built last time; 0 seconds only builds.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-600}
libs="$(wx-config --libs core,base,xml) $(pkg-config --libs pango) -lboost_serialization -lboost_filesystem -lcal3d -lGL -lpthread"
targets=(FuzzDrumSetFile FuzzFlagFile)
source "$repo/fuzz/fuzz-common.sh"

if [[ ${CDZ_FUZZ_BUILD:-1} != 0 ]]; then
  fuzz_model_library
  for target in "${targets[@]}"; do
    fuzz_build "$target" "$repo/src/models/Drum.cpp" "$repo/src/models/DrumSet.cpp" \
      "$repo/src/models/DrumFlagArchive.cpp" "$repo/src/models/Flag.cpp" "$repo/src/models/EquipmentItem.cpp" \
      "$repo/src/view/TextureUpload.cpp"
  done
  python3 "$repo/assets/equipment-library/make-equipment.py" "$out/equipment"
  mkdir -p "$out/seeds/FuzzDrumSetFile" "$out/seeds/FuzzFlagFile"
  cp "$out/equipment/Drums/"*.drum "$out/seeds/FuzzDrumSetFile/"
  cp "$out/equipment/Flags/"*.flag "$out/seeds/FuzzFlagFile/"
fi
[[ $seconds != 0 ]] || exit 0
fuzz_run "$seconds" 1048576 "${targets[@]}"
