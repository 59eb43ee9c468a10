#!/usr/bin/env bash
# clang-tidy, with the checks of the repository's .clang-tidy, over the program's own sources:
# every tracked .cpp outside tests/ that the build compiles, and the program's headers they
# include. It reads the compile commands of build/ (made and brought up to date first) and
# fails on any finding. Not part of the test command: a whole run takes about 25 minutes of
# processor time (Qt's headers are parsed again for every file), over 10 on two cores.
#
#   scripts/tidy.sh                 every source, on as many cores as there are
#   scripts/tidy.sh store/*.cpp     only these
#   VOCALERT_JOBS=N                 at most N files (and compilations) at a time
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build

tidy=clang-tidy-14
command -v "$tidy" >/dev/null || tidy=clang-tidy
runner=run-clang-tidy-14
command -v "$runner" >/dev/null || runner=run-clang-tidy

# The generated sources (moc) must exist and the compile commands be current.
scripts/build.sh >/dev/null

# What the build compiles, by absolute path.
mapfile -t compiled < <(grep -o '"file": "[^"]*"' "$build/compile_commands.json" |
    sed 's/^"file": "//; s/"$//' | sort -u)

if (($#)); then
    files=()
    for f in "$@"; do
        path=$(realpath "$f")
        if printf '%s\n' "${compiled[@]}" | grep -qxF "$path"; then
            files+=("$path")
        else
            echo "tidy: $f is not compiled in build/ (a header is checked through its sources)" >&2
        fi
    done
else
    mapfile -t tracked < <(git ls-files -- '*.cpp' ':!:tests/**' | sed "s|^|$root/|" | sort -u)
    mapfile -t files < <(comm -12 <(printf '%s\n' "${tracked[@]}") <(printf '%s\n' "${compiled[@]}"))
fi
((${#files[@]})) || {
    echo "tidy: no sources to check" >&2
    exit 1
}

# Findings in the program's own headers count too; those of Qt, QCoro, the tests and the
# generated files in build trees do not. The folders are those of the sources checked.
folders=$(printf '%s\n' "${files[@]}" | sed "s|^$root/||" | cut -d/ -f1 | sort -u | paste -sd'|')
header_filter="^$root/($folders)/"

jobs=${VOCALERT_JOBS:-$(nproc)}
echo "tidy: ${#files[@]} sources, $jobs at a time ($("$tidy" --version | grep -o 'version [0-9.]*'))"
start=$SECONDS
# run-clang-tidy prints each file's findings together and fails when any file has one
# (.clang-tidy makes every finding an error).
# The runner takes the files as patterns: each one's whole path, its dots escaped.
mapfile -t patterns < <(printf '%s\n' "${files[@]}" | sed 's/[.+]/\\&/g; s/^/^/; s/$/$/')
# clang parses the sources with GCC's warning flags, and two of them mean more to clang:
# its -Wconversion includes -Wsign-conversion (every int index into a std::array), and its
# -Woverloaded-virtual also reports a function that is not virtual, such as
# Window::event(), the current event, beside QObject::event(QEvent*). GCC's meaning, which
# the build holds to, is the one that counts; those two are left to the build.
"$runner" -clang-tidy-binary "$(command -v "$tidy")" -p "$build" -j "$jobs" -quiet \
    -extra-arg=-Wno-sign-conversion -extra-arg=-Wno-overloaded-virtual \
    -header-filter "$header_filter" "${patterns[@]}" >"$build/tidy.log" 2>&1 || status=$?
# The findings without the runner's own lines and the colours it asks for.
sed 's/\x1b\[[0-9;]*m//g' "$build/tidy.log" | grep -v -e '^[^ ]*clang-tidy[-0-9]* ' \
    -e '^[0-9]* warnings\? generated\.$' -e '^Suppressed [0-9]* warnings' \
    -e '^Use -header-filter' -e '^[0-9]* warnings\? treated as errors$' || true
if ((${status:-0})); then
    echo "tidy: findings above (whole output in build/tidy.log), $((SECONDS - start)) s" >&2
    exit 1
fi
echo "tidy: no findings in ${#files[@]} sources, $((SECONDS - start)) s"
