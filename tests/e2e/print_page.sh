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
click 180 210 0.5
click 180 255 0.5
move 400 30 0.2
wait_until 10 shows_page chapter s2b0.txt 0 || fail "chapter 2 did not open on its first page"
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
# Every line of the page shown, in order, with its links' captions in place of
# their markup, and nothing else but the title. Blanks are compared squeezed,
# as the PDF's text comes out laid out again.
squeeze() { sed -E 's/[[:space:]]+/ /g; s/^ //; s/ $//' | grep -v '^$' || true; }
facts lines s2b0.txt 0 | squeeze >"$WORK/expected_lines.txt"
{ echo "Вельмора"; cat "$WORK/expected_lines.txt"; } >"$WORK/expected.txt"
echo "$text" | squeeze >"$WORK/printed.txt"
diff "$WORK/expected.txt" "$WORK/printed.txt" >&2 || fail "the printout is not the title and the page's $(wc -l <"$WORK/expected_lines.txt") lines"
app_running || fail "the program ended"
echo "print_page: passed"
