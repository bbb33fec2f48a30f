#!/usr/bin/env bash
# Makes the seed inputs of the BMP reader's fuzz target with ffmpeg: small files of each depth it reads.
# Usage: make_fuzz_seeds.sh <folder>
set -euo pipefail
out="$1/bmp_reader_fuzz"
mkdir -p "$out"
for fmt in pal8 bgr24 bgra rgb555le; do
  ffmpeg -nostdin -y -loglevel error -f lavfi -i "testsrc=size=13x7" -frames:v 1 -pix_fmt "$fmt" "$out/$fmt.bmp"
done
