#!/usr/bin/env bash
# Makes the field's pictures in the program folder: turf and paper textures with
# their mip levels, overlays, surroundings, yard digits, dots, marbles,
# highlighters, marker letters and the equipment list. Noise is seeded, so every
# build makes the same pictures (the picture tests compare against them).
# Usage: make-field-pictures.sh SOURCE_DIR PROGRAM_DIR
set -euo pipefail
src=${1:?source dir}
out=${2:?program dir}/bitmaps
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
[[ -f $font ]] || { echo "missing $font (fonts-dejavu-core)" >&2; exit 1; }
IM="convert -seed 7"
mkdir -p "$out"/{Grass,FieldNumbers,Dots,Marbles,Highlighter,Markers,Equipment}
mkdir -p "$out"/Skybox/{GrassBox,IndoorBox,PaperBox}

# A texture of 512 pixels and its mip levels down to one pixel.
mip_chain() {  # base-name extension convert-arguments...
  local name=$1 ext=$2; shift 2
  $IM -size 512x512 "$@" -depth 8 "$out/Grass/${name}512.$ext"
  local s
  for s in 256 128 64 32 16 8 4 2 1; do
    convert "$out/Grass/${name}512.$ext" -filter Box -resize ${s}x${s}! -depth 8 -type TrueColor "$out/Grass/${name}${s}.$ext"
  done
  convert "$out/Grass/${name}512.$ext" -type TrueColor "$out/Grass/${name}512.$ext"
}

# Turf: blades of two greens; paint on turf; paper fibre; the grey of printed lines.
mip_chain GrassGreen_ bmp xc:'#4d7a26' -attenuate 0.55 +noise Gaussian -motion-blur 0x3+80 -modulate 100,90
mip_chain GrassWhite_ bmp xc:'#f4f4ee' -attenuate 0.25 +noise Gaussian -blur 0x0.6
mip_chain Paper_ png xc:'#fbf4e8' -attenuate 0.12 +noise Gaussian -blur 0x1
mip_chain PaperBlack_ bmp xc:'#ececec' -attenuate 0.10 +noise Gaussian

# Overlays that only darken: mowing bands every five yards (24 across the
# field), paper's faint fold, and large soft clouds of shade.
$IM -size 24x1 pattern:gray50 -fx 'i%2 ? 0.93 : 1.0' -filter Point -resize 1024x512! \
    -attenuate 0.04 +noise Gaussian -type TrueColor -depth 8 "$out/Grass/DiffuseFieldGrass.tga"
$IM -size 1024x512 gradient:'#ffffff-#f2efe8' -type TrueColor -depth 8 "$out/Grass/DiffuseFieldPaper.tga"
$IM -size 256x128 plasma:'#ffffff-#dcdcdc' -blur 0x8 -modulate 100,0 -resize 1024x512! \
    -level 0%,100%,1.0 -fx '0.88 + 0.12*u' -type TrueColor -depth 8 "$out/Grass/DifClouds.tga"

# Surroundings: the four horizons, the sky above and the ground around the field.
sides() {  # box sky-top sky-horizon ground-near ground-far
  local box=$1
  $IM -size 512x256 gradient:"$2-$3" \( -size 512x256 gradient:"$5-$4" -attenuate 0.3 +noise Gaussian \) \
      -append -quality 92 "$out/Skybox/$box/side.jpg"
  local f
  for f in posx negx posz negz; do cp "$out/Skybox/$box/side.jpg" "$out/Skybox/$box/$f.jpg"; done
  rm "$out/Skybox/$box/side.jpg"
  $IM -size 512x512 radial-gradient:"$3-$2" -quality 92 "$out/Skybox/$box/posy.jpg"
}
sides GrassBox '#3d78c8' '#bcd8f0' '#3f6b22' '#5f7f48'
$IM -size 512x512 xc:'#2f5a1c' -attenuate 0.5 +noise Gaussian -blur 0x1.2 -quality 92 "$out/Skybox/GrassBox/negy.jpg"
sides IndoorBox '#d8d4cc' '#b8b2a6' '#8a6a44' '#a08058'
$IM -size 512x512 xc:'#6e6e6e' -attenuate 0.25 +noise Gaussian -blur 0x0.8 -quality 92 "$out/Skybox/IndoorBox/negy.jpg"
sides PaperBox '#f2f2f2' '#e6e6e6' '#d6d6d6' '#dedede'
$IM -size 512x512 xc:'#d9d9d6' -attenuate 0.08 +noise Gaussian -quality 92 "$out/Skybox/PaperBox/negy.jpg"

# Yard digits: the digit fills the upper left 0.8 of the picture, drawn twice as
# wide as it stands (the field squeezes it to three by six feet).
for d in 0 1 2 3 4 5; do
  for colour in white black; do
    suffix=.png; [[ $colour == black ]] && suffix=B.png
    $IM -background none -fill $colour -font "$font" -pointsize 400 label:"$d" -trim +repage \
        -resize 819x819! -background none -extent 1024x1024 "PNG32:$out/FieldNumbers/${d}_1024${suffix}"
  done
done

# The dot and the highlighters: black shapes on transparency (the field colours them).
$IM -size 64x64 xc:none -fill black -draw 'circle 31.5,31.5 31.5,4' "PNG32:$out/Dots/Dot_3.png"
$IM -size 64x64 xc:none -fill none -stroke black -strokewidth 6 -draw 'circle 31.5,31.5 31.5,5' "PNG32:$out/Highlighter/HiCircle.png"
$IM -size 64x64 xc:none -fill none -stroke black -strokewidth 6 -draw 'rectangle 5,5 58,58' "PNG32:$out/Highlighter/HiSquare.png"
$IM -size 64x64 xc:none -fill none -stroke black -strokewidth 6 -draw 'polygon 32,5 59,56 5,56' "PNG32:$out/Highlighter/HiTri.png"

# Marbles: glass spheres, solid and two degrees of see-through.
for entry in Blue:#2b63d9 Yellow:#f2d024 Orange:#f28a1a Green:#2fae3c Red:#d92b2b; do
  name=${entry%%:*}; colour=${entry#*:}
  for variant in Solid:1 T1:0.7 T2:0.45; do
    v=${variant%%:*}; opacity=${variant#*:}
    sed -e "s/@COLOUR@/$colour/g" -e "s/@OPACITY@/$opacity/g" "$src/marble.svg" > "$out/Marbles/.m.svg"
    rsvg-convert -w 64 -h 64 -o "$out/Marbles/M${name}_${v}.png" "$out/Marbles/.m.svg"
  done
done
rm -f "$out/Marbles/.m.svg"

# Marker pictures: one per character the field writes, and the performers' shapes.
# The characters share one size and baseline, chosen so that the tallest and deepest
# glyphs span the 64-pixel cell and the widest (W) spans its width, as a font fills its line.
marker() {  # file text
  $IM -size 64x64 xc:none -fill black -font "$font" -pointsize 58 -gravity center -annotate +0-4 "$2" \
      "PNG32:$out/Markers/$1"
}
for c in {A..Z} {0..9} + -; do marker "$c.png" "$c"; done
for c in {a..z}; do marker "$c$c.png" "$c"; done
for pair in 'and:&' 'ast:*' 'at:@' 'crt:^' 'dlr:$' 'ex:!' 'lbr:(' 'per:%' 'pnd:#' 'prd:.' 'rbr:)'; do
  marker "${pair%%:*}.png" "${pair#*:}"
done
$IM -size 64x64 xc:none -stroke black -strokewidth 9 -draw 'line 12,12 52,52' -draw 'line 52,12 12,52' "PNG32:$out/Markers/X3.png"
$IM -size 64x64 xc:none -fill none -stroke black -strokewidth 8 -draw 'circle 32,32 32,9' "PNG32:$out/Markers/O3.png"
$IM -size 64x64 xc:none -fill black -draw 'polygon 32,8 57,54 7,54' "PNG32:$out/Markers/Triangle.png"
$IM -size 64x64 xc:none -fill black -draw 'rectangle 10,10 54,54' "PNG32:$out/Markers/Square.png"

# The equipment list and its pictures.
cp "$src/Equipment.cfg" "$out/Equipment/Equipment.cfg"
for svg in "$src"/equipment/*.svg; do
  rsvg-convert -w 128 -h 128 -o "$out/Equipment/$(basename "${svg%.svg}").png" "$svg"
done
