#!/usr/bin/env bash
# The three programs answer --help, --version and an unknown option the usual way, without a display:
# help and version on standard output with status 0; an unknown option refused on standard error with
# status 2 and nothing on standard output.
#   check_conventions.sh VERSION EDITOR ORVELCTL ORVEL_SIM
set -uo pipefail

version=$1
shift
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

# program, arguments, expected status, expected start of standard output ("" = empty), stderr empty?
check() {
    local program=$1 args=$2 status=$3 out_start=$4 err=$5
    local name
    name=$(basename "$program")
    # shellcheck disable=SC2086
    timeout 20 "$program" $args >"$tmp/out" 2>"$tmp/err" </dev/null
    local got=$?
    local why=""
    [ "$got" -eq "$status" ] || why+=" status $got, not $status;"
    if [ -z "$out_start" ]; then
        [ ! -s "$tmp/out" ] || why+=" output on standard output;"
    else
        [[ $(cat "$tmp/out") == "$out_start"* ]] || why+=" standard output does not start with '$out_start';"
    fi
    case $err in
        empty) [ ! -s "$tmp/err" ] || why+=" output on standard error;" ;;
        message) grep -q -- "$name" "$tmp/err" || why+=" no message naming $name on standard error;" ;;
    esac
    if [ -n "$why" ]; then
        echo "FAIL: $name $args:$why" >&2
        sed 's/^/  out: /' "$tmp/out" | head -n 5 >&2
        sed 's/^/  err: /' "$tmp/err" | head -n 5 >&2
        failures=$((failures + 1))
    fi
}

for program in "$@"; do
    name=$(basename "$program")
    check "$program" "--help" 0 "Usage: $name " empty
    check "$program" "--version" 0 "$name $version" empty
    check "$program" "--no-such-option" 2 "" message
done
# The editor takes one setup file; a second is refused before any window opens.
editor=$1
check "$editor" "one.qzt two.qzt" 2 "" message
check "$editor" "--port 0" 2 "" message

[ "$failures" -eq 0 ] || exit 1
echo "ok"
