#!/usr/bin/env bash
# The real program on the generated content under Xvfb: a picture link, a
# sub-topic, a video link playing, the index over a clip, the atlas, the index
# with typed Cyrillic, the exit screen. Every step is held against what the
# reader must see: which page with which number, which row is selected, the
# picture or the moving clip, the atlas region's description. Pages, links and
# index entries come from the content pack.
source "$(dirname "$0")/lib.sh"
DATA=${DATA_DIR:-$BUILD_DIR/data}

read -r keysym1 _ letters < <(facts index-word) || fail "no keyword to type in the index"
start_display
xmodmap -e "keycode 250 = $keysym1" || fail "a letter could not be put on a key"
start_app "$DATA"
wait_for_menu "$DATA" || fail "the main menu did not come up"
app_running || fail "the program did not start"

# back_to_page NAME FILE: after Esc, with the pointer off the page, page $page of FILE.
back_to_page() {
    move 400 30 0.1
    wait_until 10 shows_page "$1" "$2" "$page" || fail "Esc did not bring page $((page + 1)) of $2 back"
}

# Chapter 2 (the first item of the techniques group), its first page, its
# first sub-topic selected.
click 180 210 0.5
click 180 255 0.5
move 400 30 0.2
wait_until 10 shows_page chapter s2b0.txt 0 || fail "chapter 2 did not open on its first page"
page=0
topic_row_look chapter 0 8 || fail "the first sub-topic is not selected"

# The first picture link of the sub-topic: the picture's view, the pointer on its strip.
read -r link_page lx ly picture < <(facts link s2b0.txt B) || fail "no picture link in s2b0.txt"
turn_to s2b0.txt "$link_page"
shot before_picture
click "$lx" "$ly" 0.2
wait_until 10 picture_view picture before_picture "$picture" || fail "the picture link did not show $picture"
wait_until 5 pointer_is 460 485 || fail "the picture view did not put the pointer on its strip"
key Escape 0.2
back_to_page page_again s2b0.txt

# Sub-topic 3 of chapter 2: its row selected, its first page.
click 100 295 0.5
move 400 30 0.2
wait_until 10 shows_page topic3 s2b3.txt 0 || fail "sub-topic 3 did not open on its first page"
page=0
wait_until 5 eval 'shot topic3 && topic_row_look topic3 3 8 && topic_row_look topic3 0 0' \
    || fail "the row of sub-topic 3 is not the one selected"

# Its first video link: the clip plays in its view; Esc brings the page back.
read -r link_page vx vy _ < <(facts link s2b3.txt V) || fail "no video link in s2b3.txt"
turn_to s2b3.txt "$link_page"
shot before_video
click "$vx" "$vy" 0.2
wait_until 10 clip_view video before_video || fail "the video link did not play its clip"
wait_until 5 pointer_is 460 485 || fail "the clip's view did not put the pointer on its strip"
key Escape 0.2
back_to_page after_video s2b3.txt

# The index stays open over the page and the page's links work under it: a
# clip started there, then an entry opened, ends the clip and frees the pointer.
read -r selected top shown < <(facts index-state "${letters:0:1}")
read -r entry_file entry_page < <(facts entry "$selected")
click 113 568 0.5
click "$vx" "$vy" 0.2
wait_until 10 clip_view clip_under_index before_video || fail "the video link under the index did not play its clip"
xdotool key "$keysym1"
sleep 0.3
key Return 0.5
move 400 30 0.2
# The entry's page in full, where the clip played, and the screen no longer dimmed.
wait_until 10 shows_page entry_over_clip "$entry_file" "$entry_page" \
    || fail "Enter over the clip did not show page $((entry_page + 1)) of $entry_file"
area_is entry_over_clip 0 0 200 110 s1.bmp 0 0 || fail "the screen stays dimmed after the entry was opened"
xdotool mousemove 100 100
wait_until 5 pointer_is 100 100 || fail "the pointer is still held on the strip"
entry_chapter=${entry_file#s}
entry_chapter=${entry_chapter%%b*}

# The atlas: region 0 (the head) lights under the cursor with its picture from
# the lit drawing, and describes itself; Esc goes back to the chapter.
click 155 568 0.5
move 60 60 0.3
wait_until 10 eval 'shot atlas && area_is atlas 180 100 200 400 atlas.bmp 180 100' || fail "the atlas did not open"
move 268 130 0.3
atlas_region_lit() {
    shot atlas_region && area_is atlas_region 244 117 22 26 atlas2.bmp 244 117 \
        && facts atlas 0 | texts_shown atlas_region
}
wait_until 10 atlas_region_lit || fail "the head region did not light and describe itself"
key Escape 0.5
move 400 30 0.2
page=0
wait_until 10 shows_page from_atlas "s${entry_chapter}b0.txt" 0 || fail "Esc in the atlas did not go back to chapter $entry_chapter"

# The index: a typed Cyrillic letter selects its first entry; Enter opens its page.
click 113 568 0.5
xdotool key "$keysym1"
move 400 30 0.2
index_open() { shot index && facts index "$shown" "$selected" "$top" | texts_shown index 0 0 217 600; }
wait_until 10 index_open || fail "the index does not show «$shown» with entry $selected selected"
key Return 0.5
move 400 30 0.2
wait_until 10 shows_page index_page "$entry_file" "$entry_page" || fail "Enter did not open page $((entry_page + 1)) of $entry_file"

# The exit screen: its panel over the frozen screen; No returns to the
# chapter, Yes ends the program.
click 490 22 0.5
read -r panel_w panel_h < <(identify -format '%w %h\n' "$DATA/graph/Out.bmp")
panel_x=$((400 - panel_w / 2))
panel_y=$((300 - panel_h / 2))
wait_until 10 eval 'shot exit_screen && area_is exit_screen $panel_x $panel_y $panel_w $panel_h Out.bmp 0 0' \
    || fail "the exit screen did not open"
click 467 357 0.5
move 400 30 0.2
wait_until 10 shows_page after_no "s${entry_chapter}b0.txt" 0 || fail "No did not return to chapter $entry_chapter"
app_running || fail "No ended the program"
click 490 22 1.0
click 335 357 1.0
wait_until 10 bash -c "! kill -0 $APP_PID 2>/dev/null" || fail "Yes did not end the program"
wait "$APP_PID" || fail "the program did not end cleanly"
APP_PID=
echo "reader_and_extras: passed"
