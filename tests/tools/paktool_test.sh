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
"$paktool" list "$src/self.pak" | grep -q 'self.pak' && { echo "archive packed into itself"; exit 1; }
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
echo "paktool round trip passed"
