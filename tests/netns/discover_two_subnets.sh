#!/usr/bin/env bash
# Run by run_netns.sh inside its private network namespace: one simulated unit in each child namespace
# (unit-a on 10.91.1.0/24, unit-b on 10.91.2.0/24), then `orvelctl discover` here with the default
# target and the Default interface choice. The limited broadcast leaves by unit-a's link only; unit-b
# is reached by the subnet-broadcast copy. Both units must be listed, each once.
#
# Usage: run_netns.sh -- discover_two_subnets.sh ORVEL_SIM ORVELCTL
set -euo pipefail

sim="$1"
ctl="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

start_unit() {
    local ns="$1" serial="$2"
    ip netns exec "$ns" "$sim" --bind 0.0.0.0 --port 10004 --serial "$serial" --name "$ns" \
        >/dev/null 2>"$work/$ns.err" &
    for _ in $(seq 100); do
        grep -q '^listening on' "$work/$ns.err" 2>/dev/null && return 0
        sleep 0.05
    done
    echo "orvel-sim in $ns did not start:" >&2
    cat "$work/$ns.err" >&2
    return 1
}

start_unit unit-a "00 2C 3A 0D 0A FF 00 00 00 01"
start_unit unit-b "00 2C 3A 0D 0A FF 00 00 00 02"

status=0
"$ctl" discover --wait 1500 >"$work/out" 2>"$work/err" || status=$?
cat "$work/out"
if [[ $status -ne 0 ]]; then
    echo "orvelctl discover exited $status" >&2
    cat "$work/err" >&2
    exit 1
fi

# Serial, name, format and source address start each line; the build date and device follow.
expect() {
    if [[ "$(grep -c -F -- "$1" "$work/out")" -ne 1 ]]; then
        echo "not listed once: $1" >&2
        exit 1
    fi
}
expect $'002C3A0D0AFF00000001\tunit-a\t6\t10.91.1.2\t'
expect $'002C3A0D0AFF00000002\tunit-b\t6\t10.91.2.2\t'
[[ "$(wc -l <"$work/out")" -eq 2 ]] || {
    echo "expected exactly two units" >&2
    exit 1
}
echo "both subnets answered"
