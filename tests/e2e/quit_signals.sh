#!/usr/bin/env bash
# A logout or a shutdown (SIGTERM) ends the program at once in every state:
# in the main menu, while the title clip plays, while the screen of an error
# at start is up, and whatever the search's worker does (a FIFO in the cached
# index, a large pack being indexed); the program's status is the one closing
# the window or the error screen gives. A file size limit (ulimit -f) does not
# end the program: the search goes without its cache.
source "$(dirname "$0")/lib.sh"
DATA=${DATA_DIR:-$BUILD_DIR/data}

# start_in DATA_DIR [ARGUMENTS...]: the program started in DATA_DIR, its log in app.log.
# The cache folder is the script's own; FILE_LIMIT, when set, is the program's
# `ulimit -f`.
CACHE="$WORK/cache"
start_in() {
    local folder=$1
    shift
    (cd "$folder" && ulimit -f "${FILE_LIMIT:-unlimited}" && XDG_CACHE_HOME="$CACHE" SDL_AUDIODRIVER=dummy \
        VELMORA_DEBUG=startup exec "$BUILD_DIR/velmora" "$@") >"$WORK/app.log" 2>&1 &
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
# ---- While the search's worker is blocked or busy ------------------------------------
# The index kept in the cache, once made.
search_index() { find "$CACHE/velmora" -maxdepth 1 -name 'search-*' ! -name '*.build-*' | head -n 1; }
build_folders() { find "$CACHE/velmora" -maxdepth 1 -name '*.build-*' | wc -l; }
index_ready() { grep -q "search index ready" "$WORK/app.log"; }

start_in "$DATA"
wait_for_menu || fail "the main menu did not come up"
wait_until 60 index_ready || fail "the search index was not made"
quit "search index made"
index=$(search_index)
[ -n "$index" ] || fail "no search index in the cache"
# A FIFO in place of a file of the index: opening it would wait for a writer for good.
rm "$index/postlist.glass"
mkfifo "$index/postlist.glass"
start_in "$DATA"
wait_for_menu || fail "the main menu did not come up (a FIFO in the cache)"
wait_until 60 index_ready || fail "the search index was not made anew (a FIFO in the cache)"
quit "a FIFO in the cached index"
[ "$STATUS" = 0 ] || fail "SIGTERM with a FIFO in the cache ended the program with status $STATUS"

# A large pack being indexed: each page file a few hundred long lines, so that
# the index takes many seconds to build.
large="$WORK/large pack"
mkdir -p "$large/text"
for folder in graph sound video; do ln -s "$DATA/$folder" "$large/$folder"; done
python3 - "$DATA/text" "$large/text" <<'PYTHON'
import os, re, sys
source, target = sys.argv[1:]
for name in os.listdir(source):
    if not re.fullmatch(r's\d+b\d+\.txt', name, re.I):
        os.symlink(os.path.join(source, name), os.path.join(target, name))
        continue
    lines = [line for line in open(os.path.join(source, name), 'rb').read().split(b'\r\n') if line.strip()]
    text = b' '.join(lines) or b'-'
    long_line = (text * (1 + 2000 // len(text)))[:2000]
    with open(os.path.join(target, name), 'wb') as out:
        out.write(lines[0] + b'\r\n' if lines else b'')
        out.write((long_line + b'\r\n') * 299)
PYTHON
rm -rf "$CACHE"
start_in "$large"
wait_for_menu || fail "the main menu did not come up (a large pack)"
building() { [ "$(build_folders)" -gt 0 ]; }
wait_until 30 building || fail "the large pack's index was not being built"
sleep 1
! index_ready || fail "the large pack's index was built too soon to quit while it was built"
quit "a large pack being indexed"
[ "$STATUS" = 0 ] || fail "SIGTERM while the index was built ended the program with status $STATUS"
[ "$(build_folders)" = 0 ] || fail "the half-built index was left in the cache: $(ls "$CACHE/velmora")"

# ---- A file size limit -------------------------------------------------------------------
# The index is too large for the limit: writing it fails, as on a full disk.
rm -rf "$CACHE"
FILE_LIMIT=64 start_in "$DATA"
wait_for_menu || fail "the main menu did not come up under ulimit -f 64"
wait_until 60 index_ready || fail "the search index was not made under ulimit -f 64"
app_running || fail "the program ended under ulimit -f 64"
quit "ulimit -f 64"
[ "$STATUS" = 0 ] || fail "the program under ulimit -f 64 ended with status $STATUS"
echo "quit_signals: passed"
