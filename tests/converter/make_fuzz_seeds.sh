#!/usr/bin/env bash
# Makes the seed inputs of the converter's fuzz targets with ffmpeg, the way the tests make their fixtures:
# small MPEG-1 streams (elementary, system stream with B pictures, two joined sequences with their own
# matrices) and packed DIBs of every depth the media layer hands over. Usage: make_fuzz_seeds.sh <folder>
set -euo pipefail
out="$1"
mkdir -p "$out/mpeg_decoder_fuzz" "$out/dib_reader_fuzz"
ff() { ffmpeg -nostdin -y -loglevel error "$@"; }
src="testsrc2=size=48x32:rate=25"
m="$out/mpeg_decoder_fuzz"
ff -f lavfi -i "$src" -frames:v 6 -c:v mpeg1video -bf 2 -g 4 -q:v 8 -f mpeg1video "$m/ipb.m1v"
ff -f lavfi -i "$src" -frames:v 6 -c:v mpeg1video -bf 2 -g 4 -q:v 8 -f mpeg -packetsize 128 "$m/system.mpg"
ff -f lavfi -i "$src" -frames:v 3 -c:v mpeg1video -g 1 -q:v 8 \
  -intra_matrix "8$(printf ',30%.0s' $(seq 63))" -f mpeg1video "$m/matrix.m1v"
cat "$m/ipb.m1v" "$m/matrix.m1v" > "$m/joined.m1v"
d="$out/dib_reader_fuzz"
for fmt in pal8 rgb555le bgr24 bgra; do
  ff -f lavfi -i "testsrc=size=13x7" -frames:v 1 -pix_fmt "$fmt" "$d/$fmt.bmp"
  tail -c +15 "$d/$fmt.bmp" > "$d/$fmt.dib"  # the packed DIB: the file without its 14-byte file header
  rm "$d/$fmt.bmp"
done
