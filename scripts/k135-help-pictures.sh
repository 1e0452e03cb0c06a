#!/usr/bin/env bash
# Draws the fluid sampler's help pictures (505 x 225, as the sampler window's Help tab shows them)
# into data/program/help/calibration. Run it again after changing a drawing and commit the GIFs;
# the build only copies them. Needs ImageMagick.
#   scripts/k135-help-pictures.sh [output folder]
set -euo pipefail
out=${1:-"$(dirname "$0")/../data/program/help/calibration"}
mkdir -p "$out"

font=DejaVu-Sans
bold=DejaVu-Sans-Bold
steel='#9aa4ad'
light='#c9d1d8'
dark='#4a525a'
chamber='#d6e9f8'
fluid='#3d85c6'
striker='#c0392b'
open='#2e9e44'
shut='#c0392b'

# The tool lying on its side, left end at x, centre line at y; the striker reset or fired, the
# valve open or shut, the chamber empty, filled or off (taken away).
tool() {
    local x=$1 y=$2 rod=$3 valve=$4 fill=$5
    local t=$((y - 12)) b=$((y + 12))
    echo "stroke $dark stroke-width 1"
    echo "fill $dark polygon $x,$((y - 6)) $((x + 30)),$t $((x + 30)),$b $x,$((y + 6))"
    echo "fill $steel rectangle $((x + 30)),$t $((x + 150)),$b"
    echo "fill $light rectangle $((x + 150)),$t $((x + 230)),$b"
    if [ "$rod" = reset ]; then
        echo "fill $striker stroke $striker rectangle $((x + 156)),$((y - 4)) $((x + 192)),$((y + 4))"
    else
        echo "fill $striker stroke $striker rectangle $((x + 192)),$((y - 4)) $((x + 228)),$((y + 4))"
    fi
    [ "$fill" = off ] || chamber $((x + 230)) "$y" "$valve" "$fill"
}

# The sample chamber with its valve at the left end x, centre line at y.
chamber() {
    local x=$1 y=$2 valve=$3 fill=$4
    local v=$([ "$valve" = open ] && echo "$open" || echo "$shut")
    local c=$([ "$fill" = filled ] && echo "$fluid" || echo "$chamber")
    echo "stroke $dark fill $v rectangle $x,$((y - 15)) $((x + 12)),$((y + 15))"
    echo "fill $c rectangle $((x + 12)),$((y - 12)) $((x + 142)),$((y + 12))"
    echo "fill $dark ellipse $((x + 142)),$y 10,12 270,90"
}

text() {  # x y size colour font text
    printf "fill %s stroke none font %s font-size %s text %s,%s '%s'\n" "$4" "$5" "$3" "$1" "$2" "$6"
}

arrow() {  # x1 y1 x2 y2 (a horizontal or vertical arrow)
    local x1=$1 y1=$2 x2=$3 y2=$4
    echo "stroke $dark stroke-width 2 fill none line $x1,$y1 $x2,$y2 stroke-width 1 fill $dark"
    if [ "$y1" = "$y2" ]; then
        local d=$([ "$x2" -gt "$x1" ] && echo -7 || echo 7)
        echo "polygon $x2,$y2 $((x2 + d)),$((y2 - 5)) $((x2 + d)),$((y2 + 5))"
    else
        local d=$([ "$y2" -gt "$y1" ] && echo -7 || echo 7)
        echo "polygon $x2,$y2 $((x2 - 5)),$((y2 + d)) $((x2 + 5)),$((y2 + d))"
    fi
}

leader() {  # x y_from y_to, then the label at the line's end
    echo "stroke $dark stroke-width 1 line $1,$2 $1,$3"
}

picture() {  # file title, the drawing on standard input
    local file=$1 title=$2 drawing
    drawing=$(echo "fill white stroke #8a9199 rectangle 0,0 504,224"
              text 10 20 14 black "$bold" "$title"
              cat)
    convert -size 505x225 xc:white -draw "$drawing" +dither -colors 32 "GIF:$out/$file"
}

picture K135-1-tool.gif "Fluid sampler K135: the parts of the tool" <<DRAW
$(tool 60 112 reset open empty)
$(leader 75 98 62) $(text 40 56 11 black "$font" "Cable head")
$(leader 150 126 162) $(text 90 176 11 black "$font" "Electronics and motor")
$(leader 240 98 62) $(text 160 56 11 black "$font" "Valve operator (striker)")
$(leader 296 126 162) $(text 260 176 11 black "$font" "Chamber valve")
$(leader 380 98 62) $(text 350 56 11 black "$font" "Sample chamber")
$(text 10 206 11 "$dark" "$font" "The motor drives the striker, which closes the valve to seal the fluid in the chamber.")
DRAW

picture K135-2-prepare.gif "Steps 1 and 2: at the surface, before the trip down" <<DRAW
$(text 10 46 12 black "$bold" "1  Reset the valve operator")
$(text 28 62 11 "$dark" "$font" "Go runs the motor: watch the current, then press Next.")
$(tool 60 90 reset open off)
$(arrow 250 112 214 112)
$(text 10 136 12 black "$bold" "2  Fit an empty sample chamber and open its valve")
$(text 28 152 11 "$dark" "$font" "Fit the chamber by hand, open its valve, then press Done.")
$(tool 60 186 reset open empty)
$(arrow 470 186 444 186)
$(text 282 214 11 "$open" "$bold" "valve OPEN")
DRAW

hole() {  # x of the hole's left wall, the tool's top y, the valve open or shut, the chamber
    local x=$1 ty=$2 valve=$3 fill=$4
    echo "stroke none fill #e7dcc8 rectangle $((x - 15)),40 $((x + 45)),210"
    echo "fill #bcd9f0 rectangle $x,70 $((x + 30)),210"
    echo "fill white rectangle $x,40 $((x + 30)),70"
    echo "stroke $dark stroke-width 1 line $((x - 15)),40 $((x + 45)),40"
    echo "line $x,40 $x,210 line $((x + 30)),40 $((x + 30)),210"
    echo "line $((x + 15)),40 $((x + 15)),$ty"
    echo "fill $steel rectangle $((x + 9)),$ty $((x + 21)),$((ty + 36))"
    echo "fill $light rectangle $((x + 9)),$((ty + 36)) $((x + 21)),$((ty + 52))"
    local v=$([ "$valve" = open ] && echo "$open" || echo "$shut")
    echo "fill $v rectangle $((x + 7)),$((ty + 52)) $((x + 23)),$((ty + 57))"
    local c=$([ "$fill" = filled ] && echo "$fluid" || echo "$chamber")
    echo "fill $c rectangle $((x + 9)),$((ty + 57)) $((x + 21)),$((ty + 90))"
}

picture K135-3-sampling.gif "Steps 3 to 5: down the hole and back" <<DRAW
$(hole 25 60 open empty)
$(text 80 58 11 black "$bold" "3  Trip down")
$(text 80 74 10 "$dark" "$font" "to the sampling")
$(text 80 87 10 "$dark" "$font" "depth, watching")
$(text 80 100 10 "$dark" "$font" "Distance to TD")
$(arrow 110 120 110 190)
$(hole 190 110 shut filled)
$(text 245 58 11 black "$bold" "4  Close the")
$(text 245 72 11 black "$bold" "valve operator")
$(text 245 88 10 "$dark" "$font" "Go, then Next:")
$(text 245 101 10 "$dark" "$font" "the sample is")
$(text 245 114 10 "$dark" "$font" "sealed in.")
$(hole 355 60 shut filled)
$(text 410 58 11 black "$bold" "5  Trip back")
$(text 410 74 10 "$dark" "$font" "to the surface,")
$(text 410 87 10 "$dark" "$font" "watching")
$(text 410 100 10 "$dark" "$font" "Distance to")
$(text 410 113 10 "$dark" "$font" "surface")
$(arrow 440 190 440 130)
DRAW

picture K135-4-retrieve.gif "Steps 6 and 7: back at the surface" <<DRAW
$(text 10 46 12 black "$bold" "6  Manually remove the sample chamber")
$(text 28 62 11 "$dark" "$font" "Its valve is closed: the sample stays sealed in. Then press Done.")
$(tool 20 92 fired shut off)
$(chamber 320 92 shut filled)
$(arrow 272 92 306 92)
$(text 10 136 12 black "$bold" "7  Reset the valve operator again")
$(text 28 152 11 "$dark" "$font" "Go runs the motor: watch the current, then press Done.")
$(tool 60 186 reset shut off)
$(arrow 250 208 214 208)
DRAW
