#!/usr/bin/env bash
# The print button of the running program prints the page shown on the default
# printer of a private CUPS server; the PDF that comes out is read back.
source "$(dirname "$0")/lib.sh"
DATA=${DATA_DIR:-$BUILD_DIR/data}
SCRIPTS="$(cd "$(dirname "$0")/../.." && pwd)/scripts"

CUPS_DIR="$WORK/cups"
CUPS_SERVER=$("$SCRIPTS/cups-test-env.sh" start "$CUPS_DIR" | tail -1)
export CUPS_SERVER
stop_cups() { "$SCRIPTS/cups-test-env.sh" stop "$CUPS_DIR" >/dev/null 2>&1 || true; e2e_cleanup; }
trap stop_cups EXIT

start_display
start_app "$DATA"
wait_for_menu "$DATA" || fail "the main menu did not come up"
app_running || fail "the program did not start"

# Chapter 2, its first page, then one press of the print button, held a moment:
# the held press repeats as a click every frame, and still makes one job.
click 180 210 1.0
click 180 255 2.0
xdotool mousemove 74 568
sleep 0.2
xdotool mousedown 1
sleep 0.5
xdotool mouseup 1
pdf_ready() { compgen -G "$CUPS_DIR/out/job-*.pdf" >/dev/null; }
wait_until 60 pdf_ready || fail "no job came out of the printer"
sleep 2
jobs=$(ls "$CUPS_DIR"/out/job-*.pdf | wc -l)
[ "$jobs" -eq 1 ] || fail "one press printed $jobs jobs"
text=$(pdftotext -layout "$(ls "$CUPS_DIR"/out/job-*.pdf | head -1)" - || true)
echo "$text" | grep -q "Вельмора" || fail "the title is missing: $text"
echo "$text" | grep -q "ТЕХНИКА КЛАССИЧЕСКОГО МАССАЖА" || fail "the page's first line is missing: $text"
echo "$text" | grep -q "_" && fail "link markup was printed: $text"
lines=$(echo "$text" | grep -c .)
[ "$lines" -le 26 ] || fail "more than 25 lines were printed ($lines)"
app_running || fail "the program ended"
echo "print_page: passed"
