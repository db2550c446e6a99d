#!/usr/bin/env bash
# Takes the pictures of docs/images/ that the README shows: the editor under Xvfb and a window manager
# (openbox, so every window has the frame and the place a desktop gives it) with the example
# setup file, its port map, the device-link window with a simulated unit discovered, the front panel
# page, the main window in the dark theme, and the whole screen of a 1366 x 768 laptop with the main
# window on it. The simulated unit listens on 127.0.0.1 only and the editor sends to it alone.
#   scripts/screenshots.sh [BUILD_DIR]      (make screenshots)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
editor=$build/src/ui/orvel-editor
sim=$build/src/sim/orvel-sim
images=$root/docs/images
example=$root/examples/studio-a.qzt

# The tools only this script needs: installed here, not by install-deps.sh.
if [ -z "${ORVEL_SCREENSHOTS_INSIDE:-}" ]; then
    missing=()
    for tool in xvfb-run:xvfb xauth:xauth xdotool:xdotool import:imagemagick optipng:optipng openbox:openbox \
        xprop:x11-utils; do
        command -v "${tool%%:*}" >/dev/null || missing+=("${tool#*:}")
    done
    if [ ${#missing[@]} -ne 0 ]; then
        SUDO=""
        [ "$(id -u)" -eq 0 ] || SUDO=sudo
        $SUDO apt-get update
        DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
    fi
    # The laptop's screen first, on a display of that size; then a screen of its own, large enough to
    # hold every window side by side.
    ORVEL_SCREENSHOTS_INSIDE=laptop xvfb-run -a -s "-screen 0 1366x768x24" "$0" "$build"
    ORVEL_SCREENSHOTS_INSIDE=1 exec xvfb-run -a -s "-screen 0 2600x1400x24" "$0" "$build"
fi

for p in "$editor" "$sim"; do
    [ -x "$p" ] || { echo "screenshots: $p is not built" >&2; exit 1; }
done
mkdir -p "$images"

tmp=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT

# Preferences of their own, so nothing of the user's is read or written.
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data XDG_CACHE_HOME=$tmp/cache
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
export QT_QPA_PLATFORM=xcb LANG=C.UTF-8 LC_ALL=C.UTF-8

# The window manager, with its default settings; it says on the root window when it runs.
openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
    { echo "screenshots: openbox did not start" >&2; cat "$tmp/openbox.log" >&2; exit 1; }

# Waits up to 20 s for a visible window whose title matches, and prints its id.
window() {
    local id
    for _ in $(seq 200); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
        if [ -n "$id" ]; then
            echo "$id"
            return
        fi
        sleep 0.1
    done
    echo "screenshots: no window '$1'" >&2
    return 1
}

# Clicks at a point of a window, measured from its top left corner.
click() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
    sleep 0.5
}

# The window's picture, as it is on screen. Widgets use few colours: a palette of 256 without
# dithering looks the same at less than half the size.
shoot() {
    sleep 0.7
    import -window "$1" "$tmp/shot.png"
    convert "$tmp/shot.png" -strip -dither None -colors 256 "PNG8:$images/$2"
    optipng -quiet -o5 "$images/$2"
    echo "screenshots: $images/$2 ($(identify -format '%wx%h' "$images/$2"))"
}

# The main window on a whole 1366 x 768 screen: it opens inside it, at its preferred size.
if [ "$ORVEL_SCREENSHOTS_INSIDE" = laptop ]; then
    "$editor" --target 127.0.0.1 --port 9 --local-port 0 "$example" >"$tmp/editor.log" 2>&1 &
    pids+=($!)
    window "studio-a.qzt" >/dev/null
    sleep 0.7
    import -window root "$tmp/shot.png"
    convert "$tmp/shot.png" -strip -dither None -colors 256 "PNG8:$images/main-window-1366x768.png"
    optipng -quiet -o5 "$images/main-window-1366x768.png"
    echo "screenshots: $images/main-window-1366x768.png (1366x768)"
    exit 0
fi

# The simulated unit on loopback, on a free port it reports.
"$sim" --bind 127.0.0.1 --port 0 --name "Studio A" >"$tmp/sim.out" 2>"$tmp/sim.err" &
pids+=($!)
port=""
for _ in $(seq 100); do
    port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\) .*/\1/p' "$tmp/sim.err")
    [ -n "$port" ] && break
    sleep 0.1
done
[ -n "$port" ] || { echo "screenshots: orvel-sim did not start" >&2; cat "$tmp/sim.err" >&2; exit 1; }

# The editor opens the example as a file manager would have it open it, and sends to the unit alone.
"$editor" --target 127.0.0.1 --port "$port" --local-port 0 "$example" >"$tmp/editor.log" 2>&1 &
editor_pid=$!
pids+=($editor_pid)

main=$(window "studio-a.qzt")
xdotool windowmove "$main" 0 0
shoot "$main" main-window.png
main_width=$(xdotool getwindowgeometry --shell "$main" | sed -n 's/^WIDTH=//p')
main_height=$(xdotool getwindowgeometry --shell "$main" | sed -n 's/^HEIGHT=//p')

# The port map, from View > Port Names.
xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
xdotool key --window "$main" alt+f Right Right Return
names=$(window "Set Module Names")
xdotool windowmove "$names" 0 $((main_height + 40))
shoot "$names" port-map.png

# The device-link window from "Write to Orvel", the last button of the top row at the right. Its
# controls sit where its layout puts them at the default font; these points are measured from there.
click "$main" $((main_width - 55)) 41
link=$(window "^Orvel$")
xdotool windowmove "$link" $((main_width + 40)) 0
discover_button=(117 264)
first_unit_row=(150 65)
send_iomap_button=(117 298)
second_page_tab=(87 17)

# "Discover", and wait until the unit has answered.
click "$link" "${discover_button[@]}"
for _ in $(seq 50); do
    grep -q 'QZdev\|discover' "$tmp/sim.err" && break
    sleep 0.1
done
sleep 1
# Select the unit and send it the I/O map; the unit prints what it holds once the block arrives.
click "$link" "${first_unit_row[@]}"
click "$link" "${send_iomap_button[@]}"
for _ in $(seq 50); do
    [ -s "$tmp/sim.out" ] && break
    sleep 0.1
done
[ -s "$tmp/sim.out" ] || echo "screenshots: the unit did not receive the I/O map" >&2
shoot "$link" device-link.png

# The front panel: the second page of the device-link window.
click "$link" "${second_page_tab[@]}"
shoot "$link" front-panel.png

# The main window and the front panel in the dark theme (View > Theme > Dark), in a second editor
# started with that choice in its preferences.
kill "$editor_pid"
wait "$editor_pid" 2>/dev/null || true
printf 'editor_theme\nDark\n' >"$XDG_CONFIG_HOME/tavixconfig.ini"
"$editor" --target 127.0.0.1 --port "$port" --local-port 0 "$example" >"$tmp/editor-dark.log" 2>&1 &
pids+=($!)
main=$(window "studio-a.qzt")
xdotool windowmove "$main" 0 0
shoot "$main" main-window-dark.png
