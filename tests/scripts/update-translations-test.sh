#!/usr/bin/env bash
# The translation check passes a small tree whose catalogue translates every marked
# text, and fails naming the text for each way a catalogue can fall short; the merge
# brings in new texts and keeps the translations already made.
set -euo pipefail
root=$1
script=$root/scripts/update-translations.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

header='msgid ""
msgstr ""
"Project-Id-Version: Cadenzia\n"
"PO-Revision-Date: 2026-01-01 00:00+0000\n"
"Last-Translator: Cadenzia developers\n"
"Language-Team: German\n"
"Language: de\n"
"MIME-Version: 1.0\n"
"Content-Type: text/plain; charset=UTF-8\n"
"Content-Transfer-Encoding: 8bit\n"
"Plural-Forms: nplurals=2; plural=(n != 1);\n"
'
complete="$header
msgid \"Open\"
msgstr \"Öffnen\"

msgid \"Kept for later\"
msgstr \"Für später\"

msgid \"Looked up\"
msgstr \"Nachgeschlagen\"

msgid \"%d dot\"
msgid_plural \"%d dots\"
msgstr[0] \"%d Punkt\"
msgstr[1] \"%d Punkte\"

msgid \"Move %d of %s\"
msgstr \"Bewege %d von %s\"
"

make_tree() {
  rm -rf "$scratch/src" "$scratch/cat"
  mkdir -p "$scratch/src/tools" "$scratch/cat/de"
  cat >"$scratch/src/tools/Panel.cpp" <<'EOF'
static const char* const kLabels[] = {wxTRANSLATE("Kept for later")};
void Panel() {
    _("Open");
    wxGetTranslation("Looked up");
    wxString::Format(wxPLURAL("%d dot", "%d dots", n), n);
    wxString::Format(_("Move %d of %s"), n, name);
}
EOF
  printf '%s' "$complete" >"$scratch/cat/de/Cadenzia.po"
}
run_check() { "$script" --check --src "$scratch/src" --catalogues "$scratch/cat" >/dev/null 2>"$scratch/err"; }

make_tree
run_check || fail "a complete catalogue fails: $(cat "$scratch/err")"

# how the catalogue is spoiled (a sed script) | what the failure must name
cases=(
  '/^msgid "Looked up"/,/^$/d|Looked up'
  's/^msgstr "Für später"/msgstr ""/|Kept for later'
  's/^msgstr\[1\] .*/msgstr[1] ""/|%d dot'
  's/^msgid "Open"/#, fuzzy\nmsgid "Open"/|Open'
  's/^msgstr "Bewege %d von %s"/msgstr "Bewege %s"/|Move %d of %s'
  's/nplurals=2; plural=(n != 1)/nplurals=3; plural=(n != 1)/|plural'
)
for entry in "${cases[@]}"; do
  IFS='|' read -r spoil expected <<<"$entry"
  make_tree
  sed -i "$spoil" "$scratch/cat/de/Cadenzia.po"
  if run_check; then
    fail "the catalogue spoiled by '$spoil' passes the check"
  fi
  grep -qF -- "$expected" "$scratch/err" || fail "'$spoil': the failure does not name '$expected': $(cat "$scratch/err")"
done

# A text the sources no longer mark is dropped; a new one arrives untranslated; the
# others keep their translations, and a second merge changes nothing.
make_tree
sed -i 's/_("Open")/_("Close")/' "$scratch/src/tools/Panel.cpp"
"$script" --src "$scratch/src" --catalogues "$scratch/cat" >/dev/null
po=$scratch/cat/de/Cadenzia.po
grep -q '^msgid "Close"' "$po" || fail "the new text is not merged in"
grep -q '"Open"' "$po" && fail "the text no longer marked is kept"
grep -q '^msgstr\[1\] "%d Punkte"' "$po" || fail "a translation is lost in the merge"
grep -q '^#:' "$po" && fail "the merge writes source locations"
cp "$po" "$scratch/first.po"
"$script" --src "$scratch/src" --catalogues "$scratch/cat" >/dev/null
cmp -s "$po" "$scratch/first.po" || fail "a second merge changes the catalogue"
run_check && fail "the check passes with the new text untranslated"
grep -qF 'Close' "$scratch/err" || fail "the check does not name the new text"

echo "update-translations: a complete catalogue passes; each of ${#cases[@]} shortfalls fails naming its text; the merge keeps translations"
