# Sourced by the build scripts. The build reaches the clone through a link in
# the temporary folder, so that the compiler cache sees the same paths wherever
# the clone lies. Each build takes a numbered link of its own and keeps it
# locked while it builds and tests, so that clones building at the same time
# never compile each other's sources. A clone takes the link it had last time
# when that one is free, which keeps its compiler cache warm.

cdz_take_src_link() {
  local repo=$1
  if [[ -n "${CDZ_SRC_LINK:-}" ]]; then
    # Chosen by the caller, or taken already by the script that called this one.
    ln -sfn "$repo" "$CDZ_SRC_LINK"
    return 0
  fi
  local base=${CDZ_SRC_LINK_BASE:-/tmp/cadenzia-src}
  local cache=$repo/build/CMakeCache.txt previous="" slot fd
  if [[ -f "$cache" ]]; then
    previous=$(sed -n "s|^CMAKE_HOME_DIRECTORY:INTERNAL=$base-\([0-9]*\)\$|\1|p" "$cache")
  fi
  for slot in $previous $(seq 0 63); do
    exec {fd}>>"$base-$slot.lock"
    if flock -n "$fd"; then
      # The lock stays held by this open descriptor until the script ends;
      # child processes inherit it.
      ln -sfn "$repo" "$base-$slot"
      export CDZ_SRC_LINK=$base-$slot
      if [[ -f "$cache" ]] && ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$CDZ_SRC_LINK" "$cache"; then
        # Configured through another link: configure afresh.
        rm -rf "$cache" "$repo/build/CMakeFiles"
      fi
      return 0
    fi
    exec {fd}>&-
  done
  echo "No free build link under $base-N: too many builds at once." >&2
  return 1
}
