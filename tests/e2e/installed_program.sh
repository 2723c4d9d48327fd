#!/usr/bin/env bash
# The installed program: `cmake --install` into a staging folder under the
# build folder; the installed binary started from an unrelated folder, with
# nothing but its own place to find the data by, reaches the main menu; its
# command line, manual page and desktop entry; the Debian package's contents
# and dependencies.
source "$(dirname "$0")/lib.sh"

STAGE="$BUILD_DIR/e2e-install"
PREFIX=/usr/local
INSTALLED="$STAGE$PREFIX"
installed_cleanup() {
    e2e_cleanup
    rm -rf "$STAGE"
}
trap installed_cleanup EXIT
rm -rf "$STAGE"

# ---- Install ---------------------------------------------------------------
DESTDIR="$STAGE" cmake --install "$BUILD_DIR" --prefix "$PREFIX" >"$WORK/install.log" 2>&1 \
    || { cat "$WORK/install.log" >&2; fail "cmake --install failed"; }
for file in bin/velmora share/velmora/graph/Cursor.bmp share/velmora/graph/load.bmp share/velmora/text/Search.hl \
    share/velmora/sound/click.wav share/velmora/video/1.rmf share/applications/velmora.desktop \
    share/icons/hicolor/scalable/apps/velmora.svg share/man/man6/velmora.6.gz lib/velmora/velmora-media.so \
    lib/velmora/velmora-print.so; do
    [ -s "$INSTALLED/$file" ] || fail "the installation lacks $file"
done
[ -x "$INSTALLED/bin/velmora" ] || fail "the installed program is not executable"
for size in 48 64 128 256; do
    icon="$INSTALLED/share/icons/hicolor/${size}x${size}/apps/velmora.png"
    [ -s "$icon" ] || fail "the installation lacks the ${size} px icon"
    [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "the ${size} px icon has the wrong size"
done

# ---- Desktop entry and manual page -------------------------------------------
entry="$INSTALLED/share/applications/velmora.desktop"
desktop-file-validate "$entry" || fail "the desktop entry does not validate"
grep -qx 'Exec=velmora' "$entry" || fail "the desktop entry does not start plain velmora"
grep -qx 'Icon=velmora' "$entry" || fail "the desktop entry does not name the icon"
manual=$(zcat "$INSTALLED/share/man/man6/velmora.6.gz" | groff -k -man -Tutf8 -P-cbou -ww 2>"$WORK/groff.log") \
    || fail "the manual page does not render"
[ ! -s "$WORK/groff.log" ] || { cat "$WORK/groff.log" >&2; fail "groff warns about the manual page"; }
grep -q VELMORA_DATA <<<"$manual" || fail "the manual page does not tell the data search order"

# ---- Command line --------------------------------------------------------------
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$BUILD_DIR/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in the build's cache"
[ "$("$INSTALLED/bin/velmora" --version)" = "Вельмора (velmora) $version" ] || fail "--version does not say $version"
"$INSTALLED/bin/velmora" --help | grep -q VELMORA_DATA || fail "--help does not tell the data search order"
status=0
"$INSTALLED/bin/velmora" --no-such-option >"$WORK/out.txt" 2>"$WORK/err.txt" || status=$?
[ "$status" = 2 ] || fail "an unknown option ended with status $status, not 2"
[ "$(wc -l <"$WORK/err.txt")" = 1 ] && grep -q -- '«--no-such-option»' "$WORK/err.txt" \
    || fail "an unknown option is not named on one line: $(cat "$WORK/err.txt")"
[ ! -s "$WORK/out.txt" ] || fail "an unknown option printed to standard output"

# Without a display: a message and a non-zero exit, not an unseen run.
status=0
(cd "$WORK" && exec timeout 30 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
    "$INSTALLED/bin/velmora") >"$WORK/out.txt" 2>"$WORK/err.txt" || status=$?
[ "$status" != 0 ] && [ "$status" != 124 ] || fail "without a display the program ended with status $status"
grep -q 'DISPLAY' "$WORK/err.txt" || fail "without a display the program did not say so: $(cat "$WORK/err.txt")"

# ---- The installed program reaches the main menu from anywhere ------------------
# The screen above the status line once it has settled after the title clip and
# the splash picture: the same as a moment before, and no longer the splash.
convert "$BUILD_DIR/data/graph/load.bmp" "$WORK/splash.png"
# wait_settled NAME SECONDS: screenshot NAME once the screen has settled.
wait_settled() {
    local deadline=$((SECONDS + $2)) moved=none from_splash=none
    while [ "$SECONDS" -lt "$deadline" ]; do
        app_running || return 1
        shot "$1_before"
        sleep 1.5
        shot "$1"
        moved=$(differs "$1_before" "$1" 0 0 800 520)
        from_splash=$(differs "$1" splash 0 0 800 520)
        if [ "$moved" -lt 50 ] && [ "$from_splash" -gt 10000 ]; then
            echo "$1: settled after $((SECONDS + $2 - deadline)) s"
            return 0
        fi
    done
    echo "$1: not settled; $moved pixels changed in 1.5 s, $from_splash differ from the splash" >&2
    return 1
}

# Xvfb picks a free display number itself and says which, so that scripts run
# at the same time never share a screen.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$WORK/display" >/dev/null 2>&1 &
XVFB_PID=$!
wait_until 10 test -s "$WORK/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$WORK/display")"
wait_until 10 xdpyinfo >/dev/null 2>&1 || fail "Xvfb on $DISPLAY does not answer"
xdotool mousemove 790 10
# The main menu as the program shows it on the build's own content pack.
start_app "$BUILD_DIR/data"
wait_settled reference 60 || fail "the program in the build did not reach the main menu"
kill "$APP_PID"
wait "$APP_PID" 2>/dev/null || true

mkdir -p "$WORK/somewhere else"
(cd "$WORK/somewhere else" && exec env -u VELMORA_DATA SDL_AUDIODRIVER=dummy VELMORA_DEBUG=startup \
    "$INSTALLED/bin/velmora") >"$WORK/app.log" 2>&1 &
APP_PID=$!
wait_settled installed 60 || fail "the installed program's screen did not settle"
different=$(differs installed reference 0 0 800 520)
if [ "$different" -ge 50 ]; then
    cp "$WORK/reference.png" /tmp/velmora-e2e-installed-reference.png
    fail "the installed program's screen differs from the main menu in $different pixels" \
        "(the menu: /tmp/velmora-e2e-installed-reference.png)"
fi
app_running || fail "the installed program ended"
! grep -q 'Не найден' "$WORK/app.log" || fail "the installed program missed a data file"
# The title clip was played by the installed clip player module.
grep -q "module loaded: .*/usr/local/lib/velmora/velmora-media.so$" "$WORK/app.log" \
    || fail "the installed program did not load its clip player: $(grep -i module "$WORK/app.log")"
kill "$APP_PID"
wait "$APP_PID" 2>/dev/null || true

# A data folder named on the command line is taken as it is: one without the
# data stops loading with a message naming the missing file and that folder.
empty="$WORK/пустая папка"
mkdir -p "$empty"
(cd "$WORK/somewhere else" && exec env SDL_AUDIODRIVER=dummy "$INSTALLED/bin/velmora" --data "$empty") \
    >"$WORK/app.log" 2>&1 &
APP_PID=$!
wait_until 20 grep -q 'Cursor.bmp' "$WORK/app.log" || fail "no message about the missing data"
grep -qF "«Cursor.bmp» в папке «$empty/graph/»" "$WORK/app.log" || fail "the message does not name the file and the folder"

# ---- The Debian package ------------------------------------------------------------
echo "packaging after $SECONDS s"
(cd "$BUILD_DIR" && cpack -G DEB -B "$STAGE/package") >"$WORK/cpack.log" 2>&1 \
    || { cat "$WORK/cpack.log" >&2; fail "cpack failed"; }
package="$STAGE/package/velmora_${version}_amd64.deb"
[ -f "$package" ] || fail "no $(basename "$package"): $(ls "$STAGE/package")"
dpkg-deb --contents "$package" >"$WORK/contents.txt"
for file in ./usr/bin/velmora ./usr/share/velmora/graph/Cursor.bmp ./usr/share/velmora/text/Search.hl \
    ./usr/share/velmora/sound/click.wav ./usr/share/velmora/video/1.rmf ./usr/share/applications/velmora.desktop \
    ./usr/share/icons/hicolor/48x48/apps/velmora.png ./usr/share/icons/hicolor/scalable/apps/velmora.svg \
    ./usr/share/man/man6/velmora.6.gz ./usr/lib/velmora/velmora-media.so ./usr/lib/velmora/velmora-print.so; do
    grep -q " $file\$" "$WORK/contents.txt" || fail "the package lacks $file"
done
! grep -qv ' root/root ' "$WORK/contents.txt" || fail "the package holds files not owned by root"
depends=$(dpkg-deb --field "$package" Depends)
echo "package depends: $depends"
for wanted in libc6 libsdl2-2.0-0 libavcodec libavformat libcairo2 libcups2 libfreetype6 libfontconfig1 \
    fonts-dejavu-core fonts-terminus-otb; do
    grep -q "$wanted" <<<"$depends" || fail "the package does not depend on $wanted"
done
# Every dependency is a shared library or a font the program reads at run time:
# nothing for building, testing or generating content.
while read -r name; do
    [ -z "$name" ] && continue
    case "$name" in
        *-dev | *-dbg | espeak* | cmake | g++* | gcc* | xvfb | xdotool | imagemagick | cups | cups-pdf* | poppler*)
            fail "the package depends on $name, which the program does not need to run" ;;
        lib* | fonts-*) ;;
        *) fail "the package depends on $name, which is neither a library nor a font" ;;
    esac
done < <(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*//; s/ //g')

echo "installed_program: passed in $SECONDS s"
