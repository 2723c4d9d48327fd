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

start_display() {
    for n in $(seq 140 180); do
        if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
            Xvfb ":$n" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
            XVFB_PID=$!
            export DISPLAY=":$n"
            for _ in $(seq 1 50); do
                xdpyinfo >/dev/null 2>&1 && return 0
                sleep 0.1
            done
            fail "Xvfb did not start"
        fi
    done
    fail "no free display number"
}

# start_app DATA_DIR: starts the program in DATA_DIR.
start_app() {
    (cd "$1" && SDL_AUDIODRIVER=dummy exec "$BUILD_DIR/velmora") >"$WORK/app.log" 2>&1 &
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

# wait_for_menu DATA_DIR: waits until loading is over and the main menu is on
# the screen (its title band as the menu's background picture has it); the
# intro clip plays to its end before that, however long it is.
wait_for_menu() {
    convert "$1/graph/s0.bmp" "$WORK/menu_background.png"
    menu_shown() { shot menu_probe; [ "$(differs menu_probe menu_background 100 20 600 60)" -lt 200 ]; }
    wait_until 60 menu_shown
}
