#!/usr/bin/env bash
# Makes the pictures of the window's chrome in the program folder: the main tool
# bar's buttons (bitmaps/Tools), the toggle bar's toggles (bitmaps/Toggles), each
# in its four looks (off, click, onover, disabled), the bars' backgrounds and
# separators, the pane caption bar, its close button and the time read-out's
# background (bitmaps/Interface). Every picture is composed from the glyphs in
# tools/ and toggles/ and rendered by rsvg-convert; the toolkit reads them as GIF.
# Usage: make-interface-pictures.sh SOURCE_DIR PROGRAM_DIR
set -euo pipefail
src=${1:?source dir}
out=${2:?program dir}/bitmaps
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out/Tools" "$out/Toggles" "$out/Interface"

# Renders every composed picture in the work folder, a few at a time.
render_all() {
  printf '%s\n' "$work"/*.svg | xargs -P 4 -I{} sh -c 'rsvg-convert -o "${1%.svg}.png" "$1"' _ {}
}

# The inside of a glyph file (its first and last lines are the <svg> element).
glyph() { sed '1d;$d' "$1"; }

# svg WIDTH HEIGHT BODY > file: one picture of the given size.
svg() { printf '<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s">%s</svg>\n' "$1" "$2" "$3"; }

# The main tool bar: dark slate, light glyphs.
bar_bg='<defs><linearGradient id="bar" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#56627a"/><stop offset="0.5" stop-color="#3f495b"/><stop offset="1" stop-color="#2c3340"/></linearGradient></defs><rect width="100%" height="100%" fill="url(#bar)"/><rect width="100%" height="1" fill="#6c7890"/><rect y="38" width="100%" height="1" fill="#1c2129"/>'
svg 1 39 "$bar_bg" > "$work/BarBG.svg"
svg 9 39 "$bar_bg<rect x=\"4\" y=\"7\" width=\"1\" height=\"25\" fill=\"#232933\"/><rect x=\"5\" y=\"7\" width=\"1\" height=\"25\" fill=\"#66728a\"/>" > "$work/Divider.svg"
for file in "$src"/tools/*.svg; do
  name=$(basename "$file" .svg)
  g=$(glyph "$file")
  at() { printf '<svg x="7.5" y="7.5" width="24" height="24" viewBox="0 0 24 24" color="%s" opacity="%s">%s</svg>' "$1" "$2" "$g"; }
  svg 39 39 "$bar_bg$(at '#eef2f7' 1)" > "$work/${name}_off.svg"
  svg 39 39 "$bar_bg<rect x=\"2.5\" y=\"2.5\" width=\"34\" height=\"34\" rx=\"5\" fill=\"#ffffff\" fill-opacity=\"0.16\" stroke=\"#ffffff\" stroke-opacity=\"0.35\"/>$(at '#ffffff' 1)" > "$work/${name}_onover.svg"
  svg 39 39 "$bar_bg<rect x=\"2.5\" y=\"2.5\" width=\"34\" height=\"34\" rx=\"5\" fill=\"#2f6fd0\" stroke=\"#1d4f9c\"/>$(at '#ffffff' 1)" > "$work/${name}_click.svg"
  svg 39 39 "$bar_bg$(at '#eef2f7' 0.3)" > "$work/${name}_disabled.svg"
done
render_all
"$src/png2gif.py" "$work"/*.png
mv "$work"/*.gif "$out/Tools/"
rm -f "$work"/*

# The toggle bar: light steel, dark glyphs, the switched-on look in blue.
toggle_bg='<defs><linearGradient id="tbg" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#f1f3f6"/><stop offset="1" stop-color="#cdd3dc"/></linearGradient></defs><rect width="100%" height="100%" fill="url(#tbg)"/><rect y="23" width="100%" height="1" fill="#a9b1bd"/>'
svg 1 24 "$toggle_bg" > "$work/ToggleBG.svg"
svg 8 24 "$toggle_bg<rect x=\"3\" y=\"3\" width=\"1\" height=\"18\" fill=\"#9aa3b0\"/><rect x=\"4\" y=\"3\" width=\"1\" height=\"18\" fill=\"#ffffff\"/>" > "$work/ToggleSplit.svg"
svg 10 24 "$toggle_bg<rect x=\"1\" y=\"2\" width=\"1\" height=\"20\" fill=\"#9aa3b0\"/><rect x=\"2\" y=\"2\" width=\"1\" height=\"20\" fill=\"#ffffff\"/>" > "$work/ToggleEnder.svg"
toggle_looks() {  # name width content-at(colour, opacity)
  local name=$1 w=$2; shift 2
  local plate_w=$((w - 3))
  svg "$w" 24 "$toggle_bg$("$@" '#39424f' 1)" > "$work/${name}_off.svg"
  svg "$w" 24 "$toggle_bg<rect x=\"1.5\" y=\"1.5\" width=\"$plate_w\" height=\"20\" rx=\"3\" fill=\"#ffffff\" fill-opacity=\"0.7\" stroke=\"#8f9aab\"/>$("$@" '#1f2630' 1)" > "$work/${name}_onover.svg"
  svg "$w" 24 "$toggle_bg<rect x=\"1.5\" y=\"1.5\" width=\"$plate_w\" height=\"20\" rx=\"3\" fill=\"#2f6fd0\" stroke=\"#1d4f9c\"/>$("$@" '#ffffff' 1)" > "$work/${name}_click.svg"
  svg "$w" 24 "$toggle_bg$("$@" '#39424f' 0.3)" > "$work/${name}_disabled.svg"
}
for file in "$src"/toggles/*.svg; do
  name=$(basename "$file" .svg)
  g=$(glyph "$file")
  small() { printf '<svg x="4" y="3.5" width="17" height="17" viewBox="0 0 24 24" color="%s" opacity="%s">%s</svg>' "$1" "$2" "$g"; }
  toggle_looks "$name" 25 small
done
# The view toggles' plates stay bare: the program writes their words on them in the
# language the user chose.
bare() { :; }
for name in Print 3D 2D; do
  toggle_looks "$name" 50 bare
done
render_all
"$src/png2gif.py" "$work"/*.png
mv "$work"/*.gif "$out/Toggles/"
rm -f "$work"/*

# Pane captions: a light bar wide enough for any caption, and the close button.
svg 2400 24 '<defs><linearGradient id="cap" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#e6eaf0"/><stop offset="1" stop-color="#c3cad5"/></linearGradient></defs><rect width="100%" height="100%" fill="url(#cap)"/><rect width="100%" height="1" fill="#ffffff"/><rect y="23" width="100%" height="1" fill="#98a1ae"/>' > "$work/CaptionBar.svg"
close_cross='<path d="M4.5 4.5l5 5M9.5 4.5l-5 5" stroke="%s" stroke-width="1.8" stroke-linecap="round"/>'
svg 14 14 "<rect width=\"14\" height=\"14\" fill=\"#d4d9e1\"/>$(printf "$close_cross" '#4a5363')" > "$work/PanelClose_inactive.svg"
svg 14 14 "<rect width=\"14\" height=\"14\" fill=\"#d4d9e1\"/><circle cx=\"7\" cy=\"7\" r=\"6.5\" fill=\"#d6453a\"/>$(printf "$close_cross" '#ffffff')" > "$work/PanelClose_active.svg"
render_all
"$src/png2gif.py" "$work"/*.png
mv "$work"/*.gif "$out/Interface/"

# The time read-out's dark plate, its corners on the information panel's light background.
svg 140 52 '<rect width="140" height="52" fill="#eceef2"/><rect x="0.5" y="0.5" width="139" height="51" rx="6" fill="#2b323d" stroke="#151a21"/><rect x="6" y="16" width="128" height="1" fill="#46505e"/>' > "$work/TimePanelBKG.svg"
rsvg-convert -o "$work/TimePanelBKG.png" "$work/TimePanelBKG.svg"
convert "$work/TimePanelBKG.png" -background '#eceef2' -flatten -type TrueColor "BMP3:$out/Interface/TimePanelBKG.bmp"
