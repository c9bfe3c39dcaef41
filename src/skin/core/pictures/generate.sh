#!/usr/bin/env bash
# Draws every picture the skin engine embeds into this folder with ImageMagick, then checks their
# formats, sizes, frames and delays. The outputs are committed, so the build never runs this.
#   generate.sh                  draw the pictures and check them
#   generate.sh --contact-sheet  also lay them all out, labelled, in docs/skin-pictures.png
#   generate.sh --check          only check the committed pictures
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../../../.." && pwd)"
font_bold=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
font_label=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf

draw=1
sheet=0
case "${1:-}" in
  "") ;;
  --contact-sheet) sheet=1 ;;
  --check) draw=0 ;;
  *) echo "usage: $0 [--contact-sheet|--check]" >&2; exit 2 ;;
esac

for tool in convert identify; do
  command -v "$tool" >/dev/null || { echo "generate.sh: '$tool' (ImageMagick) is missing; run scripts/setup.sh" >&2; exit 1; }
done
for font in "$font_bold" "$font_label"; do
  [ -f "$font" ] || { echo "generate.sh: font file $font is missing (package fonts-dejavu-core); run scripts/setup.sh" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# PNG options: no time stamps, so drawing twice gives the same bytes.
png_opts=(-strip -define png:exclude-chunks=date,time)

# A small linear congruential generator: the theme's drops are "random" but the same every run.
seed=20240917
# It sets R rather than printing, since a $(...) call would lose the new seed in its subshell.
rnd() { seed=$(((seed * 1103515245 + 12345) % 2147483648)); R=$(((seed >> 8) % $1)); }

# ---------------------------------------------------------------------------------------------
# Theme: a blue-green gradient with soft water drops in its upper third.
draw_theme() {
  local w=1021 h=770
  local shadow="" body="" rim="" caustic="" shine=""
  local -a xs=() ys=() rs=()
  local n=0 tries=0
  while [ "$n" -lt 46 ] && [ "$tries" -lt 2000 ]; do
    tries=$((tries + 1))
    local r x y a span
    rnd 5
    if [ "$R" -eq 0 ]; then rnd 16; r=$((16 + R)); else rnd 11; r=$((4 + R)); fi
    rnd $((w - 2 * r - 16)); x=$((r + 8 + R))
    # Denser near the top edge, thinning out towards the end of the upper third.
    span=$((250 - 2 * r - 10))
    rnd "$span"; a=$R; rnd "$span"; y=$((r + 8 + a * R / span))
    local ok=1 i
    for ((i = 0; i < n; i++)); do
      local dx=$((x - xs[i])) dy=$((y - ys[i])) dr=$((r + rs[i] + 6))
      if [ $((dx * dx + dy * dy)) -lt $((dr * dr)) ]; then ok=0; break; fi
    done
    [ "$ok" -eq 1 ] || continue
    xs+=("$x"); ys+=("$y"); rs+=("$r"); n=$((n + 1))
    shadow+="ellipse $((x + r / 5)),$((y + r / 3)) $r,$r 0,360 "
    body+="circle $x,$y $((x + r)),$y "
    rim+="circle $x,$y $((x + r)),$y "
    caustic+="ellipse $((x + r / 8)),$((y + r * 4 / 10)) $((r * 6 / 10)),$((r * 3 / 10 + 1)) 0,360 "
    shine+="ellipse $((x - r * 4 / 10)),$((y - r * 4 / 10)) $((r * 3 / 10 + 1)),$((r * 2 / 10 + 1)) 0,360 "
  done

  convert -size ${w}x${h} gradient:'rgb(86,178,196)-rgb(28,112,118)' \
    \( -size ${w}x${h} -define gradient:center=260,120 -define gradient:radii=700,520 \
       radial-gradient:'rgba(236,255,250,0.42)-rgba(236,255,250,0)' \) -compose over -composite \
    \( -size ${w}x${h} -define gradient:center=900,700 -define gradient:radii=620,420 \
       radial-gradient:'rgba(40,150,110,0.55)-rgba(40,150,110,0)' \) -compose over -composite \
    \( -size ${w}x${h} xc:none -fill 'rgba(0,40,50,0.30)' -draw "$shadow" -blur 0x3 \) -compose over -composite \
    \( -size ${w}x${h} xc:none -fill 'rgba(10,70,90,0.20)' -draw "$body" -blur 0x0.8 \) -compose over -composite \
    \( -size ${w}x${h} xc:none -fill 'rgba(255,255,255,0.40)' -draw "$caustic" -blur 0x2 \) -compose over -composite \
    \( -size ${w}x${h} xc:none -fill none -stroke 'rgba(230,255,255,0.35)' -strokewidth 1.2 -draw "$rim" \) -compose over -composite \
    \( -size ${w}x${h} xc:none -fill 'rgba(255,255,255,0.92)' -draw "$shine" -blur 0x1.1 \) -compose over -composite \
    -strip -quality 90 -sampling-factor 2x2 -interlace none "$here/theme.jpg"
}

# ---------------------------------------------------------------------------------------------
# Caption glyphs: white shapes on transparency with a soft dark shadow one pixel down.
shade_glyph() { # shade_glyph glyph.png out.png
  convert "$1" \
    \( +clone -channel RGB -evaluate set 0 +channel -channel A -blur 0x1 -evaluate multiply 1.3 +channel \
       -repage +0+1 \) +swap -background none -compose over -layers merge \
    -crop "$(identify -format '%wx%h' "$1")+0+0" +repage \
    "${png_opts[@]}" "PNG32:$2"
}

plain_glyph() { # plain_glyph out.png width height mvg
  convert -size "$2x$3" xc:none +antialias -fill white -stroke none -draw "$4" "$work/glyph.png"
  shade_glyph "$work/glyph.png" "$here/$1"
}

draw_caption_glyphs() {
  plain_glyph caption-minimize.png 26 18 "rectangle 8,8 17,9"
  plain_glyph caption-maximize.png 26 18 \
    "rectangle 8,4 17,5 rectangle 8,4 8,13 rectangle 17,4 17,13 rectangle 8,13 17,13"
  # The back window shows only where the front one does not cover it.
  plain_glyph caption-restore.png 26 18 \
    "rectangle 10,4 17,5 rectangle 10,4 10,5 rectangle 17,4 17,11 rectangle 16,11 17,11
     rectangle 8,6 15,7 rectangle 8,6 8,13 rectangle 15,6 15,13 rectangle 8,13 15,13"
  convert -size 38x18 xc:none -stroke white -strokewidth 1.6 -fill none \
    -draw "line 14.5,4.5 22.5,12.5 line 22.5,4.5 14.5,12.5" "$work/glyph.png"
  shade_glyph "$work/glyph.png" "$here/caption-close.png"

  # The message box's own close glyph: a bolder X shaded from white to a cool grey, with a dark
  # rim of its own besides the shadow.
  convert -size 38x18 xc:none -stroke white -strokewidth 2.3 -fill none \
    -draw "line 14.5,4 23.5,13 line 23.5,4 14.5,13" "$work/x-mask.png"
  convert -size 38x18 gradient:'white-rgb(196,214,226)' "$work/x-mask.png" -compose CopyOpacity -composite \
    "$work/x-fill.png"
  convert "$work/x-mask.png" -channel RGB -evaluate set 0 +channel \
    -channel A -morphology Dilate Disk:1 -evaluate multiply 0.55 +channel "$work/x-rim.png"
  convert "$work/x-rim.png" "$work/x-fill.png" -compose over -composite "$work/glyph.png"
  shade_glyph "$work/glyph.png" "$here/msgbox-close.png"
}

# ---------------------------------------------------------------------------------------------
# Page icons, 256 x 256: an emblem with a two-leaf sprout on top, on transparency.

# fill_shape out.png "gradient image args" "mvg shape": the gradient, cut to the shape.
fill_shape() {
  local out="$1" shape="$3"
  local -a grad
  read -r -a grad <<<"$2"
  convert -size 256x256 "${grad[@]}" \
    \( -size 256x256 xc:black -fill white -stroke none -draw "$shape" \) \
    -alpha off -compose CopyOpacity -composite "$out"
}

# soft_shadow out.png "mvg shape": a blurred dark copy of the shape, a little down and right.
soft_shadow() {
  convert -size 256x256 xc:none -fill 'rgba(0,20,30,0.45)' -draw "translate 4,7 $2" -blur 0x6 "$1"
}

# sprout out.png base-y: a stem rising from base-y with two leaves.
sprout() {
  local dy=$(($2 - 64))
  local left="path 'M 128,42 C 116,22 92,16 72,24 C 82,44 106,52 128,42 Z'"
  local right="path 'M 130,34 C 142,12 166,4 188,12 C 178,34 154,44 130,34 Z'"
  convert -size 256x256 xc:none \
    -fill none -stroke 'rgb(52,128,40)' -strokewidth 7 -draw "translate 0,$dy stroke-linecap round path 'M 128,70 C 126,56 127,46 130,34'" \
    -fill 'rgb(104,198,72)' -stroke 'rgb(40,112,34)' -strokewidth 3 -draw "translate 0,$dy $left $right" \
    -fill none -stroke 'rgba(214,255,190,0.85)' -strokewidth 2 \
    -draw "translate 0,$dy path 'M 124,40 C 110,32 96,28 80,27' path 'M 134,33 C 148,24 162,18 180,14'" \
    "$1"
}

draw_page_icons() {
  # Globe: a shaded sphere with meridians, parallels and two land masses.
  local sphere="circle 128,152 128,60"
  soft_shadow "$work/s.png" "$sphere"
  fill_shape "$work/sphere.png" \
    "-define gradient:center=96,112 -define gradient:radii=170,170 radial-gradient:rgb(170,238,255)-rgb(14,84,150)" "$sphere"
  convert -size 256x256 xc:none \
    -fill 'rgba(92,196,112,0.88)' -stroke 'rgba(30,110,60,0.9)' -strokewidth 2 \
    -draw "path 'M 70,110 C 90,92 120,96 128,114 C 136,132 112,140 106,160 C 100,182 78,186 66,170 C 54,150 56,124 70,110 Z'" \
    -draw "path 'M 150,150 C 168,138 196,146 204,166 C 210,186 190,206 170,212 C 154,200 160,186 148,176 C 140,166 140,156 150,150 Z'" \
    -fill none -stroke 'rgba(255,255,255,0.55)' -strokewidth 3 \
    -draw "ellipse 128,152 34,92 0,360 ellipse 128,152 70,92 0,360 line 128,60 128,244" \
    -draw "line 36,152 220,152 path 'M 48,106 Q 128,124 208,106' path 'M 48,198 Q 128,216 208,198'" \
    \( -size 256x256 xc:none -fill white -draw "$sphere" \) -compose DstIn -composite "$work/grid.png"
  sprout "$work/sprout.png" 62
  convert "$work/s.png" "$work/sphere.png" -compose over -composite "$work/grid.png" -composite \
    \( -size 256x256 xc:none -fill 'rgba(255,255,255,0.6)' -draw "ellipse 96,108 34,20 0,360" -blur 0x7 \) -composite \
    \( -size 256x256 xc:none -fill none -stroke 'rgb(10,64,118)' -strokewidth 4 -draw "$sphere" \) -composite \
    "$work/sprout.png" -composite "${png_opts[@]}" "PNG32:$here/page-single.png"

  # Green down arrow with a glossy upper half.
  local arrow="polygon 96,74 160,74 160,150 210,150 128,242 46,150 96,150"
  soft_shadow "$work/s.png" "$arrow"
  fill_shape "$work/arrow.png" "gradient:rgb(156,236,110)-rgb(34,132,44)" "$arrow"
  sprout "$work/sprout.png" 76
  convert "$work/s.png" "$work/arrow.png" -compose over -composite \
    \( -size 256x256 gradient:'rgba(255,255,255,0.5)-rgba(255,255,255,0)' \
       \( -size 256x256 xc:black -fill white -draw "polygon 104,82 124,82 124,200 70,158 104,158" -blur 0x5 \) \
       -alpha off -compose CopyOpacity -composite \) -compose over -composite \
    \( -size 256x256 xc:none -fill none -stroke 'rgb(24,100,32)' -strokewidth 4 -draw "$arrow" \) -composite \
    "$work/sprout.png" -composite "${png_opts[@]}" "PNG32:$here/page-batch.png"

  # Ring: a thick golden ring lit from the upper left.
  fill_shape "$work/ring.png" "-define gradient:angle=135 gradient:rgb(255,226,140)-rgb(196,96,24)" \
    "circle 128,152 128,62 fill black circle 128,152 128,106"
  convert -size 256x256 xc:none -fill none -stroke 'rgba(0,20,30,0.45)' -strokewidth 44 \
    -draw "translate 4,7 circle 128,152 128,84" -blur 0x6 "$work/s.png"
  sprout "$work/sprout.png" 64
  # The highlight is laid only on the ring itself, never over the hole.
  convert "$work/ring.png" \( -size 256x256 xc:none -fill none -stroke 'rgba(255,250,220,0.75)' \
    -strokewidth 10 -draw "arc 60,84 196,220 170,300" -blur 0x4 \) -compose atop -composite "$work/ring-lit.png"
  convert "$work/s.png" "$work/ring-lit.png" -compose over -composite \
    \( -size 256x256 xc:none -fill none -stroke 'rgb(130,60,10)' -strokewidth 4 \
       -draw "circle 128,152 128,62 circle 128,152 128,106" \) -composite \
    "$work/sprout.png" -composite "${png_opts[@]}" "PNG32:$here/page-about.png"

  # Program icon: a teal disc with a play sign and the same sprout, in three sizes.
  local disc="circle 128,152 128,62"
  soft_shadow "$work/s.png" "$disc"
  fill_shape "$work/disc.png" \
    "-define gradient:center=96,112 -define gradient:radii=170,170 radial-gradient:rgb(160,246,255)-rgb(16,120,150)" "$disc"
  sprout "$work/sprout.png" 64
  convert "$work/s.png" "$work/disc.png" -compose over -composite \
    \( -size 256x256 xc:none -fill 'rgba(0,40,60,0.45)' -draw "polygon 110,110 110,202 184,156" -blur 0x3 \) -composite \
    \( -size 256x256 xc:none -fill white -draw "polygon 104,104 104,196 178,150" \) -composite \
    \( -size 256x256 xc:none -fill none -stroke 'rgb(8,80,104)' -strokewidth 5 -draw "$disc" \) -composite \
    "$work/sprout.png" -composite "$work/program-256.png"
  convert "$work/program-256.png" \
    \( -clone 0 -filter Lanczos -resize 16x16 \) \( -clone 0 -filter Lanczos -resize 32x32 \) \
    \( -clone 0 -filter Lanczos -resize 48x48 \) -delete 0 -strip "$here/program.ico"
}

# ---------------------------------------------------------------------------------------------
# Credit banner: magenta hatched lettering, three frames in which the hatch and a shine move.
draw_credit_banner() {
  local w=311 h=168 k
  local -a text=(-font "$font_bold" -gravity north
    -pointsize 52 -annotate +0+22 Qorvandu -pointsize 26 -annotate +0+108 'Velvora MV')
  convert -size ${w}x${h} xc:black -fill white -stroke none "${text[@]}" "$work/letters.miff"
  convert -size ${w}x${h} xc:black -fill white -stroke white -strokewidth 5 "${text[@]}" \
    -threshold 50% "$work/outline.miff"
  for k in 0 1 2; do
    local stripes="" x
    for ((x = -h + 3 * k; x < w + h; x += 9)); do stripes+="line $x,0 $((x + h)),$h "; done
    local sx=$((30 + 120 * k))
    convert -size ${w}x${h} xc:'rgb(255,196,236)' -stroke 'rgb(214,20,160)' -strokewidth 4 -draw "$stripes" \
      \( -size ${w}x${h} xc:none -fill 'rgba(255,255,255,0.85)' \
         -draw "polygon $sx,0 $((sx + 26)),0 $((sx - 30)),$h $((sx - 56)),$h" -blur 0x6 \) -compose over -composite \
      "$work/hatch.miff"
    convert -size ${w}x${h} xc:'rgb(150,0,108)' "$work/hatch.miff" "$work/letters.miff" -compose over -composite \
      "$work/outline.miff" -alpha off -compose CopyOpacity -composite \
      +dither -colors 64 "$work/frame-$k.miff"
  done
  # Each frame is copied onto a fresh canvas: a picture read back from a file carries a rounded
  # gamma, for which the GIF writer puts an extension between each frame's delay and its image,
  # and GDI+ then reads a delay of 0 for every frame after the first.
  convert -dispose None \
    \( -size ${w}x${h} xc:none "$work/frame-0.miff" -compose copy -composite \) \
    \( -size ${w}x${h} xc:none "$work/frame-1.miff" -compose copy -composite \) \
    \( -size ${w}x${h} xc:none "$work/frame-2.miff" -compose copy -composite \) \
    +repage -set delay 20 -loop 0 "GIF:$here/credit-banner.gif"
}

# ---------------------------------------------------------------------------------------------
# Small glyphs drawn pixel by pixel.
rows() { # rows out.png width height "x0,y0 x1,y1" ...: black spans on transparency
  local out="$1" w="$2" h="$3" mvg="" span
  shift 3
  for span in "$@"; do mvg+="rectangle $span "; done
  convert -size "${w}x${h}" xc:none +antialias -fill black -stroke none -draw "$mvg" \
    "${png_opts[@]}" "PNG32:$here/$out"
}

draw_small_glyphs() {
  # The painter tints every non-white pixel and takes alpha from darkness: a dark, antialiased
  # check on pure white.
  convert -size 13x12 xc:white -fill none -stroke 'rgb(24,24,24)' -strokewidth 2.2 \
    -draw "stroke-linecap round stroke-linejoin round polyline 2.5,6 5,8.5 10.5,2.5" \
    "${png_opts[@]}" "PNG24:$here/check-mark.png"
  rows arrow-up.png 7 4 "3,0 3,0" "2,1 4,1" "1,2 5,2" "0,3 6,3"
  rows arrow-down.png 7 4 "0,0 6,0" "1,1 5,1" "2,2 4,2" "3,3 3,3"
  rows arrow-left.png 4 7 "0,3 0,3" "1,2 1,4" "2,1 2,5" "3,0 3,6"
  rows arrow-right.png 4 7 "0,0 0,6" "1,1 1,5" "2,2 2,4" "3,3 3,3"
  rows split-arrow.png 7 5 "2,0 4,0" "0,1 6,1" "1,2 5,2" "2,3 4,3" "3,4 3,4"
}

# ---------------------------------------------------------------------------------------------
# Checks: format, size, alpha, frames and delays of every output, exactly.
check() {
  local bad=0
  expect() { # expect file "identify format" "expected"
    local got
    got="$(identify -format "$2" "$here/$1" 2>&1)"
    if [ "$got" = "$3" ]; then
      printf '  ok   %-22s %s\n' "$1" "$got"
    else
      printf '  FAIL %-22s got "%s", want "%s"\n' "$1" "$got" "$3"
      bad=1
    fi
  }
  echo "generate.sh: checking the pictures in $here"
  expect theme.jpg '%m %wx%h' 'JPEG 1021x770'
  local name
  for name in caption-minimize caption-maximize caption-restore; do
    expect "$name.png" '%m %wx%h %[channels]' 'PNG 26x18 srgba'
  done
  for name in caption-close msgbox-close; do
    expect "$name.png" '%m %wx%h %[channels]' 'PNG 38x18 srgba'
  done
  for name in page-single page-batch page-about; do
    expect "$name.png" '%m %wx%h %[channels]' 'PNG 256x256 srgba'
  done
  expect credit-banner.gif '%m %wx%h %g %T|' 'GIF 311x168 311x168+0+0 20|GIF 311x168 311x168+0+0 20|GIF 311x168 311x168+0+0 20|'
  # GDI+ takes a frame's delay only from an extension right before the frame's image.
  if LC_ALL=C grep -q ImageMagick "$here/credit-banner.gif"; then
    printf '  FAIL %-22s holds an extension between frame delays and images\n' credit-banner.gif
    bad=1
  fi
  expect check-mark.png '%m %wx%h %[channels]' 'PNG 13x12 srgb'
  expect arrow-up.png '%m %wx%h %[channels]' 'PNG 7x4 srgba'
  expect arrow-down.png '%m %wx%h %[channels]' 'PNG 7x4 srgba'
  expect arrow-left.png '%m %wx%h %[channels]' 'PNG 4x7 srgba'
  expect arrow-right.png '%m %wx%h %[channels]' 'PNG 4x7 srgba'
  expect split-arrow.png '%m %wx%h %[channels]' 'PNG 7x5 srgba'
  expect program.ico '%m %wx%h %[channels]|' 'ICO 16x16 srgba|ICO 32x32 srgba|ICO 48x48 srgba|'
  # The theme must read as a mid blue-green: red below green and blue, neither dark nor white.
  local mean
  mean="$(convert "$here/theme.jpg" -resize 1x1\! -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:)"
  local r g b
  read -r r g b <<<"$mean"
  if [ "$r" -lt "$g" ] && [ "$r" -lt "$b" ] && [ "$g" -ge 100 ] && [ "$g" -le 200 ] && [ "$b" -ge 100 ] && [ "$b" -le 200 ]; then
    printf '  ok   %-22s average colour %s\n' theme.jpg "$mean"
  else
    printf '  FAIL %-22s average colour %s is not a mid blue-green\n' theme.jpg "$mean"
    bad=1
  fi
  [ "$bad" -eq 0 ] || { echo "generate.sh: some pictures are wrong" >&2; exit 1; }
  echo "generate.sh: all pictures as expected"
}

# ---------------------------------------------------------------------------------------------
# Contact sheet: every picture on mid grey, small ones enlarged without smoothing, labelled.
tile() { # tile out.png source scale-percent label
  convert "$2" -filter point -resize "$3%" -background 'rgb(128,128,128)' -gravity center \
    -extent "$(convert "$2" -filter point -resize "$3%" -format '%[fx:w+24]x%[fx:h+24]' info:)" \
    \( +size -background none -fill white -font "$font_label" -pointsize 13 label:"$4" \) \
    -background none -gravity center -append -bordercolor none -border 8 "$1"
}

contact_sheet() {
  local t="$work/tiles" i
  mkdir -p "$t"
  tile "$t/theme.png" "$here/theme.jpg" 40 "theme.jpg (1021x770, at 40%)"
  for i in 0 1 2; do
    tile "$t/banner-$i.png" "$here/credit-banner.gif[$i]" 100 "credit-banner.gif frame $((i + 1))"
  done
  tile "$t/single.png" "$here/page-single.png" 100 "page-single.png"
  tile "$t/batch.png" "$here/page-batch.png" 100 "page-batch.png"
  tile "$t/about.png" "$here/page-about.png" 100 "page-about.png"
  for i in 0 1 2; do
    tile "$t/ico-$i.png" "$here/program.ico[$i]" 200 "program.ico #$((i + 1)) (x2)"
  done
  for i in caption-minimize caption-maximize caption-restore caption-close msgbox-close; do
    tile "$t/$i.png" "$here/$i.png" 400 "$i.png (x4)"
  done
  tile "$t/check.png" "$here/check-mark.png" 800 "check-mark.png (x8)"
  for i in arrow-up arrow-down arrow-left arrow-right split-arrow; do
    tile "$t/$i.png" "$here/$i.png" 1000 "$i.png (x10)"
  done
  convert -background none -gravity north \
    \( "$t/theme.png" "$t/single.png" "$t/batch.png" "$t/about.png" +append \) \
    \( "$t"/banner-*.png "$t/ico-2.png" "$t/ico-1.png" "$t/ico-0.png" +append \) \
    \( "$t/caption-minimize.png" "$t/caption-maximize.png" "$t/caption-restore.png" \
       "$t/caption-close.png" "$t/msgbox-close.png" "$t/check.png" +append \) \
    \( "$t/arrow-up.png" "$t/arrow-down.png" "$t/arrow-left.png" "$t/arrow-right.png" \
       "$t/split-arrow.png" +append \) \
    -gravity northwest -append +repage -background 'rgb(60,60,60)' -flatten -bordercolor 'rgb(60,60,60)' -border 8 \
    -depth 8 "${png_opts[@]}" "$repo/docs/skin-pictures.png"
  echo "generate.sh: wrote $repo/docs/skin-pictures.png"
}

if [ "$draw" -eq 1 ]; then
  draw_theme
  draw_caption_glyphs
  draw_page_icons
  draw_credit_banner
  draw_small_glyphs
fi
check
if [ "$sheet" -eq 1 ]; then contact_sheet; fi
