#!/usr/bin/env bash
# A logout or a shutdown (SIGTERM) ends the program at once in every state:
# in the main menu, while the title clip plays, and while the screen of an
# error at start is up; the program's status is the one closing the window or
# the error screen gives.
source "$(dirname "$0")/lib.sh"
DATA=${DATA_DIR:-$BUILD_DIR/data}

# start_in DATA_DIR [ARGUMENTS...]: the program started in DATA_DIR, its log in app.log.
start_in() {
    local folder=$1
    shift
    (cd "$folder" && SDL_AUDIODRIVER=dummy VELMORA_DEBUG=startup exec "$BUILD_DIR/velmora" "$@") \
        >"$WORK/app.log" 2>&1 &
    APP_PID=$!
}

# quit WHERE: SIGTERM, then the program's exit status in STATUS once it has
# ended (a bounded wait: a program that takes no heed fails the script).
quit() {
    kill -TERM "$APP_PID"
    wait_until 10 bash -c "! kill -0 $APP_PID 2>/dev/null" || fail "SIGTERM did not end the program ($1)"
    STATUS=0
    wait "$APP_PID" || STATUS=$?
    APP_PID=
}

# lit NAME: whether the screenshot is anything but black.
lit() { [ "$(convert "$WORK/$1.png" -format '%[fx:mean>0.01]' info:)" = 1 ]; }

# A data folder of the build's content whose title clip plays for 45 s: the
# generated one's 90 pictures at 2 a second instead of 15.
long_intro="$WORK/long intro"
mkdir -p "$long_intro/video"
for folder in text sound graph; do ln -s "$DATA/$folder" "$long_intro/$folder"; done
python3 - "$DATA/video/1.rmf" "$long_intro/video/1.rmf" <<'EOF'
import struct, sys
clip = bytearray(open(sys.argv[1], 'rb').read())
at = clip.find(b'strh')
while at >= 0:
    if clip[at + 8:at + 12] == b'vids':
        struct.pack_into('<II', clip, at + 8 + 20, 1, 2)  # scale, rate: 2 pictures a second
    at = clip.find(b'strh', at + 4)
open(sys.argv[2], 'wb').write(clip)
EOF

start_display
xdotool mousemove 700 100

# ---- The main menu: the window closes as from the desktop, status 0 ----------------
start_in "$DATA"
wait_for_menu || fail "the main menu did not come up"
quit "main menu"
[ "$STATUS" = 0 ] || fail "SIGTERM in the main menu ended the program with status $STATUS"

# ---- While the title clip plays ------------------------------------------------------
start_in "$long_intro"
# The clip plays once the player's module is loaded; loading ends only after it.
wait_until 20 grep -q "module loaded" "$WORK/app.log" || fail "the title clip did not start"
sleep 3
shot intro
lit intro || fail "the title clip is not on the screen"
! grep -q "loading done" "$WORK/app.log" || fail "the title clip did not play on"
quit "title clip"
[ "$STATUS" = 0 ] || fail "SIGTERM while the title clip played ended the program with status $STATUS"

# ---- The screen of an error at start ---------------------------------------------------
# A data folder that does not exist is reported before any window opens.
start_in "$WORK" --data /nonexistent
wait_until 10 bash -c "! kill -0 $APP_PID 2>/dev/null" || fail "a missing data folder did not end the program"
STATUS=0
wait "$APP_PID" || STATUS=$?
APP_PID=
[ "$STATUS" = 1 ] || fail "a missing data folder ended the program with status $STATUS"
grep -q "«/nonexistent/»" "$WORK/app.log" || fail "the missing data folder is not named: $(cat "$WORK/app.log")"
! grep -q "window made" "$WORK/app.log" || fail "a window was opened for a missing data folder"

# A data folder without the required s1.bmp: loading stops there; an empty one
# stops at the first file, Cursor.bmp.
no_s1="$WORK/no s1"
mkdir -p "$no_s1/graph" "$WORK/empty"
ln -s "$DATA/text" "$no_s1/text"
ln -s "$DATA/sound" "$no_s1/sound"
for file in "$DATA"/graph/*; do
    [ "$(basename "$file")" = s1.bmp ] || ln -s "$file" "$no_s1/graph/"
done
for case in "empty data folder" "no s1.bmp"; do
    if [ "$case" = "empty data folder" ]; then
        start_in "$WORK" --data "$WORK/empty"
        missing=Cursor.bmp
    else
        start_in "$no_s1"
        missing=s1.bmp
    fi
    wait_until 20 grep -q "«$missing»" "$WORK/app.log" || fail "no message about $missing ($case)"
    # The message in the program's own window, which is black while it loads.
    shown() { shot error && lit error; }
    wait_until 10 shown || fail "the error is not on the screen ($case)"
    quit "error screen, $case"
    [ "$STATUS" = 1 ] || fail "SIGTERM on the error screen ended the program with status $STATUS ($case)"
    shot after_error
    ! lit after_error || fail "the error is still drawn ($case)"
done
echo "quit_signals: passed"
