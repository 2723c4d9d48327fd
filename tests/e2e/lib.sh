# Shared steps of the end-to-end scripts: a private Xvfb, the program started
# in the generated data folder, pointer and key driving, screenshots.
set -euo pipefail

BUILD_DIR=${BUILD_DIR:?BUILD_DIR must name the build folder}
E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
TEXT_PROBE="$BUILD_DIR/velmora_text_probe"
WORK=$(mktemp -d /tmp/velmora-e2e.XXXXXX)
# The private print server's filters run as another user and must reach its folder.
chmod 711 "$WORK"
XVFB_PID=
APP_PID=

e2e_cleanup() {
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap e2e_cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    # What the last comparison found where the screen is not as it must be.
    [ -s "$WORK/mismatch.txt" ] && sed 's/^/  /' "$WORK/mismatch.txt" >&2
    if [ -f "$WORK/last.png" ]; then
        cp "$WORK/last.png" "/tmp/velmora-e2e-failure-$(basename "$0" .sh).png" || true
        echo "last screenshot: /tmp/velmora-e2e-failure-$(basename "$0" .sh).png" >&2
    fi
    [ -f "$WORK/app.log" ] && cat "$WORK/app.log" >&2
    exit 1
}

# start_display [WIDTHxHEIGHT]: a private Xvfb without a window manager (800x600 unless given).
start_display() {
    SCREEN_SIZE=${1:-800x600}
    # Xvfb picks a free display number itself and says which, so that scripts
    # run at the same time never share a screen. It keeps its key map when its
    # last client leaves, so that keys bound before the program starts stay bound.
    Xvfb -displayfd 3 -screen 0 "${SCREEN_SIZE}x24" -nolisten tcp -noreset 3>"$WORK/display" >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 1 100); do
        if [ -s "$WORK/display" ]; then
            export DISPLAY=":$(head -n 1 "$WORK/display")"
            xdpyinfo >/dev/null 2>&1 && return 0
        fi
        sleep 0.1
    done
    fail "Xvfb did not start"
}

# start_app DATA_DIR: starts the program in DATA_DIR, its start-up milestones in the log.
start_app() {
    (cd "$1" && SDL_AUDIODRIVER=dummy VELMORA_DEBUG="${VELMORA_DEBUG:+$VELMORA_DEBUG,}startup" \
        exec "$BUILD_DIR/velmora") >"$WORK/app.log" 2>&1 &
    APP_PID=$!
}

app_running() { kill -0 "$APP_PID" 2>/dev/null; }

# shot NAME: a screenshot, as NAME.png and (for the text probe) NAME.ppm.
shot() {
    xwd -root -silent | convert xwd:- -write "$WORK/$1.ppm" "$WORK/last.png"
    cp "$WORK/last.png" "$WORK/$1.png"
}

# pixel NAME X Y: the colour of a screenshot pixel as "r,g,b".
pixel() {
    convert "$WORK/$1.png" -format '%[fx:int(255*p{'"$2"','"$3"'}.r)],%[fx:int(255*p{'"$2"','"$3"'}.g)],%[fx:int(255*p{'"$2"','"$3"'}.b)]' info:
}

# differs A B X Y W H: how many pixels of the area differ between two screenshots.
differs() {
    convert "$WORK/$1.png" -crop "$5x$6+$3+$4" +repage "$WORK/a.png"
    convert "$WORK/$2.png" -crop "$5x$6+$3+$4" +repage "$WORK/b.png"
    compare -metric AE "$WORK/a.png" "$WORK/b.png" null: 2>&1 || true
}

# stop_display: ends the program and the display (a script may start another).
stop_display() {
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
    [ -n "$APP_PID" ] && wait "$APP_PID" 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    [ -n "$XVFB_PID" ] && wait "$XVFB_PID" 2>/dev/null || true
    APP_PID=
    XVFB_PID=
}

# Where the 800x600 picture lies on the screen: as large as fits with its
# aspect kept, in the middle (PICTURE_W PICTURE_H PICTURE_X PICTURE_Y).
picture_layout() {
    local w=${SCREEN_SIZE%x*} h=${SCREEN_SIZE#*x}
    if [ $((w * 600)) -le $((h * 800)) ]; then
        PICTURE_W=$w
        PICTURE_H=$(((w * 1200 + 800) / 1600))
    else
        PICTURE_H=$h
        PICTURE_W=$(((h * 1600 + 600) / 1200))
    fi
    PICTURE_X=$(((w - PICTURE_W) / 2))
    PICTURE_Y=$(((h - PICTURE_H) / 2))
}

# on_screen X Y: the screen pixel in the middle of the pixels that show image
# pixel X, Y (image column x covers the picture columns from x·W/800 on).
on_screen() {
    picture_layout
    local x0=$(($1 * PICTURE_W / 800)) x1=$((($1 + 1) * PICTURE_W / 800))
    local y0=$(($2 * PICTURE_H / 600)) y1=$((($2 + 1) * PICTURE_H / 600))
    echo "$((PICTURE_X + x0 + (x1 - 1 > x0 ? x1 - 1 - x0 : 0) / 2)) $((PICTURE_Y + y0 + (y1 - 1 > y0 ? y1 - 1 - y0 : 0) / 2))"
}

# on_image X Y: the image pixel whose pixels hold screen pixel X, Y.
on_image() {
    picture_layout
    echo "$(((($1 - PICTURE_X + 1) * 800 - 1) / PICTURE_W)) $(((($2 - PICTURE_Y + 1) * 600 - 1) / PICTURE_H))"
}

# pointer_on_image: the image pixel under the real pointer, as "x y".
pointer_on_image() {
    local x y
    eval "$(xdotool getmouselocation --shell | grep -E '^[XY]=')"
    on_image "$X" "$Y"
}

# first_blue NAME Y0 Y1 [last]: x,y of the first (or last) link-blue pixel in a band of the page.
first_blue() {
    local found
    found=$(convert "$WORK/$1.png" -crop "556x$(($3 - $2))+217+$2" +repage txt:- \
        | grep -i '#0000FF' | sed -E 's/^([0-9]+),([0-9]+):.*/\1 \2/')
    [ -n "$found" ] || return 1
    if [ "${4:-}" = last ]; then found=$(echo "$found" | sort -n -k1 | tail -1); else found=$(echo "$found" | sort -n -k1 | head -1); fi
    local shift=3
    [ "${4:-}" = last ] && shift=-3
    echo "$found" | awk -v y0="$2" -v s="$shift" '{ print $1 + 217 + s, $2 + y0 }'
}

move() { xdotool mousemove "$1" "$2"; sleep "${3:-0.3}"; }
click() { xdotool mousemove "$1" "$2"; sleep 0.15; xdotool click 1; sleep "${3:-0.5}"; }
key() { xdotool key "$1"; sleep "${2:-0.3}"; }

# wait_until SECONDS COMMAND...: retries the command until it succeeds, for
# about SECONDS of time however long each try takes, and at least twice.
wait_until() {
    local deadline=$((SECONDS + $1)) tries=0
    shift
    while [ "$tries" -lt 2 ] || [ "$SECONDS" -le "$deadline" ]; do
        if "$@"; then return 0; fi
        tries=$((tries + 1))
        sleep 0.2
    done
    return 1
}

# wait_for_menu: waits until loading is over and the main menu's first frame
# is on the screen, as the program reports it on its start-up debug channel, at
# any screen size; the intro clip plays to its end before that, however long it is.
wait_for_menu() {
    wait_until 60 grep -q "first frame after loading shown" "$WORK/app.log"
}

# ---- What must be on the screen --------------------------------------------
# The expectations come from the content pack (screen_facts.py) and the texts'
# pictures from the program's own screen face (velmora_text_probe); a check
# that does not hold leaves what differs in mismatch.txt, which fail prints.

# facts ARGS...: what screen_facts.py works out from the content pack in $DATA,
# worked out once for each question (the content does not change in a run).
facts() {
    local answer
    answer="$WORK/facts-$(printf '%s\n' "$@" | md5sum | cut -c1-20)"
    if [ ! -f "$answer" ]; then
        DATA_DIR="${DATA:-$BUILD_DIR/data}" python3 "$E2E_DIR/screen_facts.py" "$@" >"$answer.new" || return 1
        mv "$answer.new" "$answer"
    fi
    cat "$answer"
}

# texts_shown NAME [LEFT TOP RIGHT BOTTOM]: screenshot NAME shows every text
# that the expectations on standard input name, exactly as the program writes
# it (only its pixels inside the rectangle, when given, count).
texts_shown() {
    local name=$1
    shift
    "$TEXT_PROBE" expect "$WORK/$name.ppm" "$@" >"$WORK/mismatch.txt"
}

# page_shown NAME FILE PAGE: screenshot NAME shows page PAGE (0-based) of the
# page file: its number «Страница N из M» and every line, links in their colour.
page_shown() { facts page "$2" "$3" | texts_shown "$1" 217 133 773 542; }

# page_number_shown NAME FILE PAGE: the page number alone (the rest of the
# page may lie under the cursor).
page_number_shown() { facts page "$2" "$3" | head -1 | texts_shown "$1"; }

# shows_page NAME FILE PAGE: a screenshot NAME now, showing that page.
shows_page() { shot "$1" && page_shown "$@"; }

# turn_to FILE PAGE: turns the page shown with the page arrows, one page a
# click, from page $page (0-based) to PAGE, and checks each page shown.
turn_to() {
    while [ "$page" -ne "$2" ]; do
        if [ "$page" -lt "$2" ]; then
            click 735 577 0.1
            page=$((page + 1))
        else
            click 695 577 0.1
            page=$((page - 1))
        fi
        move 400 30 0.1
        wait_until 10 shows_page "page_$page" "$1" "$page" || fail "the page arrow did not show page $((page + 1)) of $1"
    done
}

# same_area A B X Y W H: two screenshots are alike in an area, pixel for pixel.
same_area() {
    local different
    different=$(differs "$1" "$2" "$3" "$4" "$5" "$6")
    [ "$different" = 0 ] || { echo "$different pixels differ between $1 and $2 in ${5}x$6+$3+$4" >"$WORK/mismatch.txt"; return 1; }
}

# area_is NAME X Y W H FILE SX SY: screenshot NAME shows, at X, Y, the W×H
# piece at SX, SY of the bitmap FILE of the data's graph folder, pixel for pixel.
area_is() {
    convert "$WORK/$1.png" -crop "$4x$5+$2+$3" +repage "$WORK/a.png"
    convert "$DATA/graph/$6" -crop "$4x$5+$7+$8" +repage "$WORK/b.png"
    local different
    different=$(compare -metric AE "$WORK/a.png" "$WORK/b.png" null: 2>&1 || true)
    [ "$different" = 0 ] || { echo "$different pixels of ${4}x$5+$2+$3 differ from $6 at $7,$8" >"$WORK/mismatch.txt"; return 1; }
}

# topic_row_look NAME ROW CELL: sub-topic row ROW (of a list not scrolled)
# has look CELL of the row picture (0 plain, 7 lit, 8 selected), as far as
# its left edge shows it, left of the caption.
topic_row_look() { topic_row_look_at "$1" $((123 + 50 * $2)) "$3"; }

# topic_row_look_at NAME TOP CELL: the same for the row whose top is at y TOP
# (of a list scrolled or not).
topic_row_look_at() { area_is "$1" 5 "$2" 22 45 button.bmp 0 $((45 * $3)); }

# dimmed NAME REF: screenshot NAME shows the screen of REF dimmed, as a
# picture or clip view lays it under the view (only pixels at odd x and odd y
# keep their colour), in the program's title at the top left.
dimmed() {
    convert "$WORK/$1.png" -crop 200x110+0+0 +repage "$WORK/a.png"
    convert "$WORK/$2.png" -crop 200x110+0+0 +repage -fx '(i%2==0 || j%2==0) ? 0 : u' "$WORK/b.png"
    local different
    different=$(compare -metric AE "$WORK/a.png" "$WORK/b.png" null: 2>&1 || true)
    [ "$different" = 0 ] || { echo "$different pixels of the title are not as a dimmed $2" >"$WORK/mismatch.txt"; return 1; }
}

# picture_shown NAME FILE: the picture view shows the picture FILE of the
# graph folder in its place on the page (400×300 at 295, 180), above the
# cursor that the control strip holds.
picture_shown() {
    local different size
    size=$(identify -format '%wx%h' "$DATA/graph/$2")
    convert "$WORK/$1.png" -crop 400x296+295+180 +repage "$WORK/a.png"
    if [ "$size" = 400x300 ]; then
        convert "$DATA/graph/$2" -crop 400x296+0+0 +repage "$WORK/b.png"
        different=$(compare -metric AE "$WORK/a.png" "$WORK/b.png" null: 2>&1 || true)
    else
        # Stretched by the program's nearest-pixel copy: alike but for some edges.
        convert "$DATA/graph/$2" -sample '400x300!' -crop 400x296+0+0 +repage "$WORK/b.png"
        different=$(compare -fuzz 10% -metric AE "$WORK/a.png" "$WORK/b.png" null: 2>&1 || true)
        [ "$different" -lt 3000 ] && different=0
    fi
    [ "$different" = 0 ] || { echo "$different pixels of the picture view differ from $2" >"$WORK/mismatch.txt"; return 1; }
}

# clip_playing A B: the video panel shows a moving picture: many colours in A,
# and a different picture in B, taken later.
clip_playing() {
    local colours moved
    colours=$(convert "$WORK/$1.png" -crop 320x240+335+200 +repage -format %k info:)
    moved=$(differs "$1" "$2" 335 200 320 240)
    [ "$colours" -gt 50 ] && [ "$moved" -gt 500 ] \
        || { echo "the video panel has $colours colours and $moved pixels changed" >"$WORK/mismatch.txt"; return 1; }
}

# clip_view NAME REF: a screenshot NAME (and NAME_later) shows the clip's view
# over the screen of REF: dimmed around the video panel, the clip moving in it.
clip_view() {
    shot "$1" && dimmed "$1" "$2" && sleep 1.0 && shot "$1_later" && clip_playing "$1" "$1_later"
}

# picture_view NAME REF PICTURE: a screenshot NAME shows the view of the
# picture file PICTURE over the screen of REF: dimmed, the picture in its place.
picture_view() { shot "$1" && dimmed "$1" "$2" && picture_shown "$1" "$3"; }

# pointer_is X Y: the display has the pointer at X, Y.
pointer_is() {
    local X Y
    eval "$(xdotool getmouselocation --shell | grep -E '^[XY]=')"
    [ "$X,$Y" = "$1,$2" ] || { echo "the pointer is at $X,$Y, not $1,$2" >"$WORK/mismatch.txt"; return 1; }
}

# caret_columns NAME: the x of every caret-blue pixel on the index's caret row
# above the search text (y 135), left of the page; NAME "-" for the screen now
# (a quick look, for a caret that blinks).
caret_columns() {
    if [ "$1" = - ]; then xwd -root -silent | convert xwd:- -crop 212x1+5+135 +repage txt:-; else
        convert "$WORK/$1.png" -crop 212x1+5+135 +repage txt:-; fi | grep -i '#0000FF' \
        | sed -E 's/^([0-9]+),.*/\1/' | awk '{ printf "%s%d", (NR > 1 ? " " : ""), $1 + 5 }'
}
