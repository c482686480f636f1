#!/usr/bin/env bash
# Makes the pictures of the skinned controls of the tool panels in the program
# folder: the panels' fade and header shadow, the section headers, the scroll and
# value sliders, the push, half and arrow buttons with their highlighted looks, the
# spin buttons (bitmaps/Interface); the check boxes and radio buttons
# (bitmaps/Toggles); the timeline's focus knob (bitmaps/Timeline); the wizard's
# large button, background, banner, divider and small logo (bitmaps/Wizard); the
# about and export dialogs' backgrounds (bitmaps/Interface).
# Everything is drawn here as SVG and rendered by rsvg-convert; the GIFs keep
# their outline as the transparent colour.
# Usage: make-skin-pictures.sh SOURCE_DIR PROGRAM_DIR
set -euo pipefail
src=${1:?source dir}
out=${2:?program dir}/bitmaps
png2gif="$src/../interface/png2gif.py"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out/Interface" "$out/Toggles" "$out/Timeline" "$out/Wizard"

# svg WIDTH HEIGHT BODY > file
svg() { printf '<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s">%s</svg>\n' "$1" "$2" "$3"; }
render_all() {
  printf '%s\n' "$work"/*.svg | xargs -P 4 -I{} sh -c 'rsvg-convert -o "${1%.svg}.png" "$1"' _ {}
}
# Turns the rendered pictures into GIFs (edges laid on the panel colour) and moves them to a folder.
gifs_to() {
  "$png2gif" --transparent --matte dfe4eb "$work"/*.png
  mv "$work"/*.gif "$out/$1/"
  rm -f "$work"/*
}

# The panel: light on the left, a little deeper on the right; the header shadow is
# the same fade darkened towards its top, so that it melts into the panel.
fade='<linearGradient id="fade" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#eef1f5"/><stop offset="1" stop-color="#d5dbe4"/></linearGradient>'
svg 155 1 "<defs>$fade</defs><rect width=\"155\" height=\"1\" fill=\"url(#fade)\"/>" > "$work/BGFade.svg"
svg 155 7 "<defs>$fade<linearGradient id=\"sh\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"#1c2430\" stop-opacity=\"0.32\"/><stop offset=\"1\" stop-color=\"#1c2430\" stop-opacity=\"0\"/></linearGradient></defs><rect width=\"155\" height=\"7\" fill=\"url(#fade)\"/><rect width=\"155\" height=\"7\" fill=\"url(#sh)\"/>" > "$work/BgDropshadow.svg"

# Section headers: the dark slate of the tool bar; a minus (open) or plus (closed) on the left.
header() {  # name sign top bottom
  local sign=$2
  local mark='<rect x="6" y="8" width="8" height="2" fill="#ffffff"/>'
  [ "$sign" = plus ] && mark="$mark"'<rect x="9" y="5" width="2" height="8" fill="#ffffff"/>'
  svg 142 18 "<defs><linearGradient id=\"h\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"$3\"/><stop offset=\"1\" stop-color=\"$4\"/></linearGradient></defs><rect width=\"142\" height=\"18\" fill=\"url(#h)\"/><rect width=\"142\" height=\"1\" fill=\"#ffffff\" fill-opacity=\"0.25\"/>$mark" > "$work/$1.svg"
}
for sign in M:minus P:plus; do
  letter=${sign%%:*}; kind=${sign#*:}
  header "Header${letter}_off" "$kind" '#56627a' '#3a4354'
  header "Header${letter}_over" "$kind" '#637191' '#46516a'
  header "Header${letter}_click" "$kind" '#2f6fd0' '#1d4f9c'
done

# Push buttons: rounded plates; the highlighted set in blue marks the chosen one.
button() {  # name width top bottom stroke
  svg "$2" 18 "<defs><linearGradient id=\"b\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"$3\"/><stop offset=\"1\" stop-color=\"$4\"/></linearGradient></defs><rect x=\"0.5\" y=\"0.5\" width=\"$(($2 - 1))\" height=\"17\" rx=\"4\" fill=\"url(#b)\" stroke=\"$5\"/>" > "$work/$1.svg"
}
for size in :132 68:66 20:20; do
  stem=${size%%:*}; w=${size#*:}
  [ "$stem" = 20 ] && base=Button20 || base=Button$stem
  pressed=_click; [ -z "$stem" ] && pressed=_clickon
  button "${base}_off" "$w" '#fbfcfd' '#d9dee6' '#8f9aab'
  button "${base}_over" "$w" '#ffffff' '#e6ebf2' '#5f7ca6'
  button "${base}${pressed}" "$w" '#c9d2de' '#e3e8ef' '#5f6b7c'
  button "${base}_disabled" "$w" '#eef0f3' '#e4e7eb' '#c2c8d0'
  if [ "$stem" != 20 ]; then
    button "${base}G_off" "$w" '#5d95e8' '#2f6fd0' '#1d4f9c'
    button "${base}G_over" "$w" '#74a6ef' '#3d7ddc' '#1d4f9c'
    button "${base}G${pressed}" "$w" '#2a63bb' '#3f7fdc' '#163f7e'
  fi
done

# Arrow buttons: the 20-pixel plate with a triangle.
arrow() {  # name points look-top look-bottom stroke glyph
  svg 20 18 "<defs><linearGradient id=\"b\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"$3\"/><stop offset=\"1\" stop-color=\"$4\"/></linearGradient></defs><rect x=\"0.5\" y=\"0.5\" width=\"19\" height=\"17\" rx=\"4\" fill=\"url(#b)\" stroke=\"$5\"/><polygon points=\"$2\" fill=\"$6\"/>" > "$work/$1.svg"
}
for dir in U:'10,5 15,12 5,12' D:'5,6 15,6 10,13' L:'6,9 13,4 13,14' R:'14,9 7,4 7,14'; do
  d=${dir%%:*}; pts=${dir#*:}
  arrow "Arrow${d}_off" "$pts" '#fbfcfd' '#d9dee6' '#8f9aab' '#39424f'
  arrow "Arrow${d}_over" "$pts" '#ffffff' '#e6ebf2' '#5f7ca6' '#1f2630'
  arrow "Arrow${d}_click" "$pts" '#c9d2de' '#e3e8ef' '#5f6b7c' '#1f2630'
  arrow "Arrow${d}_disabled" "$pts" '#eef0f3' '#e4e7eb' '#c2c8d0' '#b3b9c2'
done

# Spin buttons: two small halves of one rounded plate.
spin() {  # name y-of-plate points top bottom stroke glyph
  svg 20 10 "<defs><linearGradient id=\"b\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"$4\"/><stop offset=\"1\" stop-color=\"$5\"/></linearGradient></defs><rect x=\"0.5\" y=\"$2\" width=\"19\" height=\"13\" rx=\"3\" fill=\"url(#b)\" stroke=\"$6\"/><polygon points=\"$3\" fill=\"$7\"/>" > "$work/$1.svg"
}
for dir in Up:0.5:'10,2.5 14,7 6,7' Down:-4.5:'6,3 14,3 10,7.5'; do
  IFS=: read -r d y pts <<< "$dir"
  spin "Spin${d}_off" "$y" "$pts" '#fbfcfd' '#d9dee6' '#8f9aab' '#39424f'
  spin "Spin${d}_over" "$y" "$pts" '#ffffff' '#e6ebf2' '#5f7ca6' '#1f2630'
  spin "Spin${d}_click" "$y" "$pts" '#c9d2de' '#e3e8ef' '#5f6b7c' '#1f2630'
  spin "Spin${d}_disabled" "$y" "$pts" '#eef0f3' '#e4e7eb' '#c2c8d0' '#b3b9c2'
done

# The horizontal value slider: a groove and a round-ended knob.
svg 100 14 '<rect x="0.5" y="5" width="99" height="4" rx="2" fill="#b8c0cc" stroke="#8f9aab"/>' > "$work/HSliderBG.svg"
svg 10 14 '<rect x="0.5" y="0.5" width="9" height="13" rx="3" fill="#fbfcfd" stroke="#5f6b7c"/><rect x="4" y="4" width="2" height="6" fill="#8f9aab"/>' > "$work/HSlider_off.svg"
svg 10 14 '<rect x="0.5" y="0.5" width="9" height="13" rx="3" fill="#2f6fd0" stroke="#1d4f9c"/><rect x="4" y="4" width="2" height="6" fill="#ffffff"/>' > "$work/HSlider_click.svg"
render_all
gifs_to Interface

# The panels' scroll slider stays PNG: a slim track and a thumb with soft edges.
svg 13 100 '<rect x="5" y="2" width="3" height="96" rx="1.5" fill="#aab3c0"/>' > "$work/VSliderBG.svg"
svg 13 28 '<rect x="2.5" y="0.5" width="8" height="27" rx="4" fill="#7d899b" stroke="#5a6577"/>' > "$work/VSlider_off.svg"
svg 13 28 '<rect x="2.5" y="0.5" width="8" height="27" rx="4" fill="#2f6fd0" stroke="#1d4f9c"/>' > "$work/VSlider_click.svg"
svg 66 18 '<rect x="0.5" y="0.5" width="65" height="17" rx="4" fill="#eef0f3" stroke="#c2c8d0"/>' > "$work/Button68_disabled.svg"
render_all
mv "$work"/*.png "$out/Interface/"
rm -f "$work"/*

# Check boxes and radio buttons, 13 pixels.
box='<rect x="0.5" y="0.5" width="12" height="12" rx="2.5" fill="%s" stroke="%s"/>'
tick='<path d="M3 6.8l2.4 2.4 4.6-5.4" fill="none" stroke="#ffffff" stroke-width="1.9" stroke-linecap="round" stroke-linejoin="round"/>'
svg 13 13 "$(printf "$box" '#ffffff' '#7d899b')" > "$work/SelectorOFF.svg"
svg 13 13 "$(printf "$box" '#2f6fd0' '#1d4f9c')$tick" > "$work/SelectorON.svg"
svg 13 13 "$(printf "$box" '#eef0f3' '#c2c8d0')" > "$work/SelectorDISABLED.svg"
svg 13 13 '<circle cx="6.5" cy="6.5" r="6" fill="#ffffff" stroke="#7d899b"/>' > "$work/Radio_OFF.svg"
svg 13 13 '<circle cx="6.5" cy="6.5" r="6" fill="#ffffff" stroke="#1d4f9c"/><circle cx="6.5" cy="6.5" r="3.3" fill="#2f6fd0"/>' > "$work/Radio_ON.svg"
svg 13 13 '<circle cx="6.5" cy="6.5" r="6" fill="#eef0f3" stroke="#c2c8d0"/>' > "$work/Radio_DISABLED.svg"
render_all
gifs_to Toggles

# The timeline's focus knob.
svg 12 12 '<circle cx="6" cy="6" r="5.5" fill="#f0a020" stroke="#9a5d05"/>' > "$work/FlowSelector.svg"
render_all
gifs_to Timeline

# The wizard's large button: a plate with a chevron, in three looks.
wiz() {  # name top bottom stroke glyph
  svg 40 32 "<defs><linearGradient id=\"w\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"$2\"/><stop offset=\"1\" stop-color=\"$3\"/></linearGradient></defs><rect x=\"0.5\" y=\"0.5\" width=\"39\" height=\"31\" rx=\"6\" fill=\"url(#w)\" stroke=\"$4\"/><path d=\"M16 9l8 7-8 7\" fill=\"none\" stroke=\"$5\" stroke-width=\"3\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>" > "$work/$1.svg"
}
wiz wizVbut_static '#5d95e8' '#2f6fd0' '#1d4f9c' '#ffffff'
wiz wizVbut_over '#74a6ef' '#3d7ddc' '#1d4f9c' '#ffffff'
wiz wizVbut_disabled '#eef0f3' '#e4e7eb' '#c2c8d0' '#b3b9c2'
render_all
mv "$work"/*.png "$out/Wizard/"
rm -f "$work"/*

# The wizard's pages: a pale background whose first column the strip stretches,
# the welcome banner, the divider line and the small logo of the start page.
svg 4 360 '<defs><linearGradient id="bg" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffffff"/><stop offset="1" stop-color="#dfe6ef"/></linearGradient></defs><rect width="4" height="360" fill="url(#bg)"/>' > "$work/wizBG.svg"
render_all
"$png2gif" "$work"/*.png
mv "$work"/*.gif "$out/Wizard/"
rm -f "$work"/*
# The about dialog's background (scaled to the dialog) and the export dialog's strip (its
# first column laid across the dialog, so taller than the dialog's 338 pixels): the
# wizard's pale fall from white.
dialog_bg='<defs><linearGradient id="bg" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffffff"/><stop offset="1" stop-color="#dfe6ef"/></linearGradient></defs>'
svg 460 228 "$dialog_bg<rect width=\"460\" height=\"228\" fill=\"url(#bg)\"/>" > "$work/AboutBG.svg"
svg 4 400 "$dialog_bg<rect width=\"4\" height=\"400\" fill=\"url(#bg)\"/>" > "$work/ExportBG.svg"
render_all
"$png2gif" "$work"/*.png
mv "$work"/*.gif "$out/Interface/"
rm -f "$work"/*
ring='<circle cx="%s" cy="%s" r="%s" fill="none" stroke="#1d3f8a" stroke-width="%s"/><circle cx="%s" cy="%s" r="%s" fill="#c0392b"/>'
# The banner's emblem alone: the start page writes its words beside it, in the user's language.
svg 72 64 "$(printf "$ring" 36 32 22 5 36 32 6)" > "$work/wizWelcome.svg"
svg 460 3 '<rect y="1" width="460" height="1" fill="#aab3c0"/>' > "$work/wizDivider.svg"
svg 120 30 "$(printf "$ring" 15 15 11 3 15 15 3)<text x=\"32\" y=\"21\" font-family=\"DejaVu Sans\" font-weight=\"bold\" font-size=\"15\" fill=\"#1d3f8a\">Cadenzia</text>" > "$work/logoSmall.svg"
render_all
"$png2gif" --transparent --matte eef2f7 "$work"/*.png
mv "$work"/*.gif "$out/Wizard/"
