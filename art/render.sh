#!/usr/bin/env bash
# Renders every picture in resources/ from the SVG sources in art/.
#   bash art/render.sh
# Needs: python3, librsvg2-bin (rsvg-convert), webp (cwebp), imagemagick
# (convert, montage) and fonts-dejavu-core for the contact-sheet labels.
set -euo pipefail

ART="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(dirname "$ART")"
RES="$ROOT/resources"
ICONS="$ROOT/packaging/icons"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
JOBS="${JOBS:-2}"

for tool in python3 rsvg-convert cwebp convert montage; do
    command -v "$tool" >/dev/null || { echo "render.sh: missing $tool (apt-get install librsvg2-bin webp imagemagick python3)" >&2; exit 1; }
done

python3 "$ART/make_svgs.py"
mkdir -p "$RES" "$ICONS"

# svg width height out   (out: .png = RGBA PNG, .webp = WebP with alpha, .jpg = JPEG)
render() {
    local svg="$1" w="$2" h="$3" out="$4"
    local raw="$TMP/$(basename "$out").raw.png"
    rsvg-convert -w "$w" -h "$h" "$svg" -o "$raw"
    case "$out" in
        *.webp)
            # lossless keeps the soft washes clean; -exact keeps colour under transparent pixels as drawn
            cwebp -quiet -lossless -z 9 -exact -metadata none "$raw" -o "$out" ;;
        *.png)
            convert "$raw" -strip -define png:exclude-chunks=date,time PNG32:"$out" ;;
        *.jpg)
            convert "$raw" -background '#F2EBD9' -flatten -strip -quality 90 -sampling-factor 4:2:0 "$out" ;;
    esac
}
export -f render
export TMP

{
    for f in idle.webp idle-happy3.png idle-playful1.png idle-relaxed.png walking.webp walking-1.webp \
             walking-left-left.webp walking-left-right.webp thinking.webp coaching.webp idle-excited.png \
             idle_surprised04.png sad.webp idle-small-sad-01.png sitting.webp sitting-1.webp \
             sleeping.webp sleeping-1.webp sleeping-2.webp; do
        echo "$ART/owl/${f%.*}.svg 560 560 $RES/$f"
    done
    for n in sit settings sleep notes quit showcase; do
        echo "$ART/ui/ring-$n-transparent.svg 128 128 $RES/ring-$n-transparent.png"
    done
    for n in settings notes showcase; do
        echo "$ART/ui/ring-$n.svg 108 108 $RES/ring-$n.png"
    done
    echo "$ART/ui/night-owl.svg 168 144 $RES/night-owl.png"
    echo "$ART/ui/menu-branch.svg 1044 350 $RES/menu-branch.png"
    echo "$ART/ui/showcase-hub.svg 500 288 $RES/showcase-hub.png"
    echo "$ART/ui/showcase-yosk.svg 500 288 $RES/showcase-yosk.jpg"
    # The application icon for the hicolor theme (the SVG itself is installed as the scalable one).
    for size in 16 22 24 32 48 64 128 256 512; do
        echo "$ART/icon/tovik.svg $size $size $ICONS/tovik-$size.png"
    done
} | xargs -P "$JOBS" -L 1 bash -c 'render "$@"' _

# ---- contact sheet and cycle strips ----------------------------------------
FONT=DejaVu-Sans
fc-list 2>/dev/null | grep -qi "DejaVuSans.ttf" || FONT=Helvetica
BG='#F2EBD9'

OWLS=(idle.webp idle-happy3.png idle-playful1.png idle-relaxed.png thinking.webp coaching.webp
      idle-excited.png idle_surprised04.png sad.webp idle-small-sad-01.png
      walking.webp walking-1.webp walking-left-left.webp walking-left-right.webp
      sitting.webp sitting-1.webp sleeping.webp sleeping-1.webp sleeping-2.webp)
UI=(ring-sit-transparent.png ring-settings-transparent.png ring-sleep-transparent.png
    ring-notes-transparent.png ring-quit-transparent.png ring-showcase-transparent.png
    ring-settings.png ring-notes.png ring-showcase.png night-owl.png)

cd "$RES"
montage -label '%f' -font "$FONT" -pointsize 13 -background "$BG" -fill '#38405C' \
    -geometry 200x200+10+10 -tile 5x "${OWLS[@]}" "$TMP/owls.png"
montage -label '%f' -font "$FONT" -pointsize 13 -background "$BG" -fill '#38405C' \
    -geometry 200x150+10+10 -tile 5x "${UI[@]}" "$TMP/ui.png"
montage -label '%f' -font "$FONT" -pointsize 13 -background "$BG" -fill '#38405C' \
    -geometry '+10+10' menu-branch.png "$TMP/branch.png"
montage -label '%f' -font "$FONT" -pointsize 13 -background "$BG" -fill '#38405C' \
    -geometry '+10+10' -tile 2x showcase-hub.png showcase-yosk.jpg "$TMP/previews.png"

strip() {  # out title frames...
    local out="$1" title="$2"; shift 2
    montage -label '%f' -font "$FONT" -pointsize 14 -background "$BG" -fill '#38405C' \
        -geometry 280x280+8+8 -tile "${#@}x1" "$@" "$TMP/strip.png"
    convert "$TMP/strip.png" -gravity north -background "$BG" -splice 0x34 -font "$FONT" -pointsize 18 \
        -fill '#38405C' -annotate +0+8 "$title" -strip -depth 8 "$out"
}
strip "$ART/walk-strip.png"  "walk cycle: contact - pass - contact - pass" \
    walking.webp walking-1.webp walking-left-left.webp walking-left-right.webp
strip "$ART/sleep-strip.png" "sleep cycle (played 0, 1, 2, 1)" \
    sleeping.webp sleeping-1.webp sleeping-2.webp sleeping-1.webp
strip "$ART/sit-pair.png"    "sitting blink: only the eyes change" sitting.webp sitting-1.webp

convert "$TMP/owls.png" "$TMP/ui.png" "$TMP/branch.png" "$TMP/previews.png" \
    "$ART/walk-strip.png" "$ART/sleep-strip.png" "$ART/sit-pair.png" \
    -background "$BG" -gravity center -append -strip -depth 8 "$ART/contact-sheet.png"

echo "rendered $(ls "$RES" | wc -l) files into resources/"
