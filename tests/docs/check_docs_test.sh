#!/usr/bin/env bash
# The docs check fails when a path the pages name is gone: over a copy of the tree (links to its
# top-level entries) without bench/, which README.md names, it fails, and every fault it reports
# is a page naming something under bench/ (docs.paths shows the whole tree passes).
# Usage: tests/docs/check_docs_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

grep -qF '`bench/`' "$source_dir/README.md" || { echo "README.md no longer names bench/: pick another path"; exit 1; }

for entry in "$source_dir"/* "$source_dir"/.[!.]*; do
    name=${entry##*/}
    [[ -e $entry && $name != bench && $name != build ]] && ln -s "$entry" "$tree/$name"
done

if output=$("$source_dir/scripts/check-docs.sh" "$tree"); then
    echo "the check passed with bench/ gone"
    exit 1
fi
echo "$output"
grep -qx 'README.md names bench/, which does not exist' <<< "$output" || { echo "README.md's bench/ not reported"; exit 1; }
if grep -v 'bench/' <<< "$output"; then
    echo "the faults above are not about bench/"
    exit 1
fi
