#!/usr/bin/env bash
# The real program on the generated content under Xvfb: the splash picture and
# the moving cursor, a group that unfolds, a chapter, Esc back to the menu.
source "$(dirname "$0")/lib.sh"
DATA=${DATA_DIR:-$BUILD_DIR/data}

start_display
xdotool mousemove 700 100
start_app "$DATA"

# Loading shows a picture at once: the title clip when the video folder holds
# one (it plays before anything else), else the splash picture.
picture_seen() { shot first; [ "$(pixel first 400 300)" != "0,0,0" ] || [ "$(pixel first 200 200)" != "0,0,0" ]; }
wait_until 20 picture_seen || fail "the screen stayed black while loading"
convert "$DATA/graph/load.bmp" "$WORK/splash_file.png"
if [ -f "$DATA/video/1.rmf" ]; then
    [ "$(differs first splash_file 100 100 600 400)" -gt 10000 ] || fail "the title clip did not play before the menu"
fi

# The main menu: the loop runs and the software cursor follows the pointer.
wait_for_menu "$DATA" || fail "the main menu did not come up after loading"
app_running || fail "the program ended"
move 700 100 0.5
shot before
move 650 420 0.5
shot after
[ "$(differs before after 690 80 30 35)" -gt 20 ] || fail "the cursor did not leave its old place"
[ "$(differs before after 640 400 30 35)" -gt 20 ] || fail "the cursor did not appear at its new place"

# Hover the techniques header: its lit frame.
move 180 100 0.4
shot idle
move 180 210 0.4
shot lit
[ "$(differs idle lit 70 180 220 50)" -gt 200 ] || fail "the header did not light"

# Click it: its list panel unfolds.
click 180 210 1.0
move 400 100 0.4
shot open
[ "$(differs idle open 80 260 200 250)" -gt 1000 ] || fail "the list panel did not unfold"

# Click the first item: the chapter's background and page.
click 180 255 1.5
move 400 30 0.5
shot chapter
[ "$(differs open chapter 220 140 540 390)" -gt 10000 ] || fail "the chapter did not open"

# A page turn, then Esc back to the menu.
key Right 0.6
shot page2
[ "$(differs chapter page2 230 150 520 380)" -gt 500 ] || fail "the page did not turn"
key Escape 1.0
shot menu_again
[ "$(differs open menu_again 80 260 200 250)" -lt 2000 ] || fail "Esc did not return to the main menu"
app_running || fail "the program ended"
echo "startup_and_menu: passed"
