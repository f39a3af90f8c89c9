#!/usr/bin/env bash
# paktool round trip: nested folders, language folders and non-ASCII names come back byte for
# byte; errors end with a message and a non-zero exit code.
set -euo pipefail
paktool="$1/paktool"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
src="$work/src"

mkdir -p "$src/data/nested/deeper" "$src/ja-JP/data" "$src/en-US/data" "$src/empty folder"
printf 'hello' > "$src/readme.txt"
head -c 200000 /dev/urandom > "$src/data/nested/deeper/random.bin"
: > "$src/data/empty.dat"
printf '日本語のテキスト' > "$src/ja-JP/data/テキスト.txt"
printf 'x' > "$src/data/Ärger ü.txt"
seq 1 20000 > "$src/en-US/data/numbers.txt"

"$paktool" pack "$src" "$work/out.pak"
"$paktool" list "$work/out.pak" > "$work/list.txt"
expect_line() {
  grep -qxF -- "$1" "$work/list.txt" || { echo "missing list line: $1"; cat "$work/list.txt"; exit 1; }
}
expect_line $'readme.txt\t5'
expect_line $'data\\nested\\deeper\\random.bin\t200000'
expect_line $'data\\empty.dat\t0'
expect_line $'ja-JP\\data\\テキスト.txt\t24'
expect_line $'data\\Ärger ü.txt\t1'
[[ $(wc -l < "$work/list.txt") -eq 6 ]] || { echo "unexpected list:"; cat "$work/list.txt"; exit 1; }

"$paktool" extract "$work/out.pak" "$work/back"
diff -r "$src" "$work/back"

# The archive placed inside the folder it packs is not packed into itself.
"$paktool" pack "$src" "$src/self.pak"
"$paktool" list "$src/self.pak" | grep 'self.pak' >/dev/null && { echo "archive packed into itself"; exit 1; }
rm "$src/self.pak"

fails() {
  local expected="$1"; shift
  if "$paktool" "$@" > /dev/null 2> "$work/err"; then echo "paktool $* succeeded"; exit 1; fi
  grep -q -- "$expected" "$work/err" || { echo "paktool $*: no '$expected' in:"; cat "$work/err"; exit 1; }
}
printf 'PAK\0\0\0\0\0\1\0' > "$work/newer.pak"
head -c 60 "$work/out.pak" > "$work/cut.pak"
printf 'not an archive at all' > "$work/foreign.pak"
fails "file not found" list "$work/missing.pak"
fails "not a .pak archive" list "$work/newer.pak"
fails "not a .pak archive" list "$work/foreign.pak"
fails "damaged archive" extract "$work/cut.pak" "$work/cut"
fails "not a folder" pack "$work/no-such-folder" "$work/x.pak"
fails "usage" frobnicate

# A member claiming 4 GiB whose 4.2 MB of data are no deflate stream: extraction streams it and
# fails on the data, never holding the claimed size (the allocator stops anything above 256 MiB).
le32() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))\\x$(printf %02x $(($1 >> 16 & 255)))\\x$(printf %02x $(($1 >> 24 & 255)))"; }
packed=4400000
{
  printf 'claim.bin\0' > "$work/name"
  record() {
    le32 0; le32 0                  # data offset
    le32 4294967295; le32 0         # size
    le32 $packed; le32 0            # packed size, reserved
    le32 128                        # a file
    head -c 16 /dev/zero
    le32 0; le32 0                  # time
    cat "$work/name"
  }
  record > "$work/index"
  size=$(stat -c %s "$work/index")
  printf 'PAK\0\x10\0\0\0\1\0\0\0\0\0\0\0'
  le32 24; le32 0; le32 1; le32 "$size"; le32 $((size + 5)); le32 0
  printf '\x01'; le32 $((size | (size ^ 65535) << 16))   # one stored deflate block: LEN, NLEN
  cat "$work/index"
  head -c $packed /dev/zero | tr '\0' '\377'
} > "$work/claim.pak"
"$paktool" list "$work/claim.pak" | grep -xF $'claim.bin\t4294967295' >/dev/null || { echo "crafted archive not read"; exit 1; }
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}max_allocation_size_mb=256:allocator_may_return_null=1" \
  fails "damaged archive" extract "$work/claim.pak" "$work/claim"
[[ ! -e "$work/claim/claim.bin" ]] || { echo "a failed member is left behind"; exit 1; }

# Names the reader would not take back are refused when packing: overlong and surrogate forms
# of UTF-8, and folders nested deeper than the reader's limit.
for bad in $'over\xc0\xaflong' $'sur\xed\xa0\x80rogate'; do
  mkdir -p "$work/bad"
  : > "$work/bad/$bad"
  fails "not well-formed UTF-8" pack "$work/bad" "$work/bad.pak"
  rm -rf "$work/bad"
done
deep="$work/deep"
for _ in $(seq 1 65); do deep="$deep/d"; done
mkdir -p "$deep"
fails "nest deeper than 64" pack "$work/deep" "$work/deep.pak"
rmdir "$deep"
"$paktool" pack "$work/deep" "$work/deep.pak"
"$paktool" list "$work/deep.pak" > /dev/null
echo "paktool round trip passed"
