#!/usr/bin/env bash
# Run by run_netns.sh inside its private network namespace: one simulated unit in each child namespace
# (unit-a on 10.91.1.0/24, unit-b on 10.91.2.0/24, unit-c on the foreign 192.168.77.0/24 behind
# 10.91.3.0/24), then orvelctl here with the default target and the Default interface choice:
# discover, fetch unit-a's setup file, send unit-a the blocks, restart unit-b and give unit-c an address
# and a name. Every unit must be listed once and hear each of those datagrams exactly once, whichever
# link the default route takes, or with none; unit-c must take its new address and name.
#
# Usage: run_netns.sh -- each_unit_hears_once.sh ORVEL_SIM ORVELCTL SETUP_FILE
set -euo pipefail

sim="$1"
ctl="$2"
setup="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

declare -A serial=(
    [unit-a]="00 2C 3A 0D 0A FF 00 00 00 01"
    [unit-b]="00 2C 3A 0D 0A FF 00 00 00 02"
    [unit-c]="00 2C 3A 0D 0A FF 00 00 00 03"
)
declare -A address=([unit-a]=10.91.1.2 [unit-b]=10.91.2.2 [unit-c]=192.168.77.20)
units=(unit-a unit-b unit-c)

start_unit() {
    local ns="$1"
    ip netns exec "$ns" "$sim" --bind 0.0.0.0 --port 10004 --serial "${serial[$ns]}" --name "$ns" \
        --dump "$work/$ns" >"$work/$ns.out" 2>"$work/$ns.err" &
    for _ in $(seq 100); do
        grep -q '^listening on' "$work/$ns.err" 2>/dev/null && return 0
        sleep 0.05
    done
    echo "orvel-sim in $ns did not start:" >&2
    cat "$work/$ns.err" >&2
    return 1
}

fail() {
    echo "$*" >&2
    for ns in "${units[@]}"; do
        echo "--- $ns heard:" >&2
        ls "$work/$ns" >&2 || true
        cat "$work/$ns.err" >&2
    done
    exit 1
}

# run NAME ARGS...: orvelctl with ARGS; it must succeed.
run() {
    local name="$1"
    shift
    local status=0
    "$ctl" "$@" >"$work/$name.out" 2>"$work/$name.err" || status=$?
    [[ $status -eq 0 ]] || fail "orvelctl $* exited $status: $(cat "$work/$name.err")"
}

for ns in "${units[@]}"; do
    start_unit "$ns"
done

run discover discover --wait 1500
for ns in "${units[@]}"; do
    digits="${serial[$ns]// /}"
    # Serial, name, format and source address start each line.
    line=$'\t'"$ns"$'\t6\t'"${address[$ns]}"$'\t'
    [[ "$(grep -c -F -- "$digits$line" "$work/discover.out")" -eq 1 ]] || fail "$ns not listed once"
done
[[ "$(wc -l <"$work/discover.out")" -eq 3 ]] || fail "expected exactly three units: $(cat "$work/discover.out")"

# The commands name their unit and its data-format version, so none of them discovers again.
unit() { echo "--unit" "${serial[$1]// /}" --data-format 6 --wait 1500; }
# shellcheck disable=SC2046
run get-cal get-cal $(unit unit-a) -o "$work/setcal.qzc"
[[ -s "$work/setcal.qzc" ]] || fail "unit-a's setup file did not come back"
# shellcheck disable=SC2046
run send send "$setup" $(unit unit-a) --force
# shellcheck disable=SC2046
run restart restart $(unit unit-b)
# shellcheck disable=SC2046
run set-ip set-ip $(unit unit-c) --ip 10.91.3.2 --name Studio-C
sleep 0.3

# Each datagram sent is one file in each unit's dump folder, named NNNNNN-TOKEN.bin.
expected="QZdev QZgetqzc QZpallet QZrestart QZsetip QZzorio QZzorname"
for ns in "${units[@]}"; do
    heard="$(find "$work/$ns" -name '*.bin' -printf '%f\n' | sed 's/^[0-9]*-//; s/\.bin$//' | sort)"
    if [[ "$(echo "$heard" | tr '\n' ' ' | sed 's/ $//')" != "$expected" ]]; then
        fail "$ns did not hear each command once: $(echo "$heard" | uniq -c | tr '\n' ';')"
    fi
done
grep -q 'address 10.91.3.2 and name "Studio-C" taken' "$work/unit-c.err" ||
    fail "unit-c did not take its new address and name"
echo "each unit heard each command once (default route: ${ORVEL_NETNS_DEFAULT:-a})"
