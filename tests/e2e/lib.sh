# Shared steps of the end-to-end scripts: a private Xvfb, the program started
# in the generated data folder, pointer and key driving, screenshots.
set -euo pipefail

BUILD_DIR=${BUILD_DIR:?BUILD_DIR must name the build folder}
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
    # run at the same time never share a screen.
    Xvfb -displayfd 3 -screen 0 "${SCREEN_SIZE}x24" -nolisten tcp 3>"$WORK/display" >/dev/null 2>&1 &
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

shot() {
    xwd -root -silent | convert xwd:- "$WORK/last.png"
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

# wait_until SECONDS COMMAND...: retries the command until it succeeds.
wait_until() {
    local limit=$1
    shift
    for _ in $(seq 1 $((limit * 5))); do
        if "$@"; then return 0; fi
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
