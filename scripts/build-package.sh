#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The Debian packages, built as a Debian build builds them: a build folder of
# their own, configured for /usr with the multiarch library folder, Debian's
# compiler and linker flags with every hardening feature (dpkg-buildflags with
# hardening=+all: stack protector, fortified functions, read-only relocations
# bound at start, position-independent executable), without the tests and
# without -Werror (a warning a newer compiler finds must not stop a package
# build). cpack then makes velmora and velmora-data, and lintian checks them.
#
#   scripts/build-package.sh [BUILD_FOLDER]     (default build-package; JOBS=2)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-package}
jobs=${JOBS:-2}

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flag() { dpkg-buildflags --get "$1"; }
# CMake has no place of its own for the preprocessor's flags (_FORTIFY_SOURCE).
cflags="$(flag CFLAGS) $(flag CPPFLAGS)"
cxxflags="$(flag CXXFLAGS) $(flag CPPFLAGS)"
ldflags=$(flag LDFLAGS)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_INSTALL_LIBDIR="lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)" \
    -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
    -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" \
    -DBUILD_TESTING=OFF -DVELMORA_WERROR=OFF
cmake --build "$build" -j"$jobs"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB)
bash scripts/check-packages.sh "$build"/velmora_*.deb "$build"/velmora-data_*.deb
