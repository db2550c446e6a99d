#!/usr/bin/env python3
"""Checks the namespaces run_netns.sh lays out; run it as `run_netns.sh -- python3 selfcheck.py`.

A listener in each child answers every datagram to its sender. From this namespace one datagram goes
to 10.91.1.255: unit-a must answer, unit-b (another subnet) must not; then one to 10.91.2.255, which
only unit-b answers. Only subnet broadcasts inside the private namespace are used.
"""
import socket
import subprocess
import sys

PORT = 10004
LISTENER = r"""
import socket, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("0.0.0.0", int(sys.argv[1])))
print("ready", flush=True)
while True:
    data, source = s.recvfrom(2048)
    s.sendto(b"*" + sys.argv[2].encode() + b"," + data, source)
"""


def start(unit):
    proc = subprocess.Popen(["ip", "netns", "exec", unit, sys.executable, "-c", LISTENER, str(PORT), unit],
                            stdout=subprocess.PIPE, text=True)
    if proc.stdout.readline().strip() != "ready":
        sys.exit(f"listener in {unit} did not start")
    return proc


def ask(sock, address):
    """Sends one datagram to address and returns every reply until a quiet second passes."""
    sock.sendto(b"@QZdev", (address, PORT))
    replies = []
    try:
        while True:
            data, source = sock.recvfrom(2048)
            replies.append((data, source[0]))
    except socket.timeout:
        return replies


def main():
    units = [start("unit-a"), start("unit-b")]
    try:
        sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
        sock.bind(("0.0.0.0", 0))
        sock.settimeout(1.0)
        expected = {
            "10.91.1.255": [(b"*unit-a,@QZdev", "10.91.1.2")],
            "10.91.2.255": [(b"*unit-b,@QZdev", "10.91.2.2")],
        }
        failed = False
        for address, want in expected.items():
            got = ask(sock, address)
            ok = got == want
            failed |= not ok
            print(f"{'ok' if ok else 'FAILED'}: {address} -> {got}")
        return 1 if failed else 0
    finally:
        for proc in units:
            proc.kill()


if __name__ == "__main__":
    sys.exit(main())
