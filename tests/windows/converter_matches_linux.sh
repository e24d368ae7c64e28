#!/usr/bin/env bash
# Runs the Windows converter (under Wine) and the Linux build's converter with the same arguments,
# each in its own copy of one folder of pictures, and fails on any difference: exit code, standard
# output, standard error, or any file in the folder afterwards (so what a run writes, replaces,
# leaves behind or refuses to touch is compared too).
# usage: converter_matches_linux.sh LINUX_CONVERTER SAMPLES_FOLDER WINDOWS_COMMAND...
set -uo pipefail
linux=$1
samples=$2
shift 2
windows=("$@")

if [ ! -x "$linux" ]; then
  echo "no Linux converter at $linux: build the default preset first"
  exit 1
fi

# One run per line: the exit code the Linux build gives, then the converter's arguments as shell
# words, relative to the folder; after " | ", a text its standard error must hold.
runs=(
  '0 picture.bmp'
  '0 -m mask.bmp -g -s c -p 2 -u picture.bmp'
  '0 --style=vrml --mask mask.bmp picture.bmp'
  '0 -p -5 picture.bmp'
  '0 --pixels-per-line= picture.bmp'
  '0 big.bmp'                                 # more than the writer's 1 MiB buffer
  '0 -o out.txt big.bmp'
  '0 -o out.wrl -s vrml -m mask.bmp picture.bmp'
  '0 -o old.txt picture.bmp'                  # an existing output file is replaced
  '0 --fsync -o old.txt picture.bmp'
  '0 -o vieux-été.txt café.bmp'               # replaced under a name that is not ASCII
  '0 -o - picture.bmp'
  '0 -s x3dv picture.bmp'
  '0 --style x3d -m mask.bmp -g picture.bmp'
  '0 --pad -s c -m mask.bmp picture.bmp'
  '1 -o picture.bmp picture.bmp | Output file is the input image'
  '1 -o mask.bmp -m mask.bmp picture.bmp | Output file is the mask'
  '1 -o café.bmp café.bmp | Output file is the input image'
  '1 -o маска.bmp -m маска.bmp café.bmp | Output file is the mask'
  '0 café.bmp'
  '0 -o résumé.txt -m маска.bmp café.bmp'
  '1 absent-é.bmp'
  '1 missing.bmp'
  '1 empty.bmp'
  '1 text.bmp'
  '1 short.bmp'
  '1 -m missing.bmp picture.bmp'
  '0 -m empty.bmp picture.bmp'
  '0 -m one-pixel.bmp picture.bmp'
  '1 -o no-folder/x.txt picture.bmp'
  '1 -o folder picture.bmp'
  '2'
  '2 -o "" picture.bmp | the file name is empty'
  '2 -s pascal picture.bmp'
  '2 --no-such-option picture.bmp'
  '2 picture.bmp extra'
  '0 picture.png'
  '0 picture.jpg'
  '0 -m mask.png -g picture.jpg'
  '0 -m mask.jpg -s c picture.png'
  '0 -m mask.png -s vrml -o out.wrl palette.png'
  '0 alpha.png'
  '0 -m alpha.png deep.png'
  '0 progressive.jpg'
  '0 -m grey.jpg big.jpg'
  '0 -m small.png picture.jpg | Mask dimensions differ from image'
  '1 cut.png | Bitmap image is not valid.'
  '1 cut.jpg | Bitmap image is not valid.'
  '1 -m cut.jpg picture.png | Bitmap image is not valid.'
  '1 -m cut.png picture.bmp | Bitmap image is not valid.'
  '1 text.png'
  '0 -s x3dj -m mask.bmp -g picture.bmp'
  '0 --extract scene.x3d -o texture.png'     # the X3D XML reader (expat) and the PNG writer
  '0 --extract scene.x3dj -o texture.png'
  '0 --extract scene.c'                      # the PNG on standard output
  '0 --extract scene.wrl --def TEXTURE -o picture.png'
  '1 --extract scene.wrl --def ABSENT -o texture.png'
  '1 --extract broken.x3d -o texture.png | XML: mismatched tag'
  '1 --extract picture.bmp -o texture.png'
  '0 --help'
  '0 --version'
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The folder every run starts from.
fixture=$work/fixture
mkdir -p "$fixture/folder"
cp "$samples/picture.bmp" "$samples/mask.bmp" "$fixture/"
cp "$samples/picture.bmp" "$fixture/café.bmp"
cp "$samples/mask.bmp" "$fixture/маска.bmp"
: >"$fixture/empty.bmp"
printf 'Fourteen bytes or more of plain text.' >"$fixture/text.bmp"
printf 'BM\0' >"$fixture/short.bmp"
printf old >"$fixture/old.txt"
printf old >"$fixture/vieux-été.txt"
bitmap_header() { # WIDTH HEIGHT, 24 bits a pixel, rows a multiple of four bytes long
  local width=$1 height=$2 row=$(( ($1 * 3 + 3) / 4 * 4 ))
  local data=$((row * height))
  le32() { local shift; for shift in 0 8 16 24; do printf "\\$(printf %03o $(($1 >> shift & 255)))"; done; }
  printf 'BM'; le32 $((54 + data)); le32 0; le32 54
  le32 40; le32 "$width"; le32 "$height"; printf '\x01\x00\x18\x00'; le32 0; le32 "$data"; le32 0; le32 0; le32 0; le32 0
}
{ bitmap_header 1 1; printf '\xff\xff\xff\x00'; } >"$fixture/one-pixel.bmp"
{ bitmap_header 512 512; head -c $((512 * 512 * 3)) /dev/urandom; } >"$fixture/big.bmp"

# PNG and JPEG pictures and masks in the variants their decoders treat apart, and cut-off copies.
(
  cd "$fixture"
  im() { convert "$@" || { echo "ImageMagick's convert failed on $*"; exit 1; }; }
  im picture.bmp -strip picture.png
  im picture.bmp -strip PNG8:palette.png
  im picture.bmp -strip -alpha set -channel A -fx 'i/w' alpha.png
  im picture.bmp -strip -depth 16 PNG48:deep.png
  im picture.bmp -strip -resize 50% small.png
  im mask.bmp -strip -colorspace Gray mask.png
  im picture.bmp -strip -quality 85 picture.jpg
  im picture.bmp -strip -interlace JPEG progressive.jpg
  im mask.bmp -strip -colorspace Gray mask.jpg
  im big.bmp -strip -quality 90 big.jpg
  im big.bmp -strip -colorspace Gray grey.jpg
  half() { head -c $(($(stat -c %s "$1") / 2)) "$1"; }
  half picture.png >cut.png
  half picture.jpg >cut.jpg
  cp text.bmp text.png
) || exit 1
# Texts to read back, in the forms the reader tells apart, written by the Linux converter.
(
  cd "$fixture"
  "$linux" -s x3d -m mask.bmp picture.png >scene.x3d &&
    "$linux" -s x3dj -g picture.jpg >scene.x3dj &&
    "$linux" -s c -m mask.png -u picture.bmp >scene.c &&
    "$linux" -s vrml picture.bmp >scene.wrl
) || { echo "the Linux converter could not write the texts to read back"; exit 1; }
printf '<X3D>\n<Scene>\n</X3D>\n' >"$fixture/broken.x3d"

run_in() { # FOLDER ARGS... : runs the rest of the line in a fresh copy of the fixture
  local folder=$1
  shift
  cp -r "$fixture" "$folder"
  (cd "$folder" && "$@" >"$folder.out" 2>"$folder.err" </dev/null)
  echo $? >"$folder.exit"
}

passed=0
failed=0
for line in "${runs[@]}"; do
  message=""
  [[ $line == *" | "* ]] && message=${line#* | }
  eval "args=(${line%% | *})"
  expected=${args[0]}
  args=("${args[@]:1}")
  rm -rf "$work/linux" "$work/windows"
  run_in "$work/linux" "$linux" "${args[@]}"
  run_in "$work/windows" "${windows[@]}" "${args[@]}"
  problems=""
  for part in exit out err; do
    cmp -s "$work/linux.$part" "$work/windows.$part" || problems+=" $part"
  done
  diff -r "$work/linux" "$work/windows" >/dev/null || problems+=" files"
  # The converter's hidden files start with a dot; the fixture has none.
  [ -z "$(find "$work/windows" -name '.*' -print -quit)" ] || problems+=" (a hidden file was left)"
  # A broken fixture would fail alike on both sides; the Linux exit code shows it.
  [ "$(cat "$work/linux.exit")" = "$expected" ] || problems+=" the Linux exit code (not $expected)"
  [ -z "$message" ] || grep -qF -- "$message" "$work/linux.err" || problems+=" the Linux message (no \"$message\")"
  if [ -z "$problems" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: vellomar-convert $line: differs in$problems"
    for part in exit err; do
      diff <(cat -A "$work/linux.$part") <(cat -A "$work/windows.$part") | head -5
    done
    cmp "$work/linux.out" "$work/windows.out" | head -2
    diff -rq "$work/linux" "$work/windows" | head -5
  fi
done
echo "$passed runs matched, $failed differed"
[ "$failed" -eq 0 ]
