#!/usr/bin/env bash
# Measures the real program under Xvfb at a given screen size: the time from
# start to the first main-menu frame, the share of a core it takes over 10 s
# idle in the main menu and on a chapter page, and its peak resident memory.
#
#   scripts/measure-run.sh [WIDTHxHEIGHT] [-- program options]
#
# BUILD_DIR (default: build) names the build folder, DATA_DIR (default:
# BUILD_DIR/data) the content; the clips are left out, so no title clip plays.
# DISPLAY_FROM (default 200) is the first X display number tried.
# IDLE_SECONDS (default 10) is the length of each idle measurement.
# SHOTS_DIR, when set, receives screenshots of the menu and the chapter page.
set -euo pipefail

SIZE=${1:-800x600}
shift || true
[ "${1:-}" = "--" ] && shift
APP_OPTIONS=("$@")
[[ $SIZE =~ ^[0-9]+x[0-9]+$ ]] || { echo "usage: $0 [WIDTHxHEIGHT] [-- program options]" >&2; exit 2; }
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=$(cd "${BUILD_DIR:-$ROOT/build}" && pwd)
DATA_DIR=$(cd "${DATA_DIR:-$BUILD_DIR/data}" && pwd)
IDLE_SECONDS=${IDLE_SECONDS:-10}
for tool in Xvfb xdotool xwd convert xdpyinfo; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh)" >&2; exit 2; }
done

WORK=$(mktemp -d /tmp/velmora-measure.XXXXXX)
XVFB_PID=
APP_PID=
cleanup() {
    for pid in $APP_PID $XVFB_PID; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$WORK"
}
trap cleanup EXIT
die() { echo "measure-run: $*" >&2; [ -f "$WORK/app.log" ] && cat "$WORK/app.log" >&2; exit 1; }

# A data folder without the clips: start-up is measured without the title clip.
mkdir "$WORK/data"
for folder in text sound graph; do ln -s "$DATA_DIR/$folder" "$WORK/data/$folder"; done

for n in $(seq "${DISPLAY_FROM:-200}" 260); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
        Xvfb ":$n" -screen 0 "${SIZE}x24" -nolisten tcp >/dev/null 2>&1 &
        XVFB_PID=$!
        export DISPLAY=":$n"
        break
    fi
done
[ -n "$XVFB_PID" ] || die "no free display number"
for _ in $(seq 1 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || die "Xvfb did not start"

# Stage times from the program's own start-up milestones (wall clock).
launched=$(date +%s.%N)
(cd "$WORK/data" && VELMORA_DEBUG=startup SDL_AUDIODRIVER=dummy exec "$BUILD_DIR/velmora" "${APP_OPTIONS[@]}") \
    >"$WORK/app.log" 2>&1 &
APP_PID=$!
for _ in $(seq 1 300); do
    grep -q "first frame after loading shown" "$WORK/app.log" && break
    kill -0 "$APP_PID" 2>/dev/null || die "the program ended during start-up"
    sleep 0.05
done
stamp() { sed -n "s/^velmora: debug: \([0-9.]*\) $1\$/\1/p" "$WORK/app.log" | head -1; }
first_frame=$(stamp "first frame after loading shown")
[ -n "$first_frame" ] || die "no main-menu frame within 15 s"
entered=$(stamp "program entered")
loading=$(stamp "loading begins")
loaded=$(stamp "loading done")

# Where the picture lies on the screen: the bounding box of what is not black
# (the main menu has no black edge).
sleep 1
xdotool mousemove 0 0
sleep 0.5
xwd -root -silent | convert xwd:- "$WORK/menu.png"
box=$(convert "$WORK/menu.png" -format '%@' info:)
read -r pw ph px py <<<"$(echo "$box" | sed -E 's/^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$/\1 \2 \3 \4/')"
# screen X Y: the screen pixel showing the middle of image pixel X, Y.
screen() { awk -v x="$1" -v y="$2" -v w="$pw" -v h="$ph" -v ox="$px" -v oy="$py" \
    'BEGIN { printf "%d %d\n", ox + (x + 0.5) * w / 800, oy + (y + 0.5) * h / 600 }'; }
move_to() { read -r sx sy < <(screen "$1" "$2"); xdotool mousemove "$sx" "$sy"; }
click_at() { move_to "$1" "$2"; sleep 0.2; xdotool click 1; sleep "${3:-1}"; }

ticks() { awk '{ print $14 + $15 }' "/proc/$APP_PID/stat"; }
# cpu_share: the share of one core the program takes over IDLE_SECONDS, in per cent.
cpu_share() {
    local hz t0 t1 w0 w1
    hz=$(getconf CLK_TCK)
    t0=$(ticks)
    w0=$(date +%s.%N)
    sleep "$IDLE_SECONDS"
    t1=$(ticks)
    w1=$(date +%s.%N)
    awk -v a="$t0" -v b="$t1" -v hz="$hz" -v w0="$w0" -v w1="$w1" 'BEGIN { printf "%.1f", 100 * (b - a) / hz / (w1 - w0) }'
}

# The main menu with the pointer at rest away from every control.
move_to 400 30
sleep 1
kill -0 "$APP_PID" 2>/dev/null || die "the program ended"
menu_cpu=$(cpu_share)
[ -n "${SHOTS_DIR:-}" ] && mkdir -p "$SHOTS_DIR" && xwd -root -silent | convert xwd:- "$SHOTS_DIR/menu-$SIZE.png"

# A chapter page: the techniques group, its first chapter.
click_at 180 210 1
click_at 180 255 2
move_to 400 30
sleep 1
kill -0 "$APP_PID" 2>/dev/null || die "the program ended"
xwd -root -silent | convert xwd:- "$WORK/chapter.png"
[ -n "${SHOTS_DIR:-}" ] && cp "$WORK/chapter.png" "$SHOTS_DIR/chapter-$SIZE.png"
changed=$(compare -metric AE "$WORK/menu.png" "$WORK/chapter.png" null: 2>&1 || true)
chapter_cpu=$(cpu_share)
peak_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$APP_PID/status")

ms() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.0f ms", 1000 * (b - a) }'; }
echo "screen $SIZE, picture ${pw}x${ph} at $px,$py"
echo "start-up to the first main-menu frame: $(ms "$launched" "$first_frame")" \
    "(to main: $(ms "$launched" "$entered"), main to loading: $(ms "$entered" "$loading")," \
    "loading: $(ms "$loading" "$loaded"), to the frame: $(ms "$loaded" "$first_frame"))"
echo "CPU idle in the main menu: $menu_cpu % of a core"
echo "CPU idle on a chapter page: $chapter_cpu % of a core (pixels changed from the menu: $changed)"
echo "peak resident memory: $(awk -v k="$peak_kb" 'BEGIN { printf "%.1f MB", k / 1024 }')"
