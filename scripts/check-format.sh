#!/usr/bin/env bash
# Checks that every C++ file under src, tests, bench and fuzz is formatted as .clang-format says, the
# order of its includes too. Prints each difference and fails when there is one; `make format` fixes
# them. Usage: scripts/check-format.sh
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
    echo "check-format: clang-format is not installed (scripts/install-deps.sh installs it)" >&2
    exit 2
fi
mapfile -d '' files < <(find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if clang-format --dry-run -Werror "${files[@]}"; then
    echo "check-format: ${#files[@]} files formatted as .clang-format says"
else
    echo "check-format: the files above differ from .clang-format; 'make format' rewrites them" >&2
    exit 1
fi
