#!/usr/bin/env bash
# The real program on the generated content under Xvfb: a picture link, a video
# link playing, the atlas, the index with typed Cyrillic, the exit screen.
source "$(dirname "$0")/lib.sh"
DATA=${DATA_DIR:-$BUILD_DIR/data}

start_display
start_app "$DATA"
wait_for_menu "$DATA" || fail "the main menu did not come up"
app_running || fail "the program did not start"

# Chapter 2 (the first item of the techniques group), its first page.
click 180 210 1.0
click 180 255 2.0
move 400 30 0.4
shot page
# The picture link on line 12 of the page (y 338 to 351 on the screen).
read -r lx ly < <(first_blue page 336 353) || fail "no picture link on the page"
click "$lx" "$ly" 1.0
shot picture
[ "$(pixel picture 100 100)" = "0,0,0" ] || fail "the screen is not dimmed in the picture view"
[ "$(differs page picture 300 185 390 290)" -gt 10000 ] || fail "the picture is not shown"
key Escape 1.0
move 400 30 0.4
shot page_again
[ "$(differs page page_again 230 150 520 380)" -lt 300 ] || fail "Esc did not bring the page back"

# Sub-topic 3 of chapter 2: a video link on line 7 (y 263 to 276).
click 100 295 1.5
move 400 30 0.4
shot page3
read -r vx vy < <(first_blue page3 261 278 last) || fail "no video link on the page"
click "$vx" "$vy" 1.5
shot video1
sleep 1.5
shot video2
[ "$(differs video1 video2 340 205 310 230)" -gt 500 ] || fail "the video panel does not change while the clip plays"
[ "$(pixel video2 100 100)" = "0,0,0" ] || fail "the screen is not dimmed in the video view"
key Escape 1.0
move 400 30 0.4
shot after_video
[ "$(differs page3 after_video 230 150 520 380)" -lt 300 ] || fail "Esc did not bring the page back after the clip"

# The index stays open over the page and the page's links work under it: a
# clip started there, then an entry opened, ends the clip and frees the pointer.
xmodmap -e "keycode 250 = Cyrillic_GHE Cyrillic_ghe" 2>/dev/null || true
click 113 568 1.0
click "$vx" "$vy" 1.5
xdotool key Cyrillic_GHE
sleep 0.6
key Return 2.0
shot entry_over_clip1
sleep 1.0
shot entry_over_clip2
[ "$(differs entry_over_clip1 entry_over_clip2 340 205 310 230)" -lt 50 ] || fail "the clip plays on over the entry's page"
[ "$(pixel entry_over_clip2 100 100)" != "0,0,0" ] || fail "the screen stays dimmed after the entry was opened"
xdotool mousemove 100 100
sleep 0.5
eval "$(xdotool getmouselocation --shell)"
[ "$X,$Y" = "100,100" ] || fail "the pointer is still held on the strip (at $X,$Y)"

# The atlas: a region lights and describes itself under the cursor.
click 155 568 1.5
move 60 60 0.5
shot atlas
move 268 130 0.6
shot atlas_region
[ "$(differs atlas atlas_region 245 118 47 24)" -gt 50 ] || fail "the atlas region did not light"
[ "$(differs atlas atlas_region 250 500 400 80)" -gt 50 ] || fail "the atlas region shows no description"
key Escape 1.5

# The index: type a Cyrillic letter, Enter opens the entry's page.
move 400 30 0.3
shot chapter_before_index
click 113 568 1.0
xdotool key Cyrillic_GHE
sleep 0.6
move 400 30 0.4
shot index
[ "$(differs chapter_before_index index 5 124 176 341)" -gt 1000 ] || fail "the index overlay did not open"
key Return 2.0
move 400 30 0.4
shot index_page
[ "$(differs index index_page 5 124 176 341)" -gt 1000 ] || fail "Enter did not close the index"
[ "$(differs chapter_before_index index_page 230 150 520 380)" -gt 1000 ] || fail "Enter did not open the entry's page"

# The exit screen: No returns, Yes ends the program.
click 490 22 1.0
shot exit_screen
[ "$(differs index_page exit_screen 300 250 200 100)" -gt 1000 ] || fail "the exit screen did not open"
click 467 357 1.5
move 400 30 0.4
shot after_no
[ "$(differs exit_screen after_no 300 250 200 100)" -gt 1000 ] || fail "No did not return"
app_running || fail "No ended the program"
click 490 22 1.0
click 335 357 1.0
wait_until 10 bash -c "! kill -0 $APP_PID 2>/dev/null" || fail "Yes did not end the program"
wait "$APP_PID" || fail "the program did not end cleanly"
APP_PID=
echo "reader_and_extras: passed"
