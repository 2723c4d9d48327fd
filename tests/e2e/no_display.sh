#!/usr/bin/env bash
# Without a display the program says so and ends with a failure status,
# instead of running unseen on SDL's off-screen driver; asked for that driver
# by name, it runs.
source "$(dirname "$0")/lib.sh"
DATA=${DATA_DIR:-$BUILD_DIR/data}

status=0
(cd "$DATA" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy timeout 20 "$BUILD_DIR/velmora") \
    >"$WORK/app.log" 2>&1 || status=$?
[ "$status" -ne 0 ] || fail "the program ended without a failure status"
[ "$status" -ne 124 ] || fail "the program ran on without a display until it was stopped"
grep -q "Нет дисплея" "$WORK/app.log" || fail "the message does not name the missing display"
grep -q "переменная DISPLAY не задана" "$WORK/app.log" || fail "the message does not say that DISPLAY is not set"

(cd "$DATA" && exec env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    VELMORA_DEBUG=startup "$BUILD_DIR/velmora") >"$WORK/app.log" 2>&1 &
APP_PID=$!
# It loads, shows the main menu's first frame, and runs on.
wait_for_menu || fail "the program did not reach the main menu on the off-screen driver it was asked for"
sleep 1
app_running || fail "the program did not run on after the main menu on the off-screen driver"
echo "no_display: passed"
