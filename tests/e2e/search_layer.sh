#!/usr/bin/env bash
# The full-text search driven with the mouse and the keys as a reader drives it,
# on the pages it opens: a click on a result found in another chapter opens its
# page with the word marked and the list scrolled to its sub-topic, from a
# chapter and from the main menu; a link under the pointer when the search
# opens does not fire; a resting pointer leaves the arrow keys their say; the
# double click that opens a result does not reach a link on the new page; and
# the marks stay when the page is turned. The words typed come from the content
# pack: each is found where it is and nowhere else, whatever the ranking.
source "$(dirname "$0")/lib.sh"
DATA=${DATA_DIR:-$BUILD_DIR/data}
FILE=s15b0.txt

read -r far_word far_file far_page < <(facts search-word one-page) || fail "no word on one page only"
read -r turn_word turn_file turn_page turn_next < <(facts search-word two-pages) || fail "no word on two pages only"
read -r link_word link_file link_page link_x link_y _ < <(facts search-word under-link) \
    || fail "no word on a page with a picture link where the first result lies"
read -r many_word < <(facts search-word many) || fail "no word in five page files"
read -r picture_page picture_x picture_y _ < <(facts link "$FILE" B) || fail "no picture link in $FILE"

start_display
# Spare key codes carry the Cyrillic letters of the words.
bindings=()
code=255
for keysym in $(facts keysyms "$far_word$turn_word$link_word$many_word" | tr ' ' '\n' | sort -u); do
    bindings+=(-e "keycode $code = $keysym")
    code=$((code - 1))
done
xmodmap "${bindings[@]}" || fail "the letters could not be put on keys"
start_app "$DATA"
wait_for_menu || fail "the main menu did not come up"

# search_for WORD: types WORD and a blank into the open search, a key at a time.
search_for() {
    local keysym
    for keysym in $(facts keysyms "$1"); do xdotool key "$keysym"; done
    xdotool key space
}

# found_page NAME FILE PAGE WORD: a screenshot NAME shows that page, every
# line of it, with WORD on the marker's paper wherever the page shows it.
found_page() { shot "$1" && facts page "$2" "$3" "$4" | texts_shown "$1" 217 133 773 542; }

# topic_selected NAME FILE: the list shows the page file's sub-topic row
# selected, scrolled as little as shows it whole.
topic_selected() { topic_row_look_at "$1" "$(facts topic-row "$2")" 8; }

# opened NAME FILE PAGE WORD: with the pointer off the page, the page shown
# with its marks and its sub-topic selected in the list.
opened() {
    move 400 30 0.2
    wait_until 10 found_page "$1" "$2" "$3" "$4" || fail "$1: page $(($3 + 1)) of $2 is not shown with «$4» marked"
    topic_selected "$1" "$2" || fail "$1: the sub-topic of $2 is not selected in the list"
}

# hit_on_row NAME WORD ROW INK: the result of WORD ("FILE PAGE") whose title
# screenshot NAME shows on result row ROW (0 the first) in INK, left of where
# the pointer may rest.
hit_on_row() {
    local hit title
    while IFS=$'\t' read -r hit title; do
        if echo "$title" | texts_shown "$1" 217 133 730 542; then
            echo "$hit"
            return 0
        fi
    done < <(facts hit-titles "$2" "$3" "$4")
    echo "no result of «$2» has its title on row $(($3 + 1)) in $4" >"$WORK/mismatch.txt"
    return 1
}

# first_found NAME WORD FILE PAGE: a screenshot NAME shows the only result of
# WORD, the page of FILE, selected on the first row.
first_found() { shot "$1" && [ "$(hit_on_row "$1" "$2" 0 ff0000)" = "$3 $4" ]; }

# Chapter 15, from the main menu's emergency-help button.
click 655 471 0.5
move 400 30 0.2
wait_until 10 shows_page chapter "$FILE" 0 || fail "the emergency-help button did not open chapter 15 on its first page"
page=0

# A picture link under the pointer as the search opens: a click in the search
# line opens no picture under it, and one Esc brings the page back.
turn_to "$FILE" "$picture_page"
move "$picture_x" "$picture_y" 0.3
shot on_link
key ctrl+f 0.3
click 400 150 1.0
# The search's line of keys, left of the cursor, and the title not dimmed.
search_kept() { shot "$1" && same_area "$1" on_link 0 0 200 110 && facts find-hint | texts_shown "$1" 217 133 395 542; }
wait_until 3 search_kept search_clicked || fail "a click in the search line did not leave the search over the undimmed page"
key Escape 0.3
move 400 30 0.2
wait_until 10 shows_page escaped "$FILE" "$picture_page" || fail "one Esc did not bring the page back from the search"

# A word of another chapter, its result clicked: its page, in its chapter.
key F3 0.3
search_for "$far_word"
wait_until 10 first_found far_results "$far_word" "$far_file" "$far_page" \
    || fail "«$far_word» did not find page $((far_page + 1)) of $far_file alone"
click 400 228 0.5
opened far_clicked "$far_file" "$far_page" "$far_word"

# The same from the main menu: the query comes back chosen, a click opens it.
key Escape 0.5
in_menu() { shot "$1" && area_is "$1" 280 105 240 20 s0.bmp 280 105; }
wait_until 10 in_menu menu || fail "Esc did not bring the main menu"
key F3 0.3
query_chosen() { shot "$1" && facts query "$far_word " | texts_shown "$1"; }
wait_until 10 query_chosen menu_search || fail "the search over the main menu did not bring «$far_word» back chosen"
click 400 228 0.5
opened far_from_menu "$far_file" "$far_page" "$far_word"

# A pointer resting on the third result leaves the arrows their say: it
# selects the row when it moves there, then Down twice selects the fifth and
# Enter opens that one.
key ctrl+f 0.3
search_for "$many_word"
fifth_found() { shot "$1" && hit_on_row "$1" "$many_word" 4 0000ff >/dev/null; }
wait_until 10 fifth_found many_results || fail "«$many_word» did not find five pages"
move 745 298 0.3
third_selected() { shot "$1" && under=$(hit_on_row "$1" "$many_word" 2 ff0000); }
wait_until 10 third_selected hovered || fail "the third result was not selected when the pointer moved onto it"
key Down 0.2
key Down 0.3
fifth_selected() {
    shot "$1" && chosen=$(hit_on_row "$1" "$many_word" 4 ff0000) \
        && [ "$(hit_on_row "$1" "$many_word" 2 0000ff)" = "$under" ]
}
wait_until 10 fifth_selected keyed || fail "Down twice under a resting pointer did not select the fifth result instead of the third"
key Return 0.5
read -r chosen_file chosen_page <<<"$chosen"
opened many_opened "$chosen_file" "$chosen_page" "$many_word"

# The double click that opens a result lands where the new page has a picture
# link: the page is shown, no picture over it, the pointer where it was.
key ctrl+f 0.3
search_for "$link_word"
wait_until 10 first_found link_results "$link_word" "$link_file" "$link_page" \
    || fail "«$link_word» did not find page $((link_page + 1)) of $link_file alone"
move "$link_x" "$link_y" 0.3
# The second press held a while, as a hand holds it: a press held on a page
# counts as a click on every tick.
xdotool click 1
sleep 0.08
xdotool mousedown 1
sleep 0.3
xdotool mouseup 1
sleep 1.0
# The page's number, and the title not dimmed by a view.
double_opened() { shot "$1" && same_area "$1" on_link 0 0 200 110 && page_number_shown "$1" "$link_file" "$link_page"; }
wait_until 10 double_opened double_clicked \
    || fail "after a double click on the result page $((link_page + 1)) of $link_file is not shown undimmed"
pointer_is "$link_x" "$link_y" || fail "the double click on the result moved the pointer"
opened double_clicked_page "$link_file" "$link_page" "$link_word"

# The marks stay on the other pages of the page file the word was found in.
key ctrl+f 0.3
search_for "$turn_word"
wait_until 10 first_found turn_results "$turn_word" "$turn_file" "$turn_page" \
    || fail "«$turn_word» did not find page $((turn_page + 1)) of $turn_file alone"
key Return 0.5
opened turn_opened "$turn_file" "$turn_page" "$turn_word"
while [ "$turn_page" -lt "$turn_next" ]; do
    key Right 0.3
    turn_page=$((turn_page + 1))
    wait_until 10 found_page "turned_$turn_page" "$turn_file" "$turn_page" "$turn_word" \
        || fail "after Right page $((turn_page + 1)) of $turn_file is not shown with «$turn_word» marked"
done
app_running || fail "the program ended"
echo "search_layer: passed"
