#!/usr/bin/env bash
# Monkey soak of the program under Xvfb on a content pack.
#
#   scripts/soak.sh [--seconds N] [--binary PATH] [--data DIR] [--display :N] [--seed N] [--print]
#
# Defaults: 120 s, build/velmora, build/data (make content makes it), the first free display from :241,
# a seed from the clock (printed, so a failing run can be repeated). --print starts
# a private print server (scripts/cups-test-env.sh) and lets the monkey press Print.
# Samples every 30 s; fails on a crash, a hang (no frame for 5 s), memory growing by
# more than 10 % after the first five minutes, or a descriptor leak; the last line
# holds the figures. Needs Xvfb, xdotool, xwd (scripts/install-deps.sh).
set -euo pipefail
exec /usr/bin/python3 "$(dirname "$0")/soak.py" "$@"
