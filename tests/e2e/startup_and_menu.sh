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

# The main menu: the loop runs and the software cursor follows the pointer:
# where it was, the menu's background is whole again.
wait_for_menu "$DATA" || fail "the main menu did not come up after loading"
app_running || fail "the program ended"
move 700 100 0.5
shot before
area_is before 698 91 30 35 s0.bmp 698 91 && fail "no cursor is drawn at the pointer"
move 650 420 0.2
cursor_moved() { shot after && area_is after 698 91 30 35 s0.bmp 698 91 && ! area_is after 648 411 30 35 s0.bmp 648 411; }
wait_until 5 cursor_moved || fail "the cursor did not follow the pointer from 700,100 to 650,420"

# Hover the techniques header: its lit look (the header picture's second
# frame), left of the cursor.
move 180 100 0.2
wait_until 5 eval 'shot idle && area_is idle 62 176 110 60 s0.bmp 62 176' || fail "the techniques header is not plain"
move 180 210 0.2
wait_until 5 eval 'shot lit && area_is lit 62 176 110 60 s0b1.bmp 0 60' || fail "the techniques header did not light"

# Click it: its list unfolds over the frames of its cover picture, and then
# shows the menu's own picture of the chapters.
area_is idle 73 236 217 298 list1.bmp $((9 * 217)) 0 || fail "the techniques list is not covered before the click"
click 180 210 0.2
move 400 100 0.2
wait_until 5 eval 'shot open && area_is open 73 236 217 298 s0.bmp 73 236' || fail "the techniques list did not unfold"

# Click the first item: chapter 2 on its first page.
click 180 255 0.5
move 400 30 0.2
wait_until 10 shows_page chapter s2b0.txt 0 || fail "the first item did not open chapter 2 on its first page"

# A page turn, then Esc back to the menu, the list still unfolded.
key Right 0.2
wait_until 5 shows_page page2 s2b0.txt 1 || fail "Right did not turn to page 2"
key Escape 0.5
move 400 100 0.2
wait_until 5 eval 'shot menu_again && area_is menu_again 73 236 217 298 s0.bmp 73 236' \
    || fail "Esc did not return to the main menu with the techniques list unfolded"
app_running || fail "the program ended"
echo "startup_and_menu: passed"
