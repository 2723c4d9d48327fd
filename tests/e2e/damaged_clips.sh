#!/usr/bin/env bash
# Clips that have no picture to show: a clip with no video frames and one
# whose index entries are garbled. Their link leaves the reader on the page,
# as a clip that cannot be opened does: no dimmed view, no strip. Without a
# title clip, the clip player's module is loaded once the menu is up, before
# any clip is asked for.
source "$(dirname "$0")/lib.sh"
DATA=${DATA_DIR:-$BUILD_DIR/data}

# damaged_data KIND: a data folder of the build's content without the title
# clip, whose v03.avi (the clip of sub-topic 3 of chapter 2) is damaged.
damaged_data() {
    local folder="$WORK/$1"
    mkdir -p "$folder/video"
    for part in text sound graph; do ln -s "$DATA/$part" "$folder/$part"; done
    for clip in "$DATA"/video/v*.avi; do ln -s "$clip" "$folder/video/"; done
    rm "$folder/video/v03.avi"
    python3 - "$1" "$DATA/video/v03.avi" "$folder/video/v03.avi" <<'EOF'
import random, struct, sys
kind, source, target = sys.argv[1:4]
clip = bytearray(open(source, 'rb').read())
if kind == 'garbled-index':
    # Every entry of the index points somewhere else, with another size.
    at = clip.find(b'idx1')
    size = struct.unpack_from('<I', clip, at + 4)[0]
    noise = random.Random(5)
    for entry in range(at + 8, at + 8 + size - 15, 16):
        struct.pack_into('<II', clip, entry + 8, noise.getrandbits(32), noise.getrandbits(32))
else:
    # The headers as they were, the sound, and no video frame at all.
    movi = clip.find(b'movi')
    end = movi + struct.unpack_from('<I', clip, movi - 4)[0]
    kept = bytearray()
    at = movi + 4
    while at + 8 <= end:
        size = struct.unpack_from('<I', clip, at + 4)[0]
        step = 12 if clip[at:at + 4] == b'LIST' else 8 + size + (size & 1)
        if clip[at:at + 4] != b'00dc':
            kept += clip[at:at + step]
        at += step
    clip = clip[:movi + 4] + kept + clip[end:]
    struct.pack_into('<I', clip, movi - 4, 4 + len(kept))
    index = clip.find(b'idx1', movi + 4 + len(kept))
    if index >= 0:
        clip[index:index + 4] = b'JUNK'
    struct.pack_into('<I', clip, 4, len(clip) - 8)
open(target, 'wb').write(clip)
EOF
    echo "$folder"
}

start_display
for kind in no-video-frames garbled-index; do
    xdotool mousemove 700 100
    start_app "$(damaged_data "$kind")"
    wait_for_menu || fail "the main menu did not come up ($kind)"
    # The module is loaded in the background while the menu is shown.
    wait_until 20 grep -q "module loaded: .*velmora-media" "$WORK/app.log" || fail "the clip player was not loaded ahead ($kind)"
    [ "$(grep -n "first frame after loading shown" "$WORK/app.log" | cut -d: -f1)" \
        -lt "$(grep -n "module loaded: .*velmora-media" "$WORK/app.log" | head -1 | cut -d: -f1)" ] \
        || fail "the clip player was loaded before the menu was shown ($kind)"

    # Chapter 2, sub-topic 3: the clip link on line 7 (y 263 to 276).
    click 180 210 1.0
    click 180 255 2.0
    click 100 295 1.5
    move 400 30 0.4
    shot page
    read -r vx vy < <(first_blue page 261 278 last) || fail "no video link on the page ($kind)"
    click "$vx" "$vy" 0.2
    # The page as it was: not dimmed, no strip, and the pointer free again.
    page_back() { move 400 30 0.3 && shot after && [ "$(differs page after 217 133 556 409)" -lt 50 ]; }
    wait_until 10 page_back || fail "the page did not come back after the damaged clip ($kind)"
    [ "$(pixel after 100 100)" = "$(pixel page 100 100)" ] || fail "the screen stays dimmed ($kind)"
    grep -q "v03.avi" "$WORK/app.log" || fail "the damaged clip is not reported ($kind)"
    eval "$(xdotool getmouselocation --shell)"
    [ "$X,$Y" = "400,30" ] || fail "the pointer is still held on the strip, at $X,$Y ($kind)"
    app_running || fail "the program ended ($kind)"
    kill "$APP_PID"
    wait "$APP_PID" 2>/dev/null || true
    APP_PID=
done
echo "damaged_clips: passed"
