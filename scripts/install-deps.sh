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
    desktop-file-utils appstream dpkg-dev file groff-base man-db lintian locales
)

# The locales the tests read the program's messages and manual pages in.
locales=(ru_RU.UTF-8 ru_RU.KOI8-R)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

missing_locales=()
for l in "${locales[@]}"; do
    normal=$(tr 'A-Z' 'a-z' <<<"${l//-/}")
    locale -a 2>/dev/null | grep -qix "$normal" || missing_locales+=("$l")
done

if [ ${#missing[@]} -eq 0 ] && [ ${#missing_locales[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}; missing locales: ${missing_locales[*]}" >&2
    echo "Run as root (or with sudo): $0" >&2
    exit 1
fi

if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
for l in "${missing_locales[@]}"; do
    localedef -i "${l%%.*}" -f "${l#*.}" "$l"
done
