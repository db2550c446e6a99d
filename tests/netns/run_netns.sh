#!/usr/bin/env bash
# Runs a command inside a private network namespace laid out like a computer with three unit links:
#
#   this namespace (runs CMD)              child namespaces (play unit hosts)
#   lo 127.0.0.1
#   veth-a 10.91.1.1/24  <-- veth -->      unit-a: eth0 10.91.1.2/24, lo
#   veth-b 10.91.2.1/24  <-- veth -->      unit-b: eth0 10.91.2.2/24, lo
#   veth-c 10.91.3.1/24  <-- veth -->      unit-c: eth0 192.168.77.20/24, lo: a new unit still on its
#                                          factory address, on a subnet this computer does not have
#   default route: dev veth-a (ORVEL_NETNS_DEFAULT=a, the default), dev veth-b (=b) or none (=none,
#   an isolated network). A limited broadcast routed by the table leaves by one link at most.
#   unit-a's and unit-b's default routes point back to this namespace; unit-c's goes out of its link
#   directly, so it answers whoever asked. Reverse-path filtering is off here, as on a computer that
#   receives such a unit's answers.
#
# Usage: [ORVEL_NETNS_DEFAULT=a|b|none] run_netns.sh -- CMD [ARG...]
#   CMD starts processes in a child with `ip netns exec unit-a PROG ...`. The exit status is CMD's.
#   Processes CMD leaves running in the children are killed when it ends.
#
# Needs root and a kernel/container that allows `unshare -n`. Where that is missing it prints one line
# "skipped: REASON" and exits 77; register it with ctest using SKIP_RETURN_CODE 77.
#
# Nothing here touches the computer's own network: everything happens after unshare into a new network
# namespace (checked: it must hold nothing but its own loopback), and in a private mount namespace
# whose tmpfs on /run/netns keeps the namespace names away from the computer's.
set -euo pipefail

readonly skip_status=77
self="$(readlink -f "$0")"
readonly self

usage() {
    echo "usage: $0 -- CMD [ARG...]" >&2
    exit 2
}

[[ "${1:-}" == "--" ]] || usage
shift
[[ $# -gt 0 ]] || usage

skip() {
    echo "skipped: $*"
    exit "$skip_status"
}

if [[ "${ORVEL_NETNS_INNER:-}" != "$$" ]]; then
    # Outside: check what is needed, then start again inside new network and mount namespaces.
    [[ "$(id -u)" -eq 0 ]] || skip "a private network namespace needs root"
    command -v unshare >/dev/null || skip "unshare (util-linux) is not installed"
    command -v ip >/dev/null || skip "ip (iproute2) is not installed"
    unshare -n true 2>/dev/null || skip "unshare -n is not permitted here (container without the capability?)"
    unshare -n -m --propagation private true 2>/dev/null ||
        skip "a private mount namespace is not permitted here"
    # The inner shell's pid is the one unshare execs into; exec keeps it.
    # shellcheck disable=SC2016
    exec unshare -n -m --propagation private bash -c 'ORVEL_NETNS_INNER=$$ exec "$0" "$@"' "$self" -- "$@"
fi
unset ORVEL_NETNS_INNER

# Inside. Refuse to go on anywhere but a fresh network namespace.
links="$(ip -o link show | awk -F': ' '{print $2}')"
if [[ "$links" != "lo" ]]; then
    echo "run_netns.sh: not in a fresh network namespace (links: ${links//$'\n'/ }); stopping" >&2
    exit 1
fi

# `ip netns add` keeps its names under /run/netns; a tmpfs of our own there, in our own mount
# namespace, means no name of ours can meet one of the computer's. The folder itself is made on the
# computer's /run when missing, left empty, as `ip netns add` would make it.
mkdir -p /run/netns
mount -t tmpfs -o mode=0755 orvel-netns /run/netns

children=(unit-a unit-b unit-c)
# shellcheck disable=SC2317 # called by the trap
cleanup() {
    local ns pids
    for ns in "${children[@]}"; do
        pids="$(ip netns pids "$ns" 2>/dev/null || true)"
        if [[ -n "$pids" ]]; then
            # shellcheck disable=SC2086
            kill $pids 2>/dev/null || true
        fi
        ip netns delete "$ns" 2>/dev/null || true
    done
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

ip link set lo up
for conf in all default; do
    echo 0 >"/proc/sys/net/ipv4/conf/$conf/rp_filter"
done

# join NAME PARENT_LINK SUBNET_PREFIX [CHILD_ADDRESS]: a child namespace on the subnet PREFIX.0/24, this
# side .1, the child .2 (or CHILD_ADDRESS/24, a foreign address, with an on-link default route).
join() {
    local ns="$1" link="$2" prefix="$3" foreign="${4:-}"
    ip netns add "$ns"
    ip link add "$link" type veth peer name eth0 netns "$ns"
    ip addr add "$prefix.1/24" broadcast + dev "$link"
    ip link set "$link" up
    ip -n "$ns" link set lo up
    ip -n "$ns" addr add "${foreign:-$prefix.2}/24" broadcast + dev eth0
    ip -n "$ns" link set eth0 up
    if [[ -n "$foreign" ]]; then
        ip -n "$ns" route add default dev eth0
    else
        ip -n "$ns" route add default via "$prefix.1"
    fi
}
join unit-a veth-a 10.91.1
join unit-b veth-b 10.91.2
join unit-c veth-c 10.91.3 192.168.77.20
case "${ORVEL_NETNS_DEFAULT:-a}" in
a) ip route add default dev veth-a ;;
b) ip route add default dev veth-b ;;
none) ;;
*)
    echo "run_netns.sh: ORVEL_NETNS_DEFAULT is a, b or none" >&2
    exit 2
    ;;
esac

set +e
"$@"
status=$?
set -e
exit "$status"
