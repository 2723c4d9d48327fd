#!/usr/bin/env bash
# Installs every Debian package that building, generating the content pack,
# running the program, running the tests and making the Debian package need;
# only the missing ones.
set -euo pipefail

packages=(
    build-essential cmake pkg-config ccache
    # The fuzz targets (libFuzzer and the sanitizers' runtimes) and readable sanitizer reports.
    clang libclang-rt-14-dev llvm
    libsdl2-dev libx11-dev
    libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
    libfreetype-dev libfontconfig-dev
    libcairo2-dev libcups2-dev
    libxapian-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-dejavu-core fonts-terminus-otb fonts-liberation
    espeak-ng
    xvfb xdotool x11-apps x11-utils x11-xserver-utils imagemagick python3
    cups printer-driver-cups-pdf poppler-utils
    desktop-file-utils dpkg-dev file groff-base
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "Run as root (or with sudo): $0" >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
