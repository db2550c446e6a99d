#!/usr/bin/env bash
# Seeds the fuzz corpora from the project's own test data (kept small: only the files as they are, and a
# few hand-made inputs). Usage: fuzz/make_seeds.sh CORPUS_DIR
set -euo pipefail
corpus=$1
data=$(cd "$(dirname "$0")/../tests/data" && pwd)
for name in setup_file_fuzzer report_fuzzer row_codec_fuzzer splitters_fuzzer reply_fuzzer preferences_fuzzer \
    history_load_fuzzer; do
    mkdir -p "$corpus/$name"
done
n=0
for f in $(find "$data" -name '*.qzt' -o -name '*.expected' | sort); do
    n=$((n + 1))
    [ "$(stat -c %s "$f")" -le 65536 ] || continue
    cp "$f" "$corpus/setup_file_fuzzer/seed$n"
    cp "$f" "$corpus/report_fuzzer/seed$n"
    # The history load takes a repeat count byte, then the file.
    { printf '\x03'; cat "$f"; } >"$corpus/history_load_fuzzer/seed$n"
    # The row codec takes a page number byte, then row lines: the lines of one section.
    { printf "\\x$(printf %02x $((n % 14)))"; awk '!/^\[/ && n++ < 40' "$f"; } >"$corpus/row_codec_fuzzer/seed$n"
    head -c 512 "$f" >"$corpus/splitters_fuzzer/seed$n"
done
printf 'a\tb , c.d:e\0f g\t\t' >"$corpus/splitters_fuzzer/fields"
printf '*QZdev,Orvel,Build:2024-03-01,Room A,6 (2023),SN:\x00\x0a\xff\x10\x2c\x3a\x03\x04\x05\x06' \
    >"$corpus/reply_fuzzer/dev"
printf '%s' "*QZdev,Orvel,B:1,A,5,SN:" >"$corpus/reply_fuzzer/short"
for t in QZzorio QZzorname QZpallet QZgetqzc; do printf '*%s,ok' "$t" >"$corpus/reply_fuzzer/$t"; done
printf '\x3f[Flags]\nBass.M\tTrue\nBass.M\tfalse\nModule\t1\tX\n' >"$corpus/history_load_fuzzer/bass_toggles"
printf 'qzt_absolutepath\n/a/b.qzt\norvel_access_code\n5273\n' >"$corpus/preferences_fuzzer/plain"
printf 'K\r\nv\rk\n\n' >"$corpus/preferences_fuzzer/line_ends"
# Inputs that once failed a check stay in the corpus (fuzz/regressions/TARGET_*, by the target's name).
regressions=$(cd "$(dirname "$0")" && pwd)/regressions
for name in setup_file report row_codec splitters reply preferences history_load; do
    for f in "$regressions/$name"_*; do
        [ -e "$f" ] && cp "$f" "$corpus/${name}_fuzzer/"
    done
done
exit 0
