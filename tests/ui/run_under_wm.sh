#!/usr/bin/env bash
# Runs a view test on a display of its own under a real window manager, so windows get the frames a
# desktop gives them: Xvfb on a free display number (the server picks it), openbox on that display,
# then the test on the xcb platform. The screen is ORVEL_TEST_SCREEN ("1366x768", or "1920x1080@1.5"
# whose scale the test applies itself). Exits 77, a skip, when the display or the window manager
# cannot start here.
#   run_under_wm.sh TEST [ARGS...]
set -u

for tool in Xvfb openbox xprop; do
    if ! command -v "$tool" >/dev/null; then
        echo "run_under_wm: $tool is not installed; skipped"
        exit 77
    fi
done

shape=${ORVEL_TEST_SCREEN:-1366x768}
size=${shape%@*}
tmp=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT

# The server writes the number of the display it took once it is ready for clients.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$tmp/display" 2>"$tmp/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do
    [ -s "$tmp/display" ] && break
    sleep 0.1
done
if [ ! -s "$tmp/display" ]; then
    echo "run_under_wm: Xvfb did not start; skipped"
    cat "$tmp/xvfb.log"
    exit 77
fi
export DISPLAY=":$(head -n 1 "$tmp/display")"

# openbox with its default settings, nothing of the user's read or written.
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config XDG_CACHE_HOME=$tmp/cache XDG_DATA_HOME=$tmp/data
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
pids+=($!)
# A window manager that runs says so on the root window.
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    echo "run_under_wm: openbox did not start; skipped"
    cat "$tmp/openbox.log"
    exit 77
fi

QT_QPA_PLATFORM=xcb "$@"
