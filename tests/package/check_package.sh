#!/usr/bin/env bash
# Builds the Debian package from a build folder (or takes one already built), unpacks it into a
# temporary folder and checks what it installs: the three programs and no test, orvelctl's helper
# programs (found by the unpacked orvelctl, which itself needs no toolkit library), the desktop entry
# (valid, opening setup files), the icon it names, the setup-file type (*.qzt in any letter case),
# the manual pages, and bash completion that knows every command and option orvelctl has.
#   check_package.sh BUILD_DIR VERSION [PACKAGE.deb]
set -euo pipefail

build_dir=$1
version=$2
deb=${3:-}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

if [ -z "$deb" ]; then
    # A folder of its own, so a `make package` running beside it is not disturbed.
    cpack --config "$build_dir/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
        { cat "$tmp/cpack.log" >&2; exit 1; }
    deb=$(find "$tmp/out" -maxdepth 1 -name 'orvel_*.deb' | head -n 1)
fi
[ -f "$deb" ] || { echo "FAIL: no package built" >&2; exit 1; }
echo "package: $(basename "$deb")"

root=$tmp/root
dpkg-deb -x "$deb" "$root"

# --- control fields: name, version, dependencies found from the binaries
[ "$(dpkg-deb -f "$deb" Package)" = orvel ] || fail "package name is not orvel"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libstdc++6 libqt6core6 libqt6network6 libqt6widgets6; do
    [[ $depends == *"$lib "* || $depends == *"$lib," || $depends == *"$lib" ]] ||
        fail "Depends lacks $lib: $depends"
done

# --- every file, and nothing else in the programs' folder
expected=(
    usr/bin/orvel-editor
    usr/bin/orvelctl
    usr/bin/orvel-sim
    usr/libexec/orvel/orvelctl-link
    usr/libexec/orvel/orvelctl-pdf
    usr/share/applications/orvel-editor.desktop
    usr/share/mime/packages/orvel-editor.xml
    usr/share/icons/hicolor/scalable/apps/orvel-editor.svg
    usr/share/icons/hicolor/48x48/apps/orvel-editor.png
    usr/share/icons/hicolor/256x256/apps/orvel-editor.png
    usr/share/man/man1/orvel-editor.1.gz
    usr/share/man/man1/orvelctl.1.gz
    usr/share/man/man1/orvel-sim.1.gz
    usr/share/bash-completion/completions/orvelctl
)
for f in "${expected[@]}"; do
    [ -f "$root/$f" ] || fail "missing $f"
done
for p in orvel-editor orvelctl orvel-sim; do
    [ -x "$root/usr/bin/$p" ] || fail "usr/bin/$p is not executable"
done
programs=$(cd "$root/usr/bin" && ls | sort | tr '\n' ' ')
[ "$programs" = "orvel-editor orvel-sim orvelctl " ] || fail "usr/bin holds: $programs"
helpers=$(cd "$root/usr/libexec/orvel" && ls | sort | tr '\n' ' ')
[ "$helpers" = "orvelctl-link orvelctl-pdf " ] || fail "usr/libexec/orvel holds: $helpers"
for p in orvelctl-link orvelctl-pdf; do
    [ -x "$root/usr/libexec/orvel/$p" ] || fail "usr/libexec/orvel/$p is not executable"
done
# Paths a package must not ship files into.
stray=$(cd "$root" && find . -type f | grep -v -e '^\./usr/bin/' -e '^\./usr/libexec/orvel/' -e '^\./usr/share/' || true)
[ -z "$stray" ] || fail "files outside usr/bin, usr/libexec/orvel and usr/share: $stray"

# --- the unpacked programs run and tell the package's version (no display needed)
for p in orvel-editor orvelctl orvel-sim; do
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/$p" --version) ||
        fail "$p --version failed"
    [ "$out" = "$p $version" ] || fail "$p --version says '$out'"
done

# --- orvelctl loads no toolkit library; its helpers, found from where it is installed, do the rest
toolkit=$(readelf -d "$root/usr/bin/orvelctl" | grep NEEDED | grep -i qt || true)
[ -z "$toolkit" ] || fail "orvelctl needs toolkit libraries: $toolkit"
example=$(cd "$(dirname "$0")/../../examples" && pwd)/studio-a.qzt
# A usage error of a network command is the link helper's own answer (a missing helper says so).
err=$("$root/usr/bin/orvelctl" discover --port 0 2>&1 >/dev/null) && fail "discover --port 0 succeeded"
[[ $err == *"Usage: orvelctl discover"* ]] || fail "orvelctl discover did not reach its helper: $err"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/orvelctl" report "$example" --format pdf \
    -o "$tmp/report.pdf" 2>"$tmp/pdf.err" || fail "orvelctl report --format pdf failed: $(cat "$tmp/pdf.err")"
[ "$(head -c 5 "$tmp/report.pdf" 2>/dev/null)" = "%PDF-" ] || fail "orvelctl report --format pdf wrote no PDF"

# --- the desktop entry: valid, runs the editor on the file, names our type and our icon
desktop=$root/usr/share/applications/orvel-editor.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the entry"
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Exec)" = "orvel-editor %f" ] || fail "Exec is '$(entry Exec)'"
[ "$(entry Icon)" = orvel-editor ] || fail "Icon is '$(entry Icon)'"
mime_type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$root/usr/share/mime/packages/orvel-editor.xml")
[[ ";$(entry MimeType)" == *";$mime_type;"* ]] || fail "MimeType '$(entry MimeType)' lacks '$mime_type'"

# --- the setup-file type: the database built from the package matches .qzt in any letter case
cp -r "$root/usr/share/mime" "$tmp/mime"
update-mime-database "$tmp/mime" >/dev/null 2>&1 || fail "update-mime-database rejects the type"
globs=$tmp/mime/globs2
grep -q ":$mime_type:\*\.qzt\(:.*\)\?$" "$globs" || fail "no *.qzt glob for $mime_type"
# A glob marked case-sensitive carries ":cs" in globs2; ours must match any letter case.
if grep ":$mime_type:\*\.qzt" "$globs" | grep -q ':cs'; then fail "*.qzt is case-sensitive"; fi

# --- manual pages: they render without warnings and are for the right program
for p in orvel-editor orvelctl orvel-sim; do
    page=$root/usr/share/man/man1/$p.1.gz
    warnings=$(zcat "$page" | groff -man -Tutf8 -ww -z 2>&1)
    [ -z "$warnings" ] || fail "$p.1: $warnings"
    zcat "$page" | grep -q "^$p \\\\- " || fail "$p.1 has no NAME line for $p"
    zcat "$page" | grep -q "$version" || fail "$p.1 does not carry version $version"
done

# --- bash completion: every command orvelctl lists, and every option of every command's help
ctl=$root/usr/bin/orvelctl
complete_words() {
    bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"
             COMP_POINT=${#COMP_LINE}; _orvelctl; printf "%s\n" "${COMPREPLY[@]}"' _ \
        "$root/usr/share/bash-completion/completions/orvelctl" orvelctl "$@"
}
commands=$("$ctl" --help | sed -n '/^Commands:/,/^$/s/^  \([a-z-]*\) .*/\1/p')
[ -n "$commands" ] || fail "orvelctl --help lists no commands"
offered=$(complete_words "")
for c in $commands; do
    grep -qx -- "$c" <<<"$offered" || fail "completion lacks the command $c"
    options=$("$ctl" "$c" --help | grep -o -- '\(^\|[ [,]\)--\?[a-z][a-z-]*' | grep -o -- '-.*' | sort -u || true)
    offered_options=$(complete_words "$c" "-")
    for o in $options; do
        grep -qx -- "$o" <<<"$offered_options" || fail "completion of '$c' lacks $o"
    done
done
for o in --help --version; do
    grep -qx -- "$o" <<<"$(complete_words "-")" || fail "completion lacks $o"
done

if [ "$failures" -ne 0 ]; then
    echo "$failures problem(s) in $(basename "$deb")" >&2
    exit 1
fi
echo "ok: $(basename "$deb")"
