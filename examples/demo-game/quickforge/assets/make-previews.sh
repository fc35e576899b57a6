#!/usr/bin/env bash
# Regenerates the preview media of the demo wizard (wizard.toml in the folder
# above this one). Everything is drawn from scratch with Debian's ImageMagick 6
# (/usr/bin/convert) and ffmpeg: no source images are read, the only font is
# DejaVu. Scenes are drawn small (a 640x240 panorama, viewed through a 320x240
# or 426x240 window) and scaled up with nearest-neighbour for chunky pixels.
#
# Usage: bash make-previews.sh            (writes next to this script)
# Re-running it rewrites the same files byte for byte: random-looking detail
# comes from a fixed-seed generator in awk, the tools run single-threaded and
# no timestamps or tool versions are written into the files.
set -euo pipefail

OUT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
IM=/usr/bin/convert          # the real ImageMagick, not a look-alike on PATH
FONT=/usr/share/fonts/truetype/dejavu
FONT_SANS="$FONT/DejaVuSans.ttf"
FONT_BOLD="$FONT/DejaVuSans-Bold.ttf"
FONT_COND="$FONT/DejaVuSansCondensed.ttf"

for tool in "$IM" ffmpeg ffprobe awk; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done
for f in "$FONT_SANS" "$FONT_BOLD" "$FONT_COND"; do
  [[ -f $f ]] || { echo "missing font: $f (apt-get install fonts-dejavu-core fonts-dejavu-extra)" >&2; exit 1; }
done

export MAGICK_THREAD_LIMIT=1 OMP_NUM_THREADS=1 LC_ALL=C
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT

FPS=30

im() { "$IM" "$@"; }

# --- world geometry -----------------------------------------------------------
# Panorama PW x PH low-res pixels; camera 1 unit above the floor, looking along
# +z; a point (X, Y, z) lands at x = CX + F*X/z, y = HZ + F*(1-Y)/z.
PW=640 PH=240 CX=320 HZ=124 F=240

# awk with the world constants and a small fixed-seed generator (Park-Miller)
awkw() {
  awk -v CX=$CX -v HZ=$HZ -v F=$F -v PW=$PW -v PH=$PH "$@"
}
AWK_LIB='
function rnd() { S = (S * 16807) % 2147483647; return S / 2147483647 }
function ri(n) { return int(rnd() * n) }
'

# Scales a low-res picture up with nearest-neighbour by an integer factor and
# then down to the exact size with an area filter (keeps the chunky look).
# up SRC DST WxH FACTOR
up() {
  im "$1" -filter point -resize "$4"00% -filter box -resize "$3"\! "$2"
}

# Width in pixels of a line of text: textw FONT SIZE TEXT
textw() { im -font "$1" -pointsize "$2" label:"$3" -format '%w\n' info:; }

# Final JPEG: strip metadata for byte-stable output.
jpg() { im "$1" -strip -sampling-factor 4:2:0 -quality 85 "$2"; }

# --- the world ------------------------------------------------------------------

# Sky: smooth dusk gradient plus the sun's glow, then ordered-dithered to a few
# levels per channel for the banded pixel-art look.
make_sky() {
  im -size ${PW}x50 gradient:'#0a0f2e'-'#1f2d64' \
     -size ${PW}x34 gradient:'#1f2d64'-'#574786' \
     -size ${PW}x34 gradient:'#574786'-'#e08a44' \
     -size ${PW}x$((PH - 118)) xc:'#e89a48' -append +repage \
     \( -size 240x120 radial-gradient:'#7a3c1a'-black \) -geometry +252+50 -compose screen -composite \
     \( -size 96x96 radial-gradient:'#8a5a28'-black \) -geometry +324+52 -compose screen -composite \
     -compose over -ordered-dither o4x4,9,9,8 "$T/sky.png"
}

# Stars, cloud streaks, sun, hills and the watchtower, as an MVG drawing.
sky_mvg() {
  awkw "$AWK_LIB"'
  BEGIN {
    S = 20240611
    for (i = 0; i < 70; i++) {
      x = ri(PW); y = ri(64) + int(rnd() * rnd() * 10)
      c = (rnd() < 0.7) ? "#c9c6e8" : "#fff6d8"
      printf "fill %s point %d,%d\n", c, x, y
      if (rnd() < 0.12) printf "fill #7f80b8 point %d,%d point %d,%d point %d,%d point %d,%d\n", x-1,y,x+1,y,x,y-1,x,y+1
    }
    # wispy cloud streaks, lit from below near the horizon
    split("30 70 118 150 205 260 300 410 455 500 560 600", cxs, " ")
    for (i = 1; i <= 12; i++) {
      cx = cxs[i]; cy = 30 + ri(55); len = 18 + ri(40)
      top = (cy < 55) ? "#3d4478" : "#6e5c92"
      low = (cy < 55) ? "#55578c" : "#b07a78"
      for (k = 0; k < 3; k++) {
        x0 = cx + ri(20) - 10; l = len - k * 6 - ri(8); if (l < 6) l = 6
        printf "fill %s rectangle %d,%d %d,%d\n", top, x0, cy + k * 2, x0 + l, cy + k * 2
        printf "fill %s rectangle %d,%d %d,%d\n", low, x0 + 2, cy + k * 2 + 1, x0 + l - 3, cy + k * 2 + 1
      }
    }
    # sun
    printf "fill #f7c46a circle 372,100 372,77\n"
    printf "fill #ffe6a6 circle 372,100 372,79\n"
    # far hills
    printf "fill #6a5690 polygon"
    for (x = -4; x <= PW + 4; x += 4) {
      y = 106 - 6 * sin(x / 41) - 5 * sin(x / 17 + 1) - 2 * sin(x / 7.3)
      if (x > 232 && x < 270) y = y - (19 - (x - 251) * (x - 251) / 20) * (((x - 251) ^ 2 < 380) ? 1 : 0)
      printf " %d,%d", x, y
    }
    printf " %d,%d %d,%d\n", PW + 4, PH, -4, PH
    # watchtower on the tall hill, with a lit window
    printf "fill #3b2f55 rectangle 247,71 255,92\n"
    printf "fill #3b2f55 rectangle 245,67 257,72\n"
    printf "fill #3b2f55 rectangle 245,64 246,67 rectangle 249,64 250,67 rectangle 253,64 254,67 rectangle 256,64 257,67\n"
    printf "fill #ffb347 rectangle 250,75 251,77\n"
    printf "fill #d88a44 point 248,71 point 252,71\n"
    # near hills
    printf "fill #4b3c6c polygon"
    for (x = -4; x <= PW + 4; x += 3) {
      y = 113 - 4 * sin(x / 29 + 2) - 3 * sin(x / 11) - 1.5 * sin(x / 5.1 + 0.5)
      printf " %d,%d", x, y
    }
    printf " %d,%d %d,%d\n", PW + 4, PH, -4, PH
    # dark plain beyond the parapet, orange haze on it near the sun
    printf "fill #2e2540 rectangle 0,118 %d,%d\n", PW, PH
    printf "fill #5a3a48 rectangle 300,118 440,119\n"
  }'
}

# Flagstone floor texture, 16 px per world unit, X -22..22, z 1..16 (far at top).
floor_mvg() {
  awkw "$AWK_LIB"'
  BEGIN {
    S = 777
    split("#4b3d55 #453850 #52425b #3f3349 #4e3f52 #58465a", pal, " ")
    printf "fill #241c2c rectangle 0,0 703,239\n"
    for (r = 0; r < 15; r++) {
      y0 = r * 16; x0 = -ri(16)
      while (x0 < 704) {
        w = 16 + 8 * ri(3)
        c = pal[1 + ri(6)]
        printf "fill %s rectangle %d,%d %d,%d\n", c, x0 + 1, y0 + 1, x0 + w - 1, y0 + 15
        printf "fill #6a5670 rectangle %d,%d %d,%d\n", x0 + 1, y0 + 1, x0 + w - 2, y0 + 1
        printf "fill #30263a rectangle %d,%d %d,%d\n", x0 + 2, y0 + 15, x0 + w - 1, y0 + 15
        for (k = 0; k < 4; k++) printf "fill #3a2e44 point %d,%d\n", x0 + 2 + ri(w - 3), y0 + 3 + ri(11)
        if (rnd() < 0.15) { cx = x0 + 3 + ri(w - 6); cy = y0 + 3
          for (k = 0; k < 8; k++) { printf "fill #2a2132 point %d,%d\n", cx, cy + k; cx += ri(3) - 1 } }
        x0 += w
      }
    }
  }'
}

# Brick wall texture: 16 px per unit, 6.5 x 2.8 units, battlements on top.
wall_mvg() {
  awkw "$AWK_LIB"'
  BEGIN {
    S = 4242
    split("#5a4a6c #524463 #5f4d6c #4a3d5c #564766", pal, " ")
    printf "fill #2a2238 rectangle 0,6 103,44\n"
    for (r = 0; r < 10; r++) {
      y0 = 6 + r * 4; off = (r % 2) * 4
      for (x0 = -off; x0 < 104; x0 += 8) {
        printf "fill %s rectangle %d,%d %d,%d\n", pal[1 + ri(5)], x0 + 1, y0 + 1, x0 + 7, y0 + 3
        printf "fill #6f5c7c rectangle %d,%d %d,%d\n", x0 + 1, y0 + 1, x0 + 6, y0 + 1
      }
    }
    for (x0 = 0; x0 < 104; x0 += 10) {
      printf "fill #4e405f rectangle %d,0 %d,6\n", x0, x0 + 5
      printf "fill #6f5c7c rectangle %d,0 %d,0\n", x0, x0 + 5
    }
    printf "fill #b0744e rectangle 0,6 103,6\n"
  }'
}

# The far parapet (z=16) with a gate in front of the sun.
parapet_mvg() {
  awkw "$AWK_LIB"'
  BEGIN {
    S = 99
    printf "fill #372d4c rectangle 0,119 %d,139\n", PW
    for (y = 119; y < 139; y += 4) {
      printf "fill #2a223c rectangle 0,%d %d,%d\n", y + 3, PW, y + 3
      off = ((y - 119) / 4 % 2) * 4
      for (x = off; x < PW; x += 8) printf "fill #2a223c point %d,%d\n", x, y + 1 + (y % 2)
    }
    for (x = 2; x < PW; x += 12) {
      printf "fill #372d4c rectangle %d,114 %d,119\n", x, x + 6
      printf "fill #a8704e rectangle %d,114 %d,114\n", x, x + 6
    }
    printf "fill #a8704e rectangle 0,119 %d,119\n", PW
    # the gate: a gap with two taller posts
    printf "fill #2e2540 rectangle 356,112 388,139\n"
    printf "fill #e89a48 rectangle 356,112 388,118\n"
    printf "fill #b8673c rectangle 356,118 388,119\n"
    printf "fill #4a3648 rectangle 356,120 388,121\n"
    for (i = 0; i < 2; i++) { x = (i == 0) ? 347 : 388
      printf "fill #30273f rectangle %d,102 %d,139\n", x, x + 9
      printf "fill #30273f polygon %d,102 %d,96 %d,102\n", x - 1, x + 4, x + 10
      printf "fill #c07c50 rectangle %d,102 %d,139\n", (i == 0) ? x + 9 : x, (i == 0) ? x + 9 : x
      for (y = 105; y < 139; y += 5) printf "fill #241d33 rectangle %d,%d %d,%d\n", x, y, x + 9, y }
  }'
}

# Wall-mounted torch sprite (flame + bracket), 11x17.
torch_png() {
  im -size 11x17 xc:none \
     -fill '#20182a' -draw "rectangle 4,11 6,16" -draw "rectangle 2,10 8,11" \
     -fill '#e8642c' -draw "ellipse 5,7 4,5 0,360" \
     -fill '#ffb040' -draw "ellipse 5,8 2,3 0,360" \
     -fill '#fff0b0' -draw "rectangle 5,8 5,9" "$1"
}

# Builds the panorama $T/world.png (640x240): sky, parapet, floor, side walls.
make_world() {
  make_sky
  sky_mvg >"$T/sky.mvg"
  im "$T/sky.png" -draw "$(cat "$T/sky.mvg")" "$T/w_sky.png"
  floor_mvg >"$T/floor.mvg"
  im -size 704x240 xc:none -draw "$(cat "$T/floor.mvg")" "$T/floor_tex.png"
  # floor in perspective, shaded darker towards the camera, a sun-path on it
  im "$T/floor_tex.png" -virtual-pixel transparent -mattecolor none \
     -filter point -interpolate nearest-neighbor -define distort:viewport=${PW}x${PH}+0+0 \
     -distort Perspective "0,0 -10,139  704,0 650,139  0,240 -4960,364  704,240 5600,364" "$T/floor_d.png"
  im "$T/floor_d.png" \
     \( -size ${PW}x139 xc:white -size ${PW}x$((PH - 139)) gradient:'#d8c8d8'-'#4c4458' -append +repage \) \
     -compose multiply -composite \
     \( -size ${PW}x${PH} xc:black -fill '#3c220f' -draw "polygon 360,139 384,139 440,240 304,240" -blur 0x5 \) \
     -compose screen -composite "$T/floor_d.png" -compose dstin -composite -compose over \
     -ordered-dither o4x4,10,10,9 "$T/w_floor.png"
  wall_mvg >"$T/wall.mvg"
  im -size 104x45 xc:none -draw "$(cat "$T/wall.mvg")" "$T/wall_tex.png"
  # side walls at X=-4 and X=+4 from z=1.5 to z=8, 2.8 units tall with battlements
  im "$T/wall_tex.png" \( -size 45x104 gradient:'#a898b8'-'#6e6284' -rotate 90 \) \
     -compose multiply -composite "$T/wall_tex.png" -compose dstin -composite -compose over "$T/wall_shade.png"
  im "$T/wall_shade.png" -virtual-pixel transparent -mattecolor none -filter point -interpolate nearest-neighbor \
     -define distort:viewport=${PW}x${PH}+0+0 \
     -distort Perspective "0,0 -320,-164  104,0 200,70  0,45 -320,284  104,45 200,154" "$T/wall_l.png"
  im "$T/wall_shade.png" -flop -virtual-pixel transparent -mattecolor none -filter point -interpolate nearest-neighbor \
     -define distort:viewport=${PW}x${PH}+0+0 \
     -distort Perspective "0,0 440,70  104,0 960,-164  0,45 440,154  104,45 960,284" "$T/wall_r.png"
  parapet_mvg >"$T/parapet.mvg"
  torch_png "$T/torch.png"
  im "$T/w_sky.png" -draw "$(cat "$T/parapet.mvg")" "$T/w_floor.png" -composite \
     "$T/wall_l.png" -composite "$T/wall_r.png" -composite \
     -fill '#2a2238' -draw "rectangle 185,82 200,154" -draw "rectangle 440,82 455,154" \
     -fill '#3a3050' -draw "rectangle 185,70 192,82" -draw "rectangle 448,70 455,82" \
     -fill '#1f1a2b' -draw "line 185,94 199,94 line 185,106 199,106 line 185,118 199,118 line 185,130 199,130 line 185,142 199,142" \
     -draw "line 441,94 455,94 line 441,106 455,106 line 441,118 455,118 line 441,130 455,130 line 441,142 455,142" \
     "$T/world_nt.png"
  # torch glow on the walls, then the torches
  im "$T/world_nt.png" \
     \( -size ${PW}x${PH} xc:black -fill '#6a3414' -draw "circle 172,100 172,76" -draw "circle 468,100 468,76" -blur 0x10 \
        \( "$T/wall_l.png" "$T/wall_r.png" -composite -alpha extract \) -compose multiply -composite \) \
     -compose screen -composite -compose over \
     "$T/torch.png" -geometry +166+90 -composite \
     "$T/torch.png" -geometry +462+90 -composite \
     "$T/world.png"
}

# --- sprites --------------------------------------------------------------------

# First-person weapon held in a gloved hand, 120x100, muzzles at the top.
weapon_png() {
  im -size 120x100 xc:none \
     -fill '#1e1828' -draw "polygon 27,99 93,99 79,38 41,38" \
     -fill '#3a3246' -draw "polygon 30,99 90,99 77,41 43,41" \
     -fill '#5e5272' -draw "polygon 30,99 36,99 47,41 43,41" \
     -fill '#2a2334' -draw "polygon 84,99 90,99 77,41 74,41" \
     -fill '#4a4058' -draw "polygon 43,41 77,41 73,30 47,30" \
     -fill '#1e1828' -draw "roundrectangle 45,4 59,38 4,4" -draw "roundrectangle 61,4 75,38 4,4" \
     -fill '#343040' -draw "roundrectangle 47,5 57,37 3,3" -draw "roundrectangle 63,5 73,37 3,3" \
     -fill '#7a6c8c' -draw "rectangle 48,9 48,34" -draw "rectangle 64,9 64,34" \
     -fill '#e09a5a' -draw "rectangle 49,5 55,5" -draw "rectangle 65,5 71,5" \
     -fill '#0e0a14' -draw "ellipse 52,8 3,2 0,360" -draw "ellipse 68,8 3,2 0,360" \
     -fill '#8a6128' -draw "rectangle 44,21 76,26" \
     -fill '#d8a452' -draw "rectangle 44,21 76,22" \
     -fill '#6a4a20' -draw "rectangle 44,26 76,26" \
     -fill '#2a1a10' -draw "polygon 56,47 60,43 64,47 60,51" \
     -fill '#ff9a3a' -draw "polygon 57,47 60,44 63,47 60,50" \
     -fill '#fff0b0' -draw "point 60,46" \
     -fill '#2a1a14' -draw "polygon 66,99 66,66 76,57 94,58 104,70 106,99" \
     -fill '#5c3b2c' -draw "polygon 68,99 68,67 77,59 93,60 102,71 104,99" \
     -fill '#7e5238' -draw "polygon 70,70 78,61 92,62 80,66 72,74" \
     -fill '#2a1a14' -draw "roundrectangle 34,60 70,70 4,4" -draw "roundrectangle 32,70 70,80 4,4" -draw "roundrectangle 31,80 70,90 4,4" \
     -fill '#5c3b2c' -draw "roundrectangle 35,61 70,69 3,3" -draw "roundrectangle 33,71 70,79 3,3" -draw "roundrectangle 32,81 70,89 3,3" \
     -fill '#8a5a3e' -draw "rectangle 37,62 60,62" -draw "rectangle 35,72 60,72" -draw "rectangle 34,82 60,82" \
     -fill '#3c261c' -draw "rectangle 48,61 48,69" -draw "rectangle 47,71 47,79" -draw "rectangle 46,81 46,89" \
     -fill '#b8863a' -draw "rectangle 72,90 104,94" \
     -fill '#e0b060' -draw "rectangle 72,90 104,90" \
     "$1"
}

# Floating one-eyed gremlin ("gloomwisp"), 32x36, lit from behind by the sun.
wisp_png() {
  im -size 32x36 xc:none \
     -fill '#2a1838' -draw "polygon 8,20 24,20 22,28 19,25 16,34 13,25 10,28" \
     -fill '#e0905a' -draw "polygon 7,7 9,0 12,6" -draw "polygon 25,7 23,0 20,6" \
     -fill '#d8c8a8' -draw "polygon 8,7 9,2 11,6" -draw "polygon 24,7 23,2 21,6" \
     -fill '#e0905a' -draw "circle 16,15 16,4" \
     -fill '#321c42' -draw "circle 16,16 16,5" \
     -fill '#4a2a5e' -draw "circle 15,15 15,6" \
     -fill '#6a3e80' -draw "ellipse 12,10 4,2 0,360" \
     -fill '#ffe070' -draw "ellipse 16,14 5,4 0,360" \
     -fill '#fff8d0' -draw "ellipse 15,13 2,1 0,360" \
     -fill '#b01c1c' -draw "rectangle 16,12 17,16" \
     -fill '#140a1c' -draw "polygon 11,20 21,20 19,23 13,23" \
     -fill '#e8e0d0' -draw "point 13,20 point 15,20 point 17,20 point 19,20" \
     "$1"
}

# Hooded hero seen from behind, 120x130, rim-lit from the upper right.
hero_png() {
  local hood='ellipse 60,26 15,17 0,360' drape='polygon 44,30 76,30 86,56 34,56'
  local sh='ellipse 60,62 44,14 0,360' body='polygon 17,62 103,62 108,130 12,130'
  local arm='polygon 94,60 112,66 118,84 104,90' gun='polygon 108,80 121,66 124,70 113,86'
  im -size 126x130 xc:none \
     -fill '#e8945a' -draw "translate 1,-1 $hood" -draw "translate 1,-1 $drape" -draw "translate 1,-1 $sh" \
       -draw "translate 1,-1 $body" -draw "translate 1,-1 $arm" -draw "translate 1,-1 $gun" \
     -fill '#1d1628' -draw "$hood" -draw "$drape" -draw "$sh" -draw "$body" -draw "$arm" \
     -fill '#2b2238' -draw "$gun" -fill '#ff9a3a' -draw "point 122,68" \
     -fill '#271e35' -draw "ellipse 58,22 9,11 0,360" -draw "polygon 24,64 40,58 36,74" \
     -fill '#120c1a' -draw "polygon 38,72 41,72 34,128 30,128" -draw "polygon 80,72 83,72 90,128 86,128" \
       -draw "polygon 59,70 61,70 61,128 59,128" -draw "polygon 56,30 60,40 64,30 60,48" \
     -fill '#4a3224' -draw "polygon 28,60 34,58 96,112 90,116" \
     -fill '#b8863a' -draw "rectangle 58,82 62,86" \
     "$1"
}

# --- scenes ---------------------------------------------------------------------

# Puts the gloomwisps into a panorama; $3 is a vertical hover offset in pixels.
# add_wisps IN OUT [HOVER]
add_wisps() {
  local h=${3:-0}
  im "$1" \
     -draw "fill #120c18 fill-opacity 0.55 ellipse 285,151 7,1 0,360 ellipse 364,168 12,2 0,360" \
     \( "$T/wisp.png" -filter point -resize 24x27\! \) -geometry +273+$((104 + h)) -composite \
     \( "$T/wisp.png" -filter point -resize 39x44\! \) -geometry +344+$((89 - h)) -composite \
     "$2"
}

# Window into the panorama: view IN OUT WIDTH OFFSET
view() { im "$1" -crop "$3"x240+"$4"+0 +repage "$2"; }
view43() { view "$1" "$2" 320 160; }
view169() { view "$1" "$2" 426 107; }

# First-person weapon at the bottom centre: add_weapon IN OUT [DX DY]
add_weapon() {
  local w; w=$(im "$1" -format %w info:)
  im "$1" "$T/weapon.png" -geometry +$((w / 2 - 60 + ${3:-0}))+$((146 + ${4:-0})) -composite "$2"
}

make_sprites() {
  weapon_png "$T/weapon.png"
  wisp_png "$T/wisp.png"
  hero_png "$T/hero.png"
  crosshair_png "$T/crosshair.png"
}

# --- HUDs -----------------------------------------------------------------------

# Chunky bevelled counters drawn in low-res pixels, in the bottom corners.
# hud_vanilla IN OUT SCALE_PERCENT MARGIN
hud_vanilla() {
  local w; w=$(im "$1" -format %w info:)
  local mvg
  mvg=$(awk -v W="$w" -v S="$3" -v M="$4" 'function r(v) { return int(v * S / 100 + 0.5) }
  function panel(x0, y0, pw, ph) {
    x1 = x0 + pw - 1; y1 = y0 + ph - 1
    printf "fill #120c18 rectangle %d,%d %d,%d\n", x0, y0, x1, y1
    printf "fill #8c7e96 rectangle %d,%d %d,%d\n", x0 + 1, y0 + 1, x1 - 1, y1 - 1
    printf "fill #2c2434 rectangle %d,%d %d,%d\n", x0 + 3, y0 + 3, x1 - 1, y1 - 1
    printf "fill #554a5e rectangle %d,%d %d,%d\n", x0 + 3, y0 + 3, x1 - 3, y1 - 3
    printf "fill #6c5f74 rectangle %d,%d %d,%d\n", x0 + 5, y0 + 5, x1 - 5, y1 - 5
    printf "fill #241c2c rectangle %d,%d %d,%d\n", x0 + 5, y0 + 5, x1 - 6, y1 - 6
    printf "fill #c8b8d0 point %d,%d point %d,%d point %d,%d point %d,%d\n", x0 + 2, y0 + 2, x1 - 2, y0 + 2, x0 + 2, y1 - 2, x1 - 2, y1 - 2
  }
  BEGIN {
    pw = r(84); ph = r(32); y0 = 240 - M - ph
    panel(M, y0, pw, ph); panel(W - M - pw, y0, pw, ph)
    # health: red cross on a bone-white tile
    s = r(16); ix = M + r(9); iy = y0 + int((ph - s) / 2)
    printf "fill #1a1016 rectangle %d,%d %d,%d\n", ix - 1, iy - 1, ix + s, iy + s
    printf "fill #e8e0d0 rectangle %d,%d %d,%d\n", ix, iy, ix + s - 1, iy + s - 1
    t = int(s / 3); printf "fill #c81e1e rectangle %d,%d %d,%d\n", ix + t, iy + 2, ix + s - 1 - t, iy + s - 3
    printf "fill #c81e1e rectangle %d,%d %d,%d\n", ix + 2, iy + t, ix + s - 3, iy + s - 1 - t
    # ammo: three shells
    bx = W - M - pw + r(9); by = y0 + int((ph - r(16)) / 2)
    for (k = 0; k < 3; k++) { x = bx + k * r(6)
      printf "fill #1a1016 rectangle %d,%d %d,%d\n", x - 1, by - 1, x + r(4), by + r(16)
      printf "fill #b82a1a rectangle %d,%d %d,%d\n", x, by, x + r(4) - 1, by + r(11)
      printf "fill #e0584a rectangle %d,%d %d,%d\n", x, by, x, by + r(11)
      printf "fill #d8a040 rectangle %d,%d %d,%d\n", x, by + r(11) + 1, x + r(4) - 1, by + r(16) - 1 }
    # crosshair
    cx = int(W / 2); cy = 120
    printf "fill #ffcc33 rectangle %d,%d %d,%d rectangle %d,%d %d,%d\n", cx - 4, cy, cx - 2, cy, cx + 2, cy, cx + 4, cy
    printf "rectangle %d,%d %d,%d rectangle %d,%d %d,%d\n", cx, cy - 4, cx, cy - 2, cx, cy + 2, cx, cy + 4
    print "TEXT", r(22), M + r(29), y0 + int(ph / 2) + r(8), W - M - r(32), y0 + int(ph / 2) + r(8)
  }')
  local t; t=$(grep '^TEXT' <<<"$mvg"); mvg=$(grep -v '^TEXT' <<<"$mvg")
  local pt hx hy ax ay
  read -r _ pt hx hy ax ay <<<"$t"
  im "$1" -draw "$mvg" +antialias -font "$FONT_BOLD" -pointsize "$pt" \
     -fill '#1a0e08' -annotate +$((hx + 1))+$((hy + 1)) 86 -annotate +$((ax + 1))+$((ay + 1)) 24 \
     -fill '#ffcc33' -annotate +"$hx"+"$hy" 86 -annotate +"$ax"+"$ay" 24 "$2"
}

# Slim, clean counters drawn at full resolution, plus a message console, a
# subtitle line and an objective marker. Works on the upscaled picture.
# hud_modern IN OUT FONT_PX MARGIN MARKER_X MARKER_Y
hud_modern() {
  local w h; read -r w h < <(im "$1" -format '%w %h\n' info:)
  local f=$3 m=$4 mx=$5 my=$6
  local geo; geo=$(awk -v W="$w" -v H="$h" -v f="$f" -v m="$m" 'BEGIN {
    bw = int(f * 4.6); bh = (f >= 28) ? 4 : 3
    # health: plus icon, number, slim bar
    hy = H - m - bh; printf "HBAR %d %d %d %d %d\n", m, hy, m + bw, hy + bh - 1, m + int(bw * 0.86)
    printf "HNUM %d %d\n", m + int(f * 1.15), hy - int(f * 0.35)
    printf "HICON %d %d %d\n", m + int(f * 0.4), hy - int(f * 0.7), int(f * 0.32)
    printf "ABAR %d %d %d\n", W - m - bw, hy, W - m
    printf "ANUM %d %d\n", m, H - hy + int(f * 0.35)
    printf "CON %d %d %d %d %d\n", m, m, m + int(f * 10.5), m + int(f * 1.9), int(f * 0.5)
    printf "SUB %d %d %d\n", int(H * 0.60), int(H * 0.60) + int(f * 1.1), int(f * 0.55)
    printf "XH %d %d\n", W / 2, H / 2
  }')
  local _ a b c d e hbar hnum hicon abar anum con sub xh
  hbar=$(grep '^HBAR' <<<"$geo" | cut -d' ' -f2-); hnum=$(grep '^HNUM' <<<"$geo" | cut -d' ' -f2-)
  hicon=$(grep '^HICON' <<<"$geo" | cut -d' ' -f2-); abar=$(grep '^ABAR' <<<"$geo" | cut -d' ' -f2-)
  anum=$(grep '^ANUM' <<<"$geo" | cut -d' ' -f2-); con=$(grep '^CON' <<<"$geo" | cut -d' ' -f2-)
  sub=$(grep '^SUB' <<<"$geo" | cut -d' ' -f2-); xh=$(grep '^XH' <<<"$geo" | cut -d' ' -f2-)
  read -r a b c d e <<<"$hbar"
  local draw="fill #0a0814 fill-opacity 0.35 roundrectangle $((a - m / 2)),$((b - f * 2)) $((c + m / 2)),$((d + m / 2)) 6,6"
  draw+=" roundrectangle $((w - c - m / 2)),$((b - f * 2)) $((w - a + m / 2)),$((d + m / 2)) 6,6"
  draw+=" fill-opacity 1 fill #ffffff fill-opacity 0.25 rectangle $a,$b $c,$d fill-opacity 1"
  draw+=" fill #7fe0c8 rectangle $a,$b $e,$d"
  local x1 x2; read -r x1 _ x2 <<<"$abar"
  local segs="" k n=10 sw=$(((x2 - x1 - 9 * 2) / 10))
  for ((k = 0; k < n; k++)); do
    local sx=$((x1 + k * (sw + 2)))
    if ((k < 5)); then segs+=" fill #ffb347 rectangle $sx,$b $((sx + sw - 1)),$d"
    else segs+=" fill #ffffff fill-opacity 0.25 rectangle $sx,$b $((sx + sw - 1)),$d fill-opacity 1"; fi
  done
  draw+="$segs"
  local ix iy ir; read -r ix iy ir <<<"$hicon"
  local t=$(((ir + 2) / 3))
  draw+=" fill #7fe0c8 rectangle $((ix - t)),$((iy - ir)) $((ix + t)),$((iy + ir)) rectangle $((ix - ir)),$((iy - t)) $((ix + ir)),$((iy + t))"
  local cx1 cy1 cx2 cy2 cf; read -r cx1 cy1 cx2 cy2 cf <<<"$con"
  draw+=" fill #0a0814 fill-opacity 0.5 roundrectangle $cx1,$cy1 $cx2,$cy2 5,5 fill-opacity 1"
  draw+=" fill #ffb347 circle $((cx1 + cf)),$((cy1 + cf * 3 / 2)) $((cx1 + cf + 2)),$((cy1 + cf * 3 / 2))"
  draw+=" fill #7fe0c8 circle $((cx1 + cf)),$((cy1 + cf * 3)) $((cx1 + cf + 2)),$((cy1 + cf * 3))"
  local sy1 sy2 sf sw; read -r sy1 sy2 sf <<<"$sub"
  local line='Keeper: Hold the courtyard until nightfall.'
  sw=$(textw "$FONT_SANS" "$sf" "$line")
  local sx1=$(((w - sw) / 2 - sf)) sx2=$(((w + sw) / 2 + sf))
  draw+=" fill #000000 fill-opacity 0.55 roundrectangle $sx1,$sy1 $sx2,$sy2 4,4 fill-opacity 1"
  local xx xy; read -r xx xy <<<"$xh"
  draw+=" fill #ffffff fill-opacity 0.85 circle $xx,$xy $((xx + 1)),$xy"
  draw+=" rectangle $((xx - 9)),$xy $((xx - 5)),$xy rectangle $((xx + 5)),$xy $((xx + 9)),$xy"
  draw+=" rectangle $xx,$((xy - 9)) $xx,$((xy - 5)) rectangle $xx,$((xy + 5)) $xx,$((xy + 9)) fill-opacity 1"
  draw+=" fill none stroke #ffb347 stroke-width 2 polygon $mx,$((my - 7)) $((mx + 7)),$my $mx,$((my + 7)) $((mx - 7)),$my"
  local hx hy ax ay; read -r hx hy <<<"$hnum"; read -r ax ay <<<"$anum"
  im "$1" -draw "$draw" -font "$FONT_COND" \
     -pointsize "$f" -fill '#00000080' -annotate +$((hx + 1))+$((hy + 1)) 86 -fill white -annotate +"$hx"+"$hy" 86 \
     -gravity southeast -fill '#00000080' -annotate +$((ax + f * 2 - 1))+$((ay - 1)) 24 -fill white -annotate +$((ax + f * 2))+"$ay" 24 \
     -pointsize $((f * 3 / 5)) -fill '#ffffffb0' -annotate +"$ax"+"$ay" '/ 50' \
     -gravity northwest -font "$FONT_SANS" -pointsize "$cf" -fill '#e8e4f0' \
       -annotate +$((cx1 + cf * 2))+$((cy1 + cf * 3 / 2 - cf * 3 / 5)) 'Picked up 8 rune shells' \
       -annotate +$((cx1 + cf * 2))+$((cy1 + cf * 3 - cf * 3 / 5)) 'The east gate is open' \
     -gravity north -pointsize "$sf" -fill '#ffe6a6' -annotate +0+$((sy1 + (sy2 - sy1 - sf * 4 / 3) / 2)) "$line" \
     -gravity northwest -pointsize $((f * 2 / 5 + 2)) -fill '#ffb347' -annotate +$((mx + 11))+$((my - 8)) '320 m' \
     "$2"
}

# --- shared pieces ----------------------------------------------------------------

# Crosshair sprite (low-res): a ring with ticks, 21x21, centre at 10,10.
crosshair_png() {
  local d="circle 10,10 10,4 line 10,0 10,4 line 10,16 10,20 line 0,10 4,10 line 16,10 20,10"
  im -size 21x21 xc:none \
     -fill none -stroke '#120c18' -strokewidth 3 -draw "$d" \
     -stroke '#fff2c0' -strokewidth 1 -draw "$d" \
     +antialias -stroke none -fill '#ff5a3a' -draw "rectangle 10,10 10,10" "$1"
}

# Chunky title lettering: gradient fill, dark outline and drop shadow.
# logo_png TEXT POINTSIZE DST
logo_png() {
  local w h
  read -r w h < <(im -font "$FONT_BOLD" -pointsize "$2" label:"$1" -format '%w %h\n' info:)
  w=$((w + 12)) h=$((h + 8))
  im -size ${w}x$h xc:black +antialias -font "$FONT_BOLD" -pointsize "$2" -fill white \
     -gravity center -annotate +0+0 "$1" -alpha off "$T/logo_mask.png"
  im \( -size ${w}x$((h * 5 / 9)) gradient:'#fff6c0'-'#ffa036' -size ${w}x$((h - h * 5 / 9)) gradient:'#ff9a30'-'#a02418' -append +repage \) \
     -ordered-dither o4x4,8,8,8 "$T/logo_mask.png" -alpha off -compose copy_opacity -composite "$T/logo_fill.png"
  im "$T/logo_mask.png" -morphology dilate square:2 "$T/logo_outline.png"
  im -size ${w}x$h xc:'#1a0c10' "$T/logo_outline.png" -alpha off -compose copy_opacity -composite "$T/logo_out.png"
  im -size ${w}x$h xc:none \
     \( "$T/logo_out.png" -fill '#0a0610' -colorize 100 \) -geometry +2+3 -compose over -composite \
     "$T/logo_out.png" -composite "$T/logo_fill.png" -composite \
     \( "$T/logo_mask.png" -morphology erode square:1 -negate "$T/logo_mask.png" -compose multiply -composite \
        -roll +0+1 "$T/logo_mask.png" -compose multiply -composite \
        -fill '#fffbe6' -opaque white -transparent black \) -compose over -composite \
     "$3"
}

# ffmpeg: low-res PNG frames -> VP9 WebM, upscaled chunky, no audio.
# webm FRAME_DIR OUT WIDTH HEIGHT [CRF]
webm() {
  ffmpeg -hide_banner -loglevel error -y -framerate $FPS -i "$1/%04d.png" \
    -vf "scale=iw*3:ih*3:flags=neighbor,scale=$3:$4:flags=area,format=yuv420p" \
    -c:v libvpx-vp9 -b:v 0 -crf "${5:-23}" -deadline good -cpu-used 1 -row-mt 0 -threads 1 \
    -tile-columns 0 -g 300 -an -sn -map_metadata -1 -fflags +bitexact -flags:v +bitexact \
    -metadata:s:v:0 handler_name= "$2"
}

# Gives the panorama 8 more rows above and below so the camera can bob.
pad_world() {
  im \( "$1" -crop ${PW}x8+0+0 +repage \) "$1" \( "$1" -crop ${PW}x8+0+$((PH - 8)) +repage \) -append +repage "$2"
}

# --- the previews -----------------------------------------------------------------

build_stills() {
  add_wisps "$T/world.png" "$T/pano.png"
  # the first-person game scene, 4:3 and 16:9
  view43 "$T/pano.png" "$T/s43.png"; add_weapon "$T/s43.png" "$T/fp43.png"
  view169 "$T/pano.png" "$T/s169.png"; add_weapon "$T/s169.png" "$T/fp169.png"

  # Screen shape: the 4:3 picture with black bars on a 16:9 screen
  hud_vanilla "$T/fp43.png" "$T/a.png" 100 4
  up "$T/a.png" "$T/a_up.png" 480x360 3
  im -size 640x360 xc:black "$T/a_up.png" -geometry +80+0 -composite "$T/screen_standard.png"
  jpg "$T/screen_standard.png" "$OUT/screen_standard.jpg"

  # HUDs
  hud_vanilla "$T/fp43.png" "$T/h.png" 100 4;  up "$T/h.png" "$T/h_up.png" 640x480 2
  jpg "$T/h_up.png" "$OUT/hud_vanilla_original.jpg"
  hud_vanilla "$T/fp169.png" "$T/h.png" 125 2; up "$T/h.png" "$T/h_up.png" 640x360 3
  jpg "$T/h_up.png" "$OUT/hud_vanilla_expanded.jpg"
  up "$T/fp43.png" "$T/fp43_up.png" 640x480 2
  up "$T/fp169.png" "$T/fp169_up.png" 640x360 3
  hud_modern "$T/fp43_up.png" "$T/h_up.png" 24 24 182 110
  jpg "$T/h_up.png" "$OUT/hud_modern_original.jpg"
  hud_modern "$T/fp169_up.png" "$T/h_up.png" 30 12 216 84
  jpg "$T/h_up.png" "$OUT/hud_modern_expanded.jpg"
  jpg "$T/fp43_up.png" "$OUT/hud_immersive.jpg"

  # Camera: the hero seen from behind
  im "$T/s43.png" "$T/hero.png" -geometry +34+112 -composite "$T/tp43.png"
  up "$T/tp43.png" "$T/t_up.png" 640x480 2
  jpg "$T/t_up.png" "$OUT/camera_third.jpg"

  # Crosshair fixed in the centre of the screen
  im "$T/tp43.png" "$T/crosshair.png" -geometry +150+110 -composite "$T/c.png"
  up "$T/c.png" "$T/c_up.png" 640x480 2
  jpg "$T/c_up.png" "$OUT/crosshair_static.jpg"

  # No cheats: the courtyard at sunset, nobody around
  view43 "$T/world.png" "$T/calm.png"
  up "$T/calm.png" "$T/calm_up.png" 640x480 2
  jpg "$T/calm_up.png" "$OUT/cheats_off.jpg"
}

# Title screen and main menu backdrop: sky, hills and the sun, no courtyard.
build_title_screens() {
  # taller sky above the sunset, a dark ridge in front
  local ridge
  ridge=$(awk 'BEGIN { printf "polygon"
    for (x = -2; x <= 322; x += 3) printf " %d,%d", x, 196 - 22 * exp(-((x - 70) / 60) ^ 2) - 3 * sin(x / 9) - 2 * sin(x / 4.3)
    printf " 322,240 -2,240\n" }')
  im \( -size 320x50 gradient:'#04061a'-'#0a0f2e' -ordered-dither o4x4,9,9,8 \) \
     \( "$T/w_sky.png" -crop 320x140+212+0 +repage \) \
     \( -size 320x50 xc:'#2e2540' \) -append +repage \
     -fill '#c9c6e8' -draw "point 30,12 point 71,33 point 122,8 point 190,22 point 233,41 point 281,14 point 300,37 point 12,44 point 160,30" \
     -fill '#e8945a' -draw "translate 0,-1 $ridge" -fill '#120c1a' -draw "$ridge" \
     \( "$T/hero.png" -filter box -resize 20x21\! -channel A -threshold 50% +channel \) -geometry +60+155 -composite \
     "$T/backdrop.png"
  logo_png QUICKFORGE 36 "$T/logo.png"
  logo_png QUICKFORGE 18 "$T/logo_small.png"
  # Title screen only
  im "$T/backdrop.png" \
     "$T/logo.png" -gravity north -geometry +0+30 -composite \
     +antialias -font "$FONT_BOLD" -pointsize 10 -kerning 3 \
     -fill '#120c1a' -annotate +1+85 'MOD PACK' -fill '#e8d8ff' -annotate +0+84 'MOD PACK' -kerning 0 \
     -font "$FONT_BOLD" -pointsize 11 -fill '#000000' -annotate +1+212 'PRESS ANY KEY' \
     -fill '#ffcc66' -annotate +0+211 'PRESS ANY KEY' \
     -font "$FONT_SANS" -pointsize 8 -fill '#6a5a8a' -gravity southeast -annotate +4+3 'v1.0' \
     "$T/title.png"
  up "$T/title.png" "$T/title_up.png" 640x480 2
  jpg "$T/title_up.png" "$OUT/startup_light.jpg"

  # Main menu over the darkened courtyard
  view43 "$T/world.png" "$T/m.png"
  im "$T/m.png" \( -size 320x240 xc:'#0a0614' -alpha set -channel A -evaluate set 55% +channel \) -composite \
     \( -size 120x240 gradient:'#0a0614'-'#0a0614' -alpha set -channel A -fx '0.75*(1-i/w)^0.5' +channel \) -composite \
     "$T/logo_small.png" -geometry +10+26 -composite \
     -fill '#ffb347' -draw "rectangle 14,90 110,103" -fill '#2a1408' -draw "polygon 18,93 18,100 22,96" \
     +antialias -font "$FONT_BOLD" -pointsize 11 \
     -fill '#1a0c10' -annotate +27+101 'NEW GAME' \
     -fill '#e8e0f0' -annotate +26+122 'CONTINUE' -annotate +26+142 'LOAD GAME' \
     -annotate +26+162 'OPTIONS' -annotate +26+182 'MODS' -annotate +26+202 'QUIT' \
     -font "$FONT_SANS" -pointsize 8 -fill '#8a7aaa' -gravity southeast -annotate +4+3 'v1.0' \
     "$T/menu.png"
  up "$T/menu.png" "$T/menu_up.png" 640x480 2
  jpg "$T/menu_up.png" "$OUT/startup_none.jpg"
}

# --- the clips ----------------------------------------------------------------------
# Every clip is a loop of P frames stored as P+1 frames: the last frame repeats
# the first, and it sits where the motion is slowest, so the loop has no seam.

# One frame of the first-person scene from the padded panorama.
# fp_frame OUT VIEW_W OFFSET_X CAM_DY HOVER WEAPON_DX WEAPON_DY [OVERLAY]
fp_frame() {
  local out=$1 vw=$2 ox=$3 dy=$4 h=$5 wx=$6 wy=$7 ov=${8:-}
  local args=("$T/world_pad.png"
    -draw "fill #120c18 fill-opacity 0.55 ellipse 285,159 7,1 0,360 ellipse 364,176 12,2 0,360"
    "$T/wisp_a.png" -geometry +273+$((112 + h)) -composite
    "$T/wisp_b.png" -geometry +344+$((97 - h)) -composite
    -crop "$vw"x240+"$ox"+$((8 + dy)) +repage
    "$T/weapon.png" -geometry +$((vw / 2 - 60 + wx))+$((146 + wy)) -composite)
  [[ -n $ov ]] && args+=("$ov" -composite)
  im "${args[@]}" "$out"
}

build_clip_prep() {
  pad_world "$T/world.png" "$T/world_pad.png"
  im "$T/wisp.png" -filter point -resize 24x27\! "$T/wisp_a.png"
  im "$T/wisp.png" -filter point -resize 39x44\! "$T/wisp_b.png"
}

# Widescreen: the camera turns slowly left and right; HUD at the edges.
build_widescreen() {
  local d="$T/f_wide" P=149 n ox h
  mkdir -p "$d"
  im -size 426x240 xc:none "$T/hud_clear.png"
  hud_vanilla "$T/hud_clear.png" "$T/hud_wide.png" 125 2
  for ((n = 0; n <= P; n++)); do
    read -r ox h < <(awk -v n=$n -v P=$P 'BEGIN { a = 2 * 3.14159265 * n / P
      x = 107 - 44 * cos(a); hv = 2 * cos(2 * a)
      printf "%d %d\n", (x >= 0) ? int(x + 0.5) : -int(-x + 0.5), (hv >= 0) ? int(hv + 0.5) : -int(-hv + 0.5) }')
    fp_frame "$d/$(printf %04d $n).png" 426 "$ox" 0 "$h" 0 0 "$T/hud_wide.png"
  done
  webm "$d" "$OUT/screen_widescreen.webm" 640 360
}

# First person: walking bob, weapon swaying in a low arc.
build_first_person() {
  local d="$T/f_fp" P=119 n dy h wx wy
  mkdir -p "$d"
  for ((n = 0; n <= P; n++)); do
    read -r dy h wx wy < <(awk -v n=$n -v P=$P 'function r(v) { return (v >= 0) ? int(v + 0.5) : -int(-v + 0.5) }
      BEGIN { a = 2 * 3.14159265 * n / P
      printf "%d %d %d %d\n", r(2 * sin(2 * a) ^ 2), r(2 * cos(2 * a)), r(7 * cos(2 * a)), r(5 * sin(2 * a) ^ 2) }')
    fp_frame "$d/$(printf %04d $n).png" 320 160 "$dy" "$h" "$wx" "$wy"
  done
  webm "$d" "$OUT/camera_first.webm" 480 360
}

# Third person: the crosshair glides from target to target and a shot lands
# where it rests (tracer, muzzle flash, impact spark).
build_crosshair_dynamic() {
  local d="$T/f_xh" P=119 n
  mkdir -p "$d"
  # per frame: hover, crosshair x y, flash (0/1), spark stage (0 = none)
  awk -v P=$P 'function r(v) { return (v >= 0) ? int(v + 0.5) : -int(-v + 0.5) }
    function ease(u) { return u * u * (3 - 2 * u) }
    BEGIN {
      # stops: A = small wisp, B = big wisp, C = the parapet by the gate
      for (n = 0; n <= P; n++) {
        h = r(2 * cos(4 * 3.14159265 * n / P))
        ax = 125; ay = 114 + h; bx = 203; by = 106 - h; cx = 176; cy = 128
        if (n < 15)      { x = ax; y = ay; f = 6 }
        else if (n < 35) { u = ease((n - 15) / 20); x = ax + (bx - ax) * u; y = ay + (by - ay) * u; f = -99 }
        else if (n < 55) { x = bx; y = by; f = 40 }
        else if (n < 75) { u = ease((n - 55) / 20); x = bx + (cx - bx) * u; y = by + (cy - by) * u; f = -99 }
        else if (n < 90) { x = cx; y = cy; f = 79 }
        else             { u = ease((n - 90) / 29); x = cx + (ax - cx) * u; y = cy + (ay - cy) * u; f = -99 }
        flash = (n == f || n == f + 1) ? 1 : 0
        spark = (n > f && n <= f + 4) ? n - f : 0
        printf "%d %d %d %d %d\n", h, r(x), r(y), flash, spark
      }
    }' >"$T/xh_path.txt"
  n=0
  local h x y flash spark
  while read -r h x y flash spark; do
    local extra=()
    if ((flash)); then
      extra+=(-stroke '#ffe6a6' -strokewidth 1 -draw "line 157,178 $x,$y" -stroke none
        -fill '#ffb347' -draw "circle 158,177 158,172" -fill '#fff6d0' -draw "circle 158,177 158,175")
    fi
    case $spark in
      1) extra+=(-fill '#fff6d0' -draw "circle $x,$y $x,$((y + 2))") ;;
      2) extra+=(-fill '#ffb347' -draw "circle $x,$y $x,$((y + 4))" -fill '#fff6d0' -draw "circle $x,$y $x,$((y + 2))") ;;
      3) extra+=(-fill none -stroke '#ffb347' -draw "circle $x,$y $x,$((y + 5))" -stroke none
           -fill '#ffe6a6' -draw "point $((x - 7)),$((y - 2)) point $((x + 6)),$((y - 4)) point $((x + 3)),$((y + 7)) point $((x - 4)),$((y + 6))") ;;
      4) extra+=(-fill '#a05a30' -draw "point $((x - 9)),$((y - 3)) point $((x + 8)),$((y - 5)) point $((x + 4)),$((y + 9)) point $((x - 5)),$((y + 8))") ;;
    esac
    im "$T/world_pad.png" \
       -draw "fill #120c18 fill-opacity 0.55 ellipse 285,159 7,1 0,360 ellipse 364,176 12,2 0,360" \
       "$T/wisp_a.png" -geometry +273+$((112 + h)) -composite \
       "$T/wisp_b.png" -geometry +344+$((97 - h)) -composite \
       -crop 320x240+160+8 +repage \
       "$T/hero.png" -geometry +34+112 -composite \
       "$T/crosshair.png" -geometry +$((x - 10))+$((y - 10)) -composite \
       +antialias "${extra[@]}" \
       "$d/$(printf %04d $n).png"
    n=$((n + 1))
  done <"$T/xh_path.txt"
  webm "$d" "$OUT/crosshair_dynamic.webm" 480 360
}

# Start-up logos: three made-up studio cards, each fading in and out in steps
# (40 frames: 10 in, 20 held, 10 out). The middle frame of the clip (t = 2 s)
# falls in the middle of the second card, which the wizard shows as a still.
logo_cards() {
  # 1: Emberline Interactive - a flame in a ring
  im -size 320x240 xc:black \
     -fill none -stroke '#c2361c' -strokewidth 3 -draw "circle 160,92 160,58" \
     -stroke '#ff8a2a' -strokewidth 1 -draw "circle 160,92 160,62" -stroke none \
     -fill '#c2361c' -draw "path 'M 160,66 C 176,84 184,96 176,110 C 170,120 150,120 144,110 C 138,98 146,90 152,80 C 154,90 158,92 160,88 C 164,80 164,74 160,66 Z'" \
     -fill '#ff8a2a' -draw "path 'M 161,80 C 170,92 174,102 168,110 C 164,116 154,116 151,110 C 148,102 154,96 156,92 C 158,98 162,98 162,92 Z'" \
     -fill '#fff1a8' -draw "ellipse 160,108 5,7 0,360" \
     +antialias -font "$FONT_BOLD" -pointsize 20 -kerning 2 -fill '#f2e6d8' -gravity north -annotate +0+138 'EMBERLINE' \
     -font "$FONT_BOLD" -pointsize 9 -kerning 4 -fill '#c87a50' -annotate +0+166 'INTERACTIVE' \
     "$T/card1.png"
  # 2: Nightjar Softworks - a bird crossing a pale moon
  local bird="path 'M 136,86 L 150,92 C 156,89 166,88 172,89 C 176,87 180,88 182,90 L 188,91 L 182,93 C 178,96 170,97 162,96 L 146,112 L 150,96 L 138,98 L 146,93 Z M 158,90 L 146,64 C 160,70 170,80 170,89 Z'"
  im -size 320x240 xc:'#060818' \
     \( -size 200x200 radial-gradient:'#2a2f6a'-'#060818' \) -geometry +60-10 -compose over -composite \
     -ordered-dither o4x4,10,10,10 \
     -fill '#d8d0b8' -draw "circle 160,90 160,52" -fill '#f4eedc' -draw "circle 160,90 160,55" \
     -fill '#d8d0b8' -draw "circle 146,80 146,73" -draw "circle 174,104 174,99" -draw "circle 170,72 170,69" \
     -fill '#060818' -draw "$bird" -fill '#ff9a3a' -draw "point 178,90" \
     +antialias -font "$FONT_BOLD" -pointsize 22 -kerning 3 -fill '#e8e4ff' -gravity north -annotate +0+140 'NIGHTJAR' \
     -font "$FONT_BOLD" -pointsize 9 -kerning 4 -fill '#8fa0e8' -annotate +0+170 'SOFTWORKS' \
     -fill '#8fa0e8' -draw "rectangle 84,175 106,175 rectangle 214,175 236,175" \
     "$T/card2.png"
  # 3: Hexbridge Publishing - a bridge inside a hexagon
  im -size 320x240 xc:black \
     -fill '#12303a' -stroke '#5fd3c4' -strokewidth 2 -draw "polygon 160,56 192,74 192,110 160,128 128,110 128,74" -stroke none \
     -fill none -stroke '#e8fff8' -strokewidth 3 -draw "path 'M 136,104 Q 160,68 184,104'" -stroke none \
     -fill '#e8fff8' -draw "rectangle 134,102 186,106" -draw "rectangle 148,86 150,104 rectangle 159,78 161,104 rectangle 170,86 172,104" \
     +antialias -font "$FONT_BOLD" -pointsize 20 -kerning 2 -fill '#e8fff8' -gravity north -annotate +0+140 'HEXBRIDGE' \
     -font "$FONT_BOLD" -pointsize 9 -kerning 4 -fill '#5fd3c4' -annotate +0+166 'PUBLISHING' \
     "$T/card3.png"
}

build_startup_original() {
  local d="$T/f_logo" n=0 c k lvl
  mkdir -p "$d"
  logo_cards
  for c in 1 2 3; do
    for ((k = 0; k < 40; k++)); do
      if ((k < 10)); then lvl=$((k * 100 / 9)); elif ((k < 30)); then lvl=100; else lvl=$(((39 - k) * 100 / 9)); fi
      im "$T/card$c.png" -fill black -colorize $((100 - lvl)) "$d/$(printf %04d $n).png"
      n=$((n + 1))
    done
  done
  webm "$d" "$OUT/startup_original.webm" 480 360
}

# Pause menu with the CHEATS entry flashing (two states, 15 frames each).
build_cheats_on() {
  local d="$T/f_pause" n
  mkdir -p "$d"
  logo_png PAUSED 22 "$T/paused.png"
  hud_vanilla "$T/fp43.png" "$T/pause_bg.png" 100 4
  im "$T/pause_bg.png" \( -size 320x240 xc:'#0a0614' -alpha set -channel A -evaluate set 62% +channel \) -composite \
     -fill '#120c1c' -draw "rectangle 92,40 228,214" -fill '#4a3e5e' -draw "rectangle 93,41 227,41 rectangle 93,41 93,213" \
     -fill '#241a34' -draw "rectangle 94,42 226,212" \
     "$T/paused.png" -gravity north -geometry +0+46 -composite +gravity \
     +antialias -font "$FONT_BOLD" -pointsize 11 -fill '#cfc6dc' \
     -annotate +118+99 'RESUME' -annotate +118+117 'SAVE GAME' -annotate +118+135 'LOAD GAME' \
     -annotate +118+153 'OPTIONS' -annotate +118+189 'QUIT TO TITLE' \
     "$T/pause_base.png"
  im "$T/pause_base.png" \
     -fill '#ffcc33' -draw "rectangle 100,160 220,175" -fill '#fff1a8' -draw "rectangle 100,160 220,160" \
     -fill '#2a1408' -draw "polygon 104,163 104,172 109,167.5" \
     +antialias -font "$FONT_BOLD" -pointsize 11 -fill '#1a0c10' -annotate +118+171 'CHEATS' \
     -fill '#c81e1e' -draw "rectangle 178,162 206,173" \
     -font "$FONT_BOLD" -pointsize 8 -fill '#ffffff' -annotate +181+171 'NEW' \
     "$T/pause_on.png"
  im "$T/pause_base.png" \
     -fill '#8a3e1c' -draw "rectangle 100,160 220,175" -fill '#b0582a' -draw "rectangle 100,160 220,160" \
     -fill '#ffcc66' -draw "polygon 106,163 106,172 111,167.5" \
     +antialias -font "$FONT_BOLD" -pointsize 11 -fill '#ffe6a6' -annotate +118+171 'CHEATS' \
     -fill '#6a1010' -draw "rectangle 178,162 206,173" \
     -font "$FONT_BOLD" -pointsize 8 -fill '#ffb0a0' -annotate +181+171 'NEW' \
     "$T/pause_off.png"
  for ((n = 0; n <= 119; n++)); do
    if (((n + 7) % 30 < 15)); then cp "$T/pause_on.png" "$d/$(printf %04d $n).png"
    else cp "$T/pause_off.png" "$d/$(printf %04d $n).png"; fi
  done
  webm "$d" "$OUT/cheats_on.webm" 480 360
}

# --- main ---------------------------------------------------------------------------

make_world
make_sprites
build_stills
build_title_screens
build_clip_prep
build_widescreen
build_first_person
build_crosshair_dynamic
build_startup_original
build_cheats_on

for f in screen_standard.jpg screen_widescreen.webm camera_first.webm camera_third.jpg \
         crosshair_static.jpg crosshair_dynamic.webm hud_vanilla_original.jpg hud_vanilla_expanded.jpg \
         hud_modern_original.jpg hud_modern_expanded.jpg hud_immersive.jpg startup_light.jpg \
         startup_original.webm startup_none.jpg cheats_off.jpg cheats_on.webm; do
  printf '%8d  %s\n' "$(stat -c %s "$OUT/$f")" "$f"
done
