#!/usr/bin/env bash
# Installs every Debian package the build, the editor and the tests need. Safe to run again.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    clang-format clang-tidy
    clang libclang-rt-dev
    xvfb xauth imagemagick
    # the screen-fit tests also run under a real window manager, which frames the windows (xprop
    # tells when it is up)
    openbox x11-utils
    # the two-subnet discovery test builds its private network with ip (unshare comes with util-linux)
    iproute2
    # the report test reads the PDF that orvelctl writes back as text (pdftotext)
    poppler-utils
    # orvelctl deploy and orvel-sim --manifest read a facility manifest written in TOML
    libtomlplusplus-dev
    # JSON documents (check, diff and the facility commands with --json, the backup index) are built
    # with a header-only JSON library
    nlohmann-json3-dev
    # the Debian package: dependencies worked out from the binaries, and the desktop entry checked
    dpkg-dev desktop-file-utils shared-mime-info groff-base
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
