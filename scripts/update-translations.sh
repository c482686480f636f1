#!/usr/bin/env bash
# Extracts every text the sources mark for translation and merges them into each
# catalogue under the translations folder (assets/Translations/<language>/Cadenzia.po).
# No source locations are written, so a catalogue changes only when its texts do.
#
#   update-translations.sh                merge into the catalogues in place
#   update-translations.sh --check        change nothing; fail naming every marked
#                                         text a catalogue leaves untranslated, and
#                                         every entry whose format arguments or
#                                         plural forms do not match the source's
#   --src DIR --catalogues DIR            another tree (the script's own test uses it)
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
src=$repo/src
catalogues=$repo/assets/Translations
check=false
while [[ $# -gt 0 ]]; do
  case $1 in
    --check) check=true ;;
    --src) src=$2; shift ;;
    --catalogues) catalogues=$2; shift ;;
    *) echo "update-translations.sh: unknown argument '$1'" >&2; exit 2 ;;
  esac
  shift
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The markers the program looks texts up through: _() and wxGetTranslation() at the
# place of use, wxTRANSLATE() where a text is kept for a later lookup, wxPLURAL().
(cd "$src" && find . -type f \( -name '*.cpp' -o -name '*.h' \) | LC_ALL=C sort) >"$scratch/files"
(cd "$src" && xgettext --from-code=UTF-8 --language=C++ --no-location --sort-output \
  --keyword=_ --keyword=wxTRANSLATE --keyword=wxPLURAL:1,2 --keyword=wxGetTranslation \
  --keyword=wxTRANSLATE_IN_CONTEXT:1c,2 --keyword=wxGETTEXT_IN_CONTEXT:1c,2 \
  --package-name=Cadenzia --files-from="$scratch/files" --output="$scratch/Cadenzia.pot")

shopt -s nullglob
pos=("$catalogues"/*/Cadenzia.po)
if [[ ${#pos[@]} -eq 0 ]]; then
  echo "update-translations.sh: no catalogue under $catalogues" >&2
  exit 1
fi

failed=false
for po in "${pos[@]}"; do
  language=$(basename "$(dirname "$po")")
  merged=$scratch/$language.po
  # No fuzzy matching: a guessed translation of a nearby text is worse than none.
  msgmerge --quiet --no-location --no-fuzzy-matching --no-wrap --output-file="$merged" "$po" "$scratch/Cadenzia.pot"
  if ! $check; then
    msgattrib --no-obsolete --no-wrap --output-file="$po" "$merged"
    untranslated=$(msgattrib --untranslated "$po" | grep -c '^msgid ' || true)
    echo "update-translations.sh: merged into $po; $((untranslated > 0 ? untranslated - 1 : 0)) texts wait for a translation"
    continue
  fi
  # Untranslated or fuzzy entries (a fuzzy one is left out of the compiled catalogue;
  # the merge also makes fuzzy a translation whose format arguments differ).
  msgattrib --clear-fuzzy --empty --no-wrap "$merged" |
    msgattrib --no-obsolete --untranslated --no-wrap --output-file="$scratch/$language.missing"
  # (msgattrib writes no file when nothing is left.)
  missing=
  [[ -f $scratch/$language.missing ]] && missing=$(msgexec --input="$scratch/$language.missing" \
    sh -c '[ -z "$MSGEXEC_MSGID" ] || printf "%s%s\n" "${MSGEXEC_MSGCTXT:+[$MSGEXEC_MSGCTXT] }" "$MSGEXEC_MSGID" | sed -z "s/\n/\\\\n/g; s/\\\\n$/\n/"' | uniq)
  if [[ -n $missing ]]; then
    failed=true
    echo "$po: $(wc -l <<<"$missing") marked texts have no translation (or only a fuzzy one):" >&2
    sed 's/^/  /' <<<"$missing" >&2
  fi
  # The merge carries the source's format flags, so every format argument is checked,
  # fuzzy entries too; each complaint is shown with the text it is about.
  msgattrib --clear-fuzzy --no-obsolete --no-wrap --output-file="$scratch/$language.all" "$merged"
  if ! msgfmt --check --output-file=/dev/null "$scratch/$language.all" 2>"$scratch/$language.format"; then
    failed=true
    echo "$po: format arguments or plural forms do not match the source:" >&2
    awk -v errors="$scratch/$language.format" '
      /^msgid / { id = $0 } { idAt[NR] = id }
      END {
        while ((getline line < errors) > 0) {
          n = split(line, part, ":")
          if (n >= 3 && part[2] ~ /^[0-9]+$/) { sub(/^[^:]*:[0-9]+: */, "", line); print "  " idAt[part[2]] ": " line }
          else print "  " line
        }
      }' "$scratch/$language.all" >&2
  fi
done
$failed && exit 1
$check && echo "update-translations.sh: every marked text is translated in ${#pos[@]} catalogues"
exit 0
