#!/usr/bin/env bash
# Builds the uniform readers (the .uni file with its material file, and the
# .uniform archive import) with libFuzzer, ASan and UBSan, linking the model
# library as run-document-fuzz.sh builds it, and runs each target in turn on
# seeds: the default uniforms the model generator writes and archives of them.
# Not part of the test suite.
#   fuzz/run-uniform-fuzz.sh [seconds per target, default 600]
# CDZ_FUZZ_BUILD=0 reuses the targets built last time; 0 seconds only builds.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-600}
libs="$(wx-config --libs core,base,xml) $(pkg-config --libs pango) -lboost_serialization -lboost_filesystem -lcal3d -lGL -lpthread"
targets=(FuzzUniformFile FuzzUniformArchive)
source "$repo/fuzz/fuzz-common.sh"

if [[ ${CDZ_FUZZ_BUILD:-1} != 0 ]]; then
  fuzz_model_library
  # The archive import asks its overwrite question through the program's dialog runner.
  for target in "${targets[@]}"; do
    fuzz_build "$target" "$repo/src/uniforms/Uniform.cpp" "$repo/src/uniforms/UniformFile.cpp" \
      "$repo/src/uniforms/MaterialFile.cpp" "$repo/src/uniforms/UniformArchive.cpp" "$repo/src/widgets/DialogOverwrite.cpp" \
      "$repo/src/view/PromptOver.cpp"
  done
  # Seeds: the generator's default uniforms, each .uni followed by one of its
  # material files, and each packed as a .uniform archive.
  python3 "$repo/assets/models/make-models.py" "$out/models"
  mkdir -p "$out/seeds/FuzzUniformFile" "$out/seeds/FuzzUniformArchive"
  for uni in "$out/models/Uniforms/"*/*.uni; do
    model=$(basename "$(dirname "$uni")")
    stem=$(basename "$uni" .uni)
    { cat "$uni"; printf '\n--material--\n'; cat "$(dirname "$uni")/$stem/Head_material.xrf"; } \
      >"$out/seeds/FuzzUniformFile/$model-$stem"
    (cd "$out/models" && rm -f "$out/seeds/FuzzUniformArchive/$model-$stem.uniform" &&
      zip -qX -r "$out/seeds/FuzzUniformArchive/$model-$stem.uniform" "Uniforms/$model/$stem.uni" \
        "Uniforms/$model/$stem/Head_material.xrf" "Uniforms/$model/$stem/Banner.jpg")
  done
  # A uniform archive holding another, which the import refuses.
  rm -rf "$out/nested" "$out/seeds/FuzzUniformArchive/nested.uniform"
  mkdir -p "$out/nested/Uniforms/Male"
  cp "$(ls "$out/seeds/FuzzUniformArchive/"*.uniform | head -1)" "$out/nested/Uniforms/Male/Nest.uniform"
  (cd "$out/nested" && zip -qX -r "$out/seeds/FuzzUniformArchive/nested.uniform" Uniforms)
  # An entry 2,000 levels deep, and a second uniform file naming a folder outside its own.
  python3 - "$out/seeds/FuzzUniformArchive" <<'EOF'
import sys, zipfile
blue = "Directory = Blue/\nName = Blue\n"
with zipfile.ZipFile(sys.argv[1] + "/deep.uniform", "w") as deep:
    deep.writestr("Uniforms/Male/Blue.uni", blue)
    deep.writestr("Uniforms/Male/Blue/" + "d/" * 1999 + "x.txt", "x")
with zipfile.ZipFile(sys.argv[1] + "/second-uni.uniform", "w") as second:
    second.writestr("Uniforms/Male/Blue.uni", blue)
    second.writestr("Uniforms/Male/Evil.uni", "Directory = ../../../../escape/\nName = Evil\n")
EOF
fi
[[ $seconds != 0 ]] || exit 0
fuzz_run "$seconds" 262144 "${targets[@]}"
