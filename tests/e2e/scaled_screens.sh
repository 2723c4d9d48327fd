#!/usr/bin/env bash
# The program at 800x600 and on larger screens, without a window manager: the
# picture fills the screen with its aspect kept and looks as at 800x600, clicks
# land on what they are shown on, the pointer that a picture or a video link
# puts on the control strip is found there by the display, and Alt+Enter gives
# a window and back.
source "$(dirname "$0")/lib.sh"
DATA=${DATA_DIR:-$BUILD_DIR/data}

click_image() {
    local sx sy
    read -r sx sy < <(on_screen "$1" "$2")
    click "$sx" "$sy" "${3:-0.8}"
}
move_image() {
    local sx sy
    read -r sx sy < <(on_screen "$1" "$2")
    move "$sx" "$sy" "${3:-0.4}"
}

# picture_shot NAME: a screenshot of the picture's area, brought to 800x600.
picture_shot() {
    shot "$1-screen"
    picture_layout
    convert "$WORK/$1-screen.png" -crop "${PICTURE_W}x${PICTURE_H}+${PICTURE_X}+${PICTURE_Y}" +repage \
        -filter box -resize '800x600!' "$WORK/$1.png"
}

# far_off A B: how many pixels above the status line differ clearly between two
# pictures, compared at a quarter of their size (so that scaling leaves no trace)
# out of 200x135.
far_off() {
    convert "$WORK/$1.png" -crop 800x540+0+0 +repage -filter box -resize 200x135 "$WORK/a.png"
    convert "$WORK/$2.png" -crop 800x540+0+0 +repage -filter box -resize 200x135 "$WORK/b.png"
    compare -fuzz 10% -metric AE "$WORK/a.png" "$WORK/b.png" null: 2>&1 || true
}

# pointer_at X Y WHAT: the display has the pointer on image pixel X, Y.
pointer_at() {
    local got
    got=$(pointer_on_image)
    [ "$got" = "$1 $2" ] || fail "$3 at $SCREEN_SIZE: the pointer is on image pixel $got, not $1 $2"
}

# window_geometry: "WIDTH HEIGHT X Y" of the program's window.
window_geometry() {
    local window
    window=$(xdotool search --onlyvisible --class velmora | head -1)
    [ -n "$window" ] || return 1
    eval "$(xdotool getwindowgeometry --shell "$window")"
    echo "$WIDTH $HEIGHT $X $Y"
}

# turn_image_to FILE PAGE: the page arrows, clicked where they are shown, from
# page $page to PAGE (the pages are checked at 800x600, and at the larger sizes
# against it).
turn_image_to() {
    while [ "$page" -lt "$2" ]; do
        click_image 735 577 0.5
        page=$((page + 1))
        if [ "$SCREEN_SIZE" = 800x600 ]; then
            move_image 400 30 0.3
            wait_until 10 shows_page "turned-$page" "$1" "$page" || fail "the page arrow did not show page $((page + 1)) of $1"
        fi
    done
}

# The links, from the content pack: a picture link of chapter 2's first
# sub-topic, a video link of its sub-topic 3.
read -r picture_page picture_x picture_y picture < <(facts link s2b0.txt B) || fail "no picture link in s2b0.txt"
read -r video_page video_x video_y _ < <(facts link s2b3.txt V) || fail "no video link in s2b3.txt"

# One run at a screen size. The 800x600 run checks each step against what the
# content pack says must be there and takes the pictures that the larger
# screens are held against.
run_at() {
    start_display "$1"
    start_app "$DATA"
    wait_for_menu || fail "the main menu did not come up at $1"
    sleep 0.5
    move_image 400 30 0.5
    picture_shot "menu-$1"
    picture_layout
    if [ "$1" != 800x600 ]; then
        [ "$(far_off menu-800x600 "menu-$1")" -lt 1000 ] || fail "the menu at $1 does not look as at 800x600"
        [ "$PICTURE_X" -eq 0 ] || [ "$(pixel "menu-$1-screen" $((PICTURE_X / 2)) 300)" = "0,0,0" ] \
            || fail "the bars at $1 are not black"
    fi

    # Chapter 2 (the first item of the techniques group), its first page.
    click_image 180 210 1.0
    click_image 180 255 1.5
    move_image 400 30 0.5
    if [ "$1" = 800x600 ]; then
        wait_until 10 shows_page chapter-800x600 s2b0.txt 0 || fail "chapter 2 did not open on its first page"
    fi
    picture_shot "chapter-$1"
    if [ "$1" != 800x600 ]; then
        [ "$(far_off chapter-800x600 "chapter-$1")" -lt 1000 ] \
            || fail "a click on the scaled menu at $1 did not open the chapter as at 800x600"
    fi

    # A picture link puts the pointer on the control strip, where it stays.
    page=0
    turn_image_to s2b0.txt "$picture_page"
    move_image 400 30 0.3
    picture_shot "picture-page-$1"
    click_image "$picture_x" "$picture_y" 1.0
    if [ "$1" = 800x600 ]; then
        wait_until 10 picture_view picture-check picture-page-800x600-screen "$picture" \
            || fail "the picture link did not show $picture"
    fi
    pointer_at 460 485 "after a picture link"
    sleep 0.3
    pointer_at 460 485 "a moment after a picture link"
    picture_shot "picture-$1"
    if [ "$1" != 800x600 ]; then
        [ "$(far_off picture-800x600 "picture-$1")" -lt 1000 ] || fail "the picture view at $1 does not look as at 800x600"
    fi
    key Escape 1.0
    move_image 400 30 0.5
    picture_shot "page-again-$1"
    [ "$(far_off "picture-page-$1" "page-again-$1")" -lt 1000 ] || fail "Esc at $1 did not bring the page back"

    # Sub-topic 3 of chapter 2: a video link.
    click_image 100 295 1.5
    move_image 400 30 0.5
    if [ "$1" = 800x600 ]; then
        wait_until 10 shows_page topic3-800x600 s2b3.txt 0 || fail "sub-topic 3 did not open on its first page"
    fi
    picture_shot "topic3-$1"
    if [ "$1" != 800x600 ]; then
        [ "$(far_off topic3-800x600 "topic3-$1")" -lt 1000 ] || fail "a click on sub-topic 3 at $1 did not open it as at 800x600"
    fi
    page=0
    turn_image_to s2b3.txt "$video_page"
    move_image 400 30 0.3
    picture_shot "video-page-$1"
    click_image "$video_x" "$video_y" 1.5
    if [ "$1" = 800x600 ]; then
        wait_until 10 clip_view video-check video-page-800x600-screen || fail "the video link did not play its clip"
    fi
    pointer_at 460 485 "after a video link"
    key Escape 1.0
    move_image 400 30 0.5
    picture_shot "back-$1"
    [ "$(far_off "video-page-$1" "back-$1")" -lt 1000 ] || fail "Esc after the clip at $1 did not bring the page back"

    if [ "$1" != 800x600 ]; then
        # Alt+Enter: a window of 800x600 (the largest whole multiple that fits
        # both screens), then the whole screen again.
        key alt+Return 1.0
        read -r w h x y < <(window_geometry) || fail "no window after Alt+Enter"
        [ "$w $h" = "800 600" ] || fail "Alt+Enter at $1 gave a window of ${w}x$h, not 800x600"
        shot "window-$1"
        convert "$WORK/window-$1.png" -crop "800x600+$x+$y" +repage "$WORK/window-$1-picture.png"
        [ "$(far_off "back-$1" "window-$1-picture")" -lt 1000 ] || fail "the window at $1 does not show the page"
        key alt+Return 1.0
        read -r w h x y < <(window_geometry) || fail "no window after the second Alt+Enter"
        [ "$w $h $x $y" = "${1%x*} ${1#*x} 0 0" ] || fail "the second Alt+Enter at $1 gave ${w}x$h at $x,$y"
        picture_shot "full-again-$1"
        [ "$(far_off "back-$1" "full-again-$1")" -lt 1000 ] || fail "full screen again at $1 does not show the page"
    fi
    app_running || fail "the program ended at $1"
    stop_display
}

run_at 800x600
run_at 1366x768
run_at 1920x1080
echo "scaled_screens: passed"
