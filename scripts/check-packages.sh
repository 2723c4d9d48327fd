#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Checks Debian packages with lintian as Debian's archive would, and more
# strictly: every tag is listed (pedantic and informational ones too), and
# any error or warning fails.
#
#   scripts/check-packages.sh PACKAGE.deb...
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 PACKAGE.deb..." >&2; exit 2; }
command -v lintian >/dev/null || { echo "lintian is missing (scripts/install-deps.sh)" >&2; exit 2; }

report=$(mktemp)
trap 'rm -f "$report"' EXIT
status=0
lintian --pedantic --display-info --display-experimental --tag-display-limit 0 --fail-on error,warning "$@" \
    >"$report" 2>&1 || status=$?
grep -v '^running with root privileges is not recommended!$' "$report" || true
if [ "$status" -ne 0 ] || grep -q '^[EW]: ' "$report"; then
    echo "lintian: errors or warnings in $*" >&2
    exit 1
fi
echo "lintian: no errors, no warnings in $(printf '%s ' "${@##*/}")"
