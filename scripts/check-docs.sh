#!/usr/bin/env bash
# Checks what the pages can be checked for without running the game: every path and folder that
# README.md, docs/ and the areas' README.md name exists, and every hook that
# docs/unfilled-services.md lists is checked, either by a probe in tests/docs/docs_test.cpp (which
# runs start-up as the program does and finds it unset) or, for an installer, by no call of it
# outside tests/ and the files that declare and define it. The stage values are checked by
# docs_tests, which knows the game's stage table.
# Usage: scripts/check-docs.sh [SOURCE_DIR]; prints each fault and exits 1 if any.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# A backticked name is a path of the tree when it starts with one of these; anything else (the
# writable folder's files, archive members, build outputs) is not checked.
roots="platform base zentlib sound input app graphics framework rig2d ui script dungeon effects
       presentation battle camp system launcher game tools demo tests bench fuzz scripts docs cmake"
declare -A is_root is_root_file
for root in $roots; do is_root[$root]=1; done
for file in README.md run.sh test.sh CMakeLists.txt CMakePresets.json; do is_root_file[$file]=1; done

pages=(README.md)
for page in docs/*.md; do [[ -f $page ]] && pages+=("$page"); done
for root in $roots; do [[ -f $root/README.md ]] && pages+=("$root/README.md"); done

faults=0
fault() {
    echo "$1"
    faults=1
}

# Only shell builtins inside the loops: on a loaded machine every process started costs.
for page in "${pages[@]}"; do
    dir=${page%/*}
    [[ $dir == "$page" ]] && dir=.
    while IFS= read -r match; do
        if [[ $match == '`'* ]]; then
            name=${match//\`/}
            path=${name#./}
            path=${path%%:*}
            # A name that begins with a colon (`::menu_t`) is no path.
            [[ -n $path ]] || continue
            first=${path%%/*}
            # An absolute path (`/usr/bin/time`) names something outside the tree: its empty
            # first part is no root, and no key the table can be asked for.
            if [[ -n ${is_root_file[$path]:-} ]] ||
               [[ $path == */* && -n $first && -n ${is_root[$first]:-} && $path != *[\<\>\*\ \$\\]* ]]; then
                [[ -e $path ]] || fault "$page names $name, which does not exist"
            fi
        else
            # A relative link between the pages: ](target)
            target=${match#](}
            target=${target%)}
            target=${target%%#*}
            [[ -z $target || $target == *://* || $target == mailto:* ]] && continue
            [[ -e $dir/$target ]] || fault "$page links to $target, which does not exist"
        fi
    done < <(grep -oE '`[^`]+`|\]\([^)]+\)' "$page" | sort -u)
done

# The unfilled services: each row is | `hook` | `declaring header` | ... | known by |.
services=docs/unfilled-services.md
probes=tests/docs/docs_test.cpp
if [[ -f $services ]]; then
    probe_source=$(<"$probes")
    sources=()
    for root in $roots; do [[ -d $root && $root != tests ]] && sources+=("$root"); done
    rows=0
    while IFS='|' read -r _ hook header _ _ known _; do
        hook=${hook//[\` ]/}
        header=${header//[\` ]/}
        known=${known# }
        known=${known% }
        rows=$((rows + 1))
        case $known in
        "start-up probe")
            [[ $probe_source == *"\"$hook\""* ]] || fault "$services lists $hook, which has no probe in $probes"
            ;;
        "no caller")
            name=${hook##*::}
            name=${name%()}
            stem=${header%.h}
            callers=$(grep -rnE --include='*.cpp' --include='*.h' "\b$name\(" "${sources[@]}" |
                      grep -vE "^($stem\.h|$stem\.cpp):" || true)
            [[ -z $callers ]] || fault "$services lists $hook as unfilled, but it is called: $callers"
            ;;
        *)
            fault "$services: $hook says neither 'start-up probe' nor 'no caller' in its last column"
            ;;
        esac
    done < <(grep -E '^\| `' "$services")
    [[ $rows -gt 0 ]] || fault "$services lists no hook rows"
fi

exit $faults
