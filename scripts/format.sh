#!/usr/bin/env bash
# clang-format 14 with the repository's .clang-format over every tracked C++ source.
#
#   scripts/format.sh          formats the files in place
#   scripts/format.sh --check  changes nothing; lists the files that are not formatted and
#                              fails when there is any (the test command runs this first)
set -euo pipefail
cd "$(dirname "$0")/.."

mode=fix
case ${1:-} in
"") ;;
--check) mode=check ;;
*)
    echo "usage: $0 [--check]" >&2
    exit 2
    ;;
esac

# Version 14 is Debian 12's; another version formats some constructs differently, so it is
# the one asked for when it is there.
format=clang-format-14
command -v "$format" >/dev/null || format=clang-format

# The tracked sources; outside a git checkout (an unpacked archive) every source that is not
# in a build tree.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
    mapfile -t files < <(find . -path './build*' -prune -o -path './.git' -prune -o \
        -type f \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | sort)
fi

# A tracked file deleted in the work tree is not there to format.
present=()
for f in "${files[@]}"; do
    if [[ -f $f ]]; then present+=("$f"); fi
done
files=("${present[@]}")

if [[ $mode == fix ]]; then
    printf '%s\0' "${files[@]}" | xargs -0 -n 20 -P "$(nproc)" "$format" -i
    exit 0
fi

mapfile -t unformatted < <(printf '%s\0' "${files[@]}" |
    xargs -0 -n 1 -P "$(nproc)" sh -c '"$0" --dry-run -Werror "$1" >/dev/null 2>&1 || echo "$1"' \
        "$format" | sort)
if ((${#unformatted[@]})); then
    echo "Not formatted as .clang-format says (${#unformatted[@]} of ${#files[@]} files;" \
        "scripts/format.sh formats them, '$format --dry-run FILE' shows where):" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
fi
echo "Formatting: ${#files[@]} C++ sources as .clang-format says ($("$format" --version | grep -o 'version [0-9.]*'))."
