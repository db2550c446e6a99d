#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over every .cpp under src/ (and the headers they
# include), each file with the flags the build gives it, several at once. Any finding fails the run.
# Usage: scripts/tidy.sh [BUILD_DIR] [FILE...]   (BUILD_DIR defaults to build; FILE narrows the run)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
shift || true
db=$build/compile_commands.json
if ! command -v clang-tidy >/dev/null; then
    echo "tidy: clang-tidy is not installed (scripts/install-deps.sh installs it)" >&2
    exit 2
fi
if [ ! -f "$db" ]; then
    echo "tidy: no $db; configure the build first (make configure)" >&2
    exit 2
fi

# Every source file under src/ must be in the build's database, so each is checked with its real flags
# (the core's floors, the toolkit's include folders and definitions) rather than guessed ones. What moc
# and rcc generate lives in the build folder and is never listed.
mapfile -t known < <(grep -o '"file": "[^"]*"' "$db" | sed 's/^"file": "//; s/"$//' |
    grep "^$root/src/" | sort -u)
mapfile -t sources < <(find "$root/src" -name '*.cpp' | sort)
missing=$(comm -13 <(printf '%s\n' "${known[@]}") <(printf '%s\n' "${sources[@]}"))
if [ -n "$missing" ]; then
    echo "tidy: not in $db (built in another configuration?):" >&2
    echo "$missing" >&2
    exit 2
fi
if [ $# -gt 0 ]; then
    mapfile -t known < <(for f in "$@"; do realpath "$f"; done)
fi

jobs=${TIDY_JOBS:-$(nproc)}
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
# One log per file, shown whole afterwards, so the findings of files checked at once do not interleave.
printf '%s\n' "${known[@]}" | xargs -P "$jobs" -I{} sh -c \
    'clang-tidy -p "$1" --quiet "$2" >"$3/$(echo "$2" | tr / _).log" 2>&1 || touch "$3/failed"' \
    sh "$build" {} "$logs"
# A header's findings come once per file that includes it: show each finding once.
cat "$logs"/*.log | grep -v ' warnings\? generated\.$' | awk '
    /^[^ ].*:[0-9]+:[0-9]+: (warning|error): / { show = !seen[$0]++ }
    show' || true
if [ -e "$logs/failed" ]; then
    echo "tidy: findings above (checks in .clang-tidy; silence a wrong one with // NOLINT(check): why)" >&2
    exit 1
fi
echo "tidy: ${#known[@]} files, no findings"
