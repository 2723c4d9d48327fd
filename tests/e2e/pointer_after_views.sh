#!/usr/bin/env bash
# A clip link and a picture link of chapter 15 hit again after Esc: a view puts
# the pointer on its control strip; after Esc the reader brings the pointer
# straight back to the very spot of the link and clicks, and the view opens
# again, with the software cursor at the link and none left on the strip. The
# links and their pages come from the content pack.
source "$(dirname "$0")/lib.sh"
DATA=${DATA_DIR:-$BUILD_DIR/data}
FILE=s15b0.txt
STRIP_X=460
STRIP_Y=485

read -r video_page video_x video_y video_target < <(facts link "$FILE" V) || fail "no clip link in $FILE"
read -r picture_page picture_x picture_y picture_target < <(facts link "$FILE" B) || fail "no picture link in $FILE"
start_display
start_app "$DATA"
wait_for_menu || fail "the main menu did not come up"

click 655 471 0.5
move 400 30 0.2
wait_until 10 shows_page page s15b0.txt 0 || fail "the emergency-help button did not open chapter 15 on its first page"
page=0

# view_again KIND X Y OPENED: the link at X, Y opens its view (OPENED NAME
# checks the screenshot NAME); Esc brings the page back; the pointer, moved
# straight back to X, Y, is read there and the same click opens the view again.
view_again() {
    local kind=$1 x=$2 y=$3 opened=$4
    move "$x" "$y" 0.3
    shot "${kind}_link"
    page_number_shown "${kind}_link" "$FILE" "$page" || fail "the page changed under the pointer"
    xdotool click 1
    wait_until 10 "$opened" "${kind}_view" || fail "the $kind link at $x,$y did not open its view"
    wait_until 5 pointer_is "$STRIP_X" "$STRIP_Y" || fail "the $kind view did not put the pointer on its strip"

    key Escape 0.3
    page_back() { shot "${kind}_back" && page_number_shown "${kind}_back" "$FILE" "$page"; }
    wait_until 10 page_back || fail "Esc did not bring page $((page + 1)) back after the $kind view"

    # Straight back to the spot of the link, and nowhere else on the way.
    xdotool mousemove "$x" "$y"
    # The software cursor follows: drawn at the link as before the click, and
    # none left where the strip held the pointer.
    cursor_at_link() {
        shot "${kind}_returned" \
            && same_area "${kind}_returned" "${kind}_link" $((x - 2)) $((y - 9)) 30 35 \
            && same_area "${kind}_returned" "${kind}_link" $((STRIP_X - 2)) $((STRIP_Y - 9)) 30 35
    }
    wait_until 10 cursor_at_link || fail "after Esc the cursor is not drawn at the $kind link alone"
    xdotool click 1
    wait_until 10 "$opened" "${kind}_again" || fail "the $kind link at $x,$y did not open its view again after Esc"
    key Escape 0.3
    wait_until 10 page_back || fail "Esc did not bring page $((page + 1)) back after the second $kind view"
}

# The views, over the page as it was before the click.
video_opened() { clip_view "$1" video_link; }
picture_opened() { picture_view "$1" picture_link "$picture_target"; }

turn_to "$FILE" "$video_page"
view_again video "$video_x" "$video_y" video_opened
turn_to "$FILE" "$picture_page"
view_again picture "$picture_x" "$picture_y" picture_opened
app_running || fail "the program ended"
echo "pointer_after_views: passed"
