#!/usr/bin/env bash
# Makes the timeline pane's button pictures in the program folder: the playback
# row (bitmaps/Playback) and the tool rows (bitmaps/EventTools), each button in
# its looks (off, over, click, on, disabled), and the volume slider's parts; the
# time line's rows, the music bar's tile and the range markers (bitmaps/Timeline).
# The glyphs are drawn here on a 24 by 24 grid and rendered by rsvg-convert; the
# toolkit reads the pictures as GIF (the slider's thumb as PNG).
# Usage: make-timeline-pictures.sh SOURCE_DIR PROGRAM_DIR
set -euo pipefail
src=${1:?source dir}
out=${2:?program dir}/bitmaps
png2gif=$src/../interface/png2gif.py
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out/Playback" "$out/EventTools" "$out/Timeline"

svg() { printf '<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s">%s</svg>\n' "$1" "$2" "$3"; }
render_all() {
  printf '%s\n' "$work"/*.svg | xargs -P 4 -I{} sh -c 'rsvg-convert -o "${1%.svg}.png" "$1"' _ {}
}

bg='<defs><linearGradient id="bg" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#f1f3f6"/><stop offset="1" stop-color="#cdd3dc"/></linearGradient></defs><rect width="100%" height="100%" fill="url(#bg)"/><rect y="17" width="100%" height="1" fill="#a9b1bd"/>'
S='fill="none" stroke="currentColor" stroke-width="2.4" stroke-linecap="round" stroke-linejoin="round"'

# name|glyph on the 24 grid (currentColor)
glyphs=(
  "FristSet|<rect x=\"4\" y=\"5\" width=\"3\" height=\"14\" fill=\"currentColor\"/><path d=\"M20 5v14L8 12z\" fill=\"currentColor\"/>"
  "PrevSet|<path d=\"M17 5v14L6 12z\" fill=\"currentColor\"/>"
  "NextSet|<path d=\"M7 5v14l11-7z\" fill=\"currentColor\"/>"
  "LastSet|<path d=\"M4 5v14l12-7z\" fill=\"currentColor\"/><rect x=\"17\" y=\"5\" width=\"3\" height=\"14\" fill=\"currentColor\"/>"
  "Turtle|<ellipse cx=\"10.5\" cy=\"13\" rx=\"7.5\" ry=\"5.5\" fill=\"currentColor\"/><circle cx=\"20\" cy=\"12.5\" r=\"2.5\" fill=\"currentColor\"/><rect x=\"5\" y=\"16\" width=\"3\" height=\"5\" fill=\"currentColor\"/><rect x=\"13\" y=\"16\" width=\"3\" height=\"5\" fill=\"currentColor\"/>"
  "Bunny|<ellipse cx=\"12\" cy=\"16\" rx=\"6.5\" ry=\"5\" fill=\"currentColor\"/><ellipse cx=\"9\" cy=\"6.5\" rx=\"1.8\" ry=\"5\" fill=\"currentColor\"/><ellipse cx=\"15\" cy=\"6.5\" rx=\"1.8\" ry=\"5\" fill=\"currentColor\"/>"
  "Loop|<path d=\"M7 16a5 5 0 0 1 0-8h9\" $S/><path d=\"M17 8a5 5 0 0 1 0 8H8\" $S/><path d=\"M14 4.5l4 3.5-4 3.5z\" fill=\"currentColor\"/>"
  "AllignFollowing|<rect x=\"3\" y=\"4\" width=\"2.5\" height=\"16\" fill=\"currentColor\"/><path d=\"M8 12h9\" $S/><path d=\"M16 7l6 5-6 5z\" fill=\"currentColor\"/>"
  "Snap|<path d=\"M6 4v8a6 6 0 0 0 12 0V4h-4v8a2 2 0 0 1-4 0V4z\" fill=\"currentColor\"/>"
  "LockSets|<rect x=\"5\" y=\"11\" width=\"14\" height=\"10\" rx=\"1.5\" fill=\"currentColor\"/><path d=\"M8.5 11V8a3.5 3.5 0 0 1 7 0v3\" $S/>"
  "Primary|<circle cx=\"12\" cy=\"12\" r=\"9\" $S/><text x=\"12\" y=\"17\" text-anchor=\"middle\" font-family=\"DejaVu Sans\" font-weight=\"bold\" font-size=\"13\" fill=\"currentColor\">1</text>"
  "Secondary|<circle cx=\"12\" cy=\"12\" r=\"9\" $S/><text x=\"12\" y=\"17\" text-anchor=\"middle\" font-family=\"DejaVu Sans\" font-weight=\"bold\" font-size=\"13\" fill=\"currentColor\">2</text>"
  "Metro|<path d=\"M7 21h10L14 3h-4z\" fill=\"currentColor\"/><path d=\"M12 17l6-10\" stroke=\"#ffffff\" stroke-width=\"1.6\"/><path d=\"M12 17l6-10\" stroke=\"currentColor\" stroke-width=\"1\" opacity=\"0.4\"/>"
  "Prepend|<rect x=\"17\" y=\"4\" width=\"3\" height=\"16\" fill=\"currentColor\"/><path d=\"M8 6v12M2 12h12\" $S/>"
  "InsertSub|<rect x=\"11\" y=\"3\" width=\"2.5\" height=\"18\" fill=\"currentColor\" opacity=\"0.55\"/><path d=\"M5 12h14M12 5v14\" $S/>"
  "AddSet|<rect x=\"3\" y=\"4\" width=\"3\" height=\"16\" fill=\"currentColor\"/><path d=\"M15 6v12M9 12h12\" $S/>"
  "DeleteSet|<path d=\"M6 6l12 12M18 6L6 18\" $S/>"
  "Zoom|<circle cx=\"10\" cy=\"10\" r=\"6\" $S/><path d=\"M14.5 14.5L20 20\" $S/><path d=\"M7.5 10h5M10 7.5v5\" fill=\"none\" stroke=\"currentColor\" stroke-width=\"1.8\"/>"
  "EventClose|<path d=\"M6 9l6 6 6-6\" $S/>"
  "EventOpen|<path d=\"M6 15l6-6 6 6\" $S/>"
)
# Playback buttons, and the buttons of the tool rows.
playback=" FristSet PrevSet NextSet LastSet "

looks() {  # name width glyph
  local name=$1 w=$2 g=$3 gx=$(( ($2 - 16) / 2 ))
  at() { printf '<svg x="%s" y="1" width="16" height="16" viewBox="0 0 24 24" color="%s" opacity="%s">%s</svg>' "$gx" "$1" "$2" "$g"; }
  local plate="<rect x=\"0.5\" y=\"0.5\" width=\"$((w - 1))\" height=\"16\" rx=\"3\""
  svg "$w" 18 "$bg$(at '#39424f' 1)" > "$work/${name}_off.svg"
  # A button shows "_over" while pressed (a switch while it is on) and "_click"
  # (or "_on") while the mouse is over it.
  svg "$w" 18 "$bg$plate fill=\"#2f6fd0\" stroke=\"#1d4f9c\"/>$(at '#ffffff' 1)" > "$work/${name}_over.svg"
  svg "$w" 18 "$bg$plate fill=\"#ffffff\" fill-opacity=\"0.7\" stroke=\"#8f9aab\"/>$(at '#1f2630' 1)" > "$work/${name}_click.svg"
  svg "$w" 18 "$bg$plate fill=\"#ffffff\" fill-opacity=\"0.7\" stroke=\"#8f9aab\"/>$(at '#1f2630' 1)" > "$work/${name}_on.svg"
  svg "$w" 18 "$bg$(at '#39424f' 0.3)" > "$work/${name}_disabled.svg"
}
for entry in "${glyphs[@]}"; do
  looks "${entry%%|*}" 25 "${entry#*|}"
done
looks PlayOff 50 "<path d=\"M7 4v16l13-8z\" fill=\"currentColor\"/>"
looks PlayOn 50 "<rect x=\"6\" y=\"5\" width=\"12\" height=\"14\" rx=\"1\" fill=\"currentColor\"/>"

# The volume slider: its track, its ends and its thumb.
svg 69 18 "$bg<rect x=\"0\" y=\"7.5\" width=\"69\" height=\"3\" rx=\"1.5\" fill=\"#8f9aab\"/>" > "$work/VolBG.svg"
svg 12 18 "$bg<path d=\"M2 7h3l4-3v10l-4-3H2z\" fill=\"#39424f\"/>" > "$work/VolLeft.svg"
svg 14 18 "$bg<path d=\"M1 7h3l4-3v10l-4-3H1z\" fill=\"#39424f\"/><path d=\"M10 6a4 4 0 0 1 0 6M12 4a7 7 0 0 1 0 10\" fill=\"none\" stroke=\"#39424f\" stroke-width=\"1.3\"/>" > "$work/VolRight.svg"
render_all
"$png2gif" "$work"/*.png
for file in "$work"/*.gif; do
  name=$(basename "$file" .gif)
  if [[ "$playback PlayOff PlayOn " == *" ${name%_*} "* ]]; then
    mv "$file" "$out/Playback/"
  else
    mv "$file" "$out/EventTools/"
  fi
done
rm -f "$work"/*
svg 8 18 '<rect x="0.5" y="2.5" width="7" height="13" rx="2" fill="#f4f6f9" stroke="#5a6474"/>' > "$work/VolSlider_off.svg"
svg 8 18 '<rect x="0.5" y="2.5" width="7" height="13" rx="2" fill="#2f6fd0" stroke="#1d4f9c"/>' > "$work/VolSlider_click.svg"
render_all
mv "$work"/VolSlider_off.png "$work"/VolSlider_click.png "$out/EventTools/"
rm -f "$work"/*

# The time line's rows (every column alike; the view stretches the first one) and
# the music bar's tile.
row() {  # name top bottom
  svg 4 18 "<defs><linearGradient id=\"r\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"$2\"/><stop offset=\"1\" stop-color=\"$3\"/></linearGradient></defs><rect width=\"4\" height=\"18\" fill=\"url(#r)\"/>" > "$work/$1.svg"
}
row TimeRow '#e4e8ee' '#c3cad5'
row DarkRow '#d3d8e0' '#cbd1da'
row LightRow '#eceff3' '#e4e8ed'
svg 2 8 '<defs><linearGradient id="m" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8fb4ea"/><stop offset="1" stop-color="#2f6fd0"/></linearGradient></defs><rect width="2" height="8" fill="url(#m)"/>' > "$work/MediaFade.svg"
render_all
"$png2gif" "$work"/*.png
mv "$work"/*.gif "$out/Timeline/"
rm -f "$work"/*

# Range markers, white where the time line shows through: the playback range's
# pennants hang below the flag labels (16 by 17, the point at the count), the tool
# range's brackets sit on the ruler (16 by 8). Hard edges: no pixel near white.
crisp='shape-rendering="crispEdges"'
svg 16 17 "<rect width=\"16\" height=\"17\" fill=\"#ffffff\"/><polygon points=\"16,0 16,17 8,0\" fill=\"#28a028\" $crisp/>" > "$work/PlaybackRangeBegin.svg"
svg 16 17 "<rect width=\"16\" height=\"17\" fill=\"#ffffff\"/><polygon points=\"0,0 0,17 8,0\" fill=\"#28a028\" $crisp/>" > "$work/PlaybackRangeEnd.svg"
svg 16 8 "<rect width=\"16\" height=\"8\" fill=\"#ffffff\"/><rect x=\"13\" y=\"0\" width=\"3\" height=\"8\" fill=\"#d2691e\"/><rect x=\"4\" y=\"0\" width=\"12\" height=\"3\" fill=\"#d2691e\"/>" > "$work/MultiRangeBegin.svg"
svg 16 8 "<rect width=\"16\" height=\"8\" fill=\"#ffffff\"/><rect x=\"0\" y=\"0\" width=\"3\" height=\"8\" fill=\"#d2691e\"/><rect x=\"0\" y=\"0\" width=\"12\" height=\"3\" fill=\"#d2691e\"/>" > "$work/MultiRangeEnd.svg"
render_all
"$png2gif" --bmp "$work"/*.png
mv "$work"/*.bmp "$out/Timeline/"
