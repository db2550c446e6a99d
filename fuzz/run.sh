#!/usr/bin/env bash
# Runs every fuzzer of a fuzz build for a bounded time over a corpus seeded from the test data.
# Usage: fuzz/run.sh BUILD_DIR SECONDS. A crash fails the run; its input is left in BUILD_DIR/artifacts.
set -euo pipefail
build=$1
seconds=${2:-30}
here=$(cd "$(dirname "$0")" && pwd)
corpus=$build/corpus
bash "$here/make_seeds.sh" "$corpus"
mkdir -p "$build/artifacts"
for name in setup_file_fuzzer report_fuzzer row_codec_fuzzer splitters_fuzzer reply_fuzzer preferences_fuzzer \
    history_load_fuzzer; do
    echo "== $name: ${seconds}s"
    # One process, so the figures are one run's; the corpus grows across runs.
    "$build/fuzz/$name" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$name-" "$corpus/$name" 2>"$build/$name.log" ||
        { tail -n 60 "$build/$name.log"; exit 1; }
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$build/$name.log" || true
done
