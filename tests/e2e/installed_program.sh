#!/usr/bin/env bash
# The installed program: `cmake --install` into a staging folder under the
# build folder; the installed binary started from a folder that holds stray
# (empty) data folders, with nothing but its own place to find its data by,
# reaches the main menu; a fatal error is shown in its window until a key or
# a signal; its command line and messages, manual pages, desktop entry,
# AppStream metadata and licence; the Debian packages' contents and
# dependencies, and lintian's verdict on them (`make package` builds them as
# Debian would, with its hardening flags, and runs lintian too).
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
# Stripped, as `make install` and the packages install: the program loads only
# modules whose digests its build took, and stripping must keep them.
DESTDIR="$STAGE" cmake --install "$BUILD_DIR" --prefix "$PREFIX" --strip >"$WORK/install.log" 2>&1 \
    || { cat "$WORK/install.log" >&2; fail "cmake --install failed"; }
cached() { sed -n "s/^$1:[A-Z]*=//p" "$BUILD_DIR/CMakeCache.txt"; }
libdir=$(cached CMAKE_INSTALL_LIBDIR)
[ -n "$libdir" ] || fail "no CMAKE_INSTALL_LIBDIR in the build's cache"
app_id=org.velmora.Velmora
for file in bin/velmora share/velmora/graph/Cursor.bmp share/velmora/graph/load.bmp share/velmora/text/Search.hl \
    share/velmora/sound/click.wav share/velmora/video/1.rmf share/applications/$app_id.desktop \
    share/metainfo/$app_id.metainfo.xml share/icons/hicolor/scalable/apps/velmora.svg share/man/man1/velmora.1.gz \
    share/man/ru/man1/velmora.1.gz share/doc/velmora/copyright share/doc/velmora/changelog.gz \
    "$libdir/velmora/velmora-media.so" "$libdir/velmora/velmora-print.so" "$libdir/velmora/velmora-search.so"; do
    [ -s "$INSTALLED/$file" ] || fail "the installation lacks $file"
done
# What only the packages carry.
for file in share/lintian share/doc/velmora-data; do
    [ ! -e "$INSTALLED/$file" ] || fail "a plain installation holds $file"
done
[ -x "$INSTALLED/bin/velmora" ] || fail "the installed program is not executable"
for size in 16 24 32 48 64 128 256; do
    icon="$INSTALLED/share/icons/hicolor/${size}x${size}/apps/velmora.png"
    [ -s "$icon" ] || fail "the installation lacks the ${size} px icon"
    [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "the ${size} px icon has the wrong size"
done

# ---- Desktop entry, AppStream metadata, licence -----------------------------------
entry="$INSTALLED/share/applications/$app_id.desktop"
desktop-file-validate "$entry" || fail "the desktop entry does not validate"
for line in 'Exec=velmora' 'Icon=velmora' 'Name=Velmora' 'Name[ru]=Вельмора' 'StartupWMClass=velmora'; do
    grep -qxF "$line" "$entry" || fail "the desktop entry lacks $line"
done
metainfo="$INSTALLED/share/metainfo/$app_id.metainfo.xml"
appstreamcli validate --no-net "$metainfo" >"$WORK/appstream.log" 2>&1 \
    || { cat "$WORK/appstream.log" >&2; fail "the AppStream metadata does not validate"; }
version=$(cached CMAKE_PROJECT_VERSION)
[ -n "$version" ] || fail "no project version in the build's cache"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" \
    || fail "the AppStream metadata does not name the desktop entry"
grep -q "<release version=\"$version\" date=\"[0-9-]*\"" "$metainfo" \
    || fail "the AppStream metadata has no release $version"
copyright="$INSTALLED/share/doc/velmora/copyright"
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" \
    || fail "the copyright file is not machine-readable"
grep -qx 'License: GPL-2+' "$copyright" && grep -qx 'License: CC-BY-SA-4.0' "$copyright" \
    || fail "the copyright file does not name both licences"
zcat "$INSTALLED/share/doc/velmora/changelog.gz" | head -n 1 | grep -q "^velmora ($version) " \
    || fail "the changelog's top entry is not version $version"

# ---- Manual pages --------------------------------------------------------------------
# Each page reads whole in its own language's locale, without a warning from
# the formatter: the English one under LANG=C, the Russian one under ru_RU.UTF-8.
locale -a | grep -qix 'ru_RU.utf8' || fail "no ru_RU.UTF-8 locale (scripts/install-deps.sh makes it)"
date=$(zcat "$INSTALLED/share/doc/velmora/changelog.gz" | sed -n 's/^ -- .*  [A-Z][a-z]*, \([0-9]*\) \([A-Z][a-z]*\) \([0-9]*\) .*/\1 \2 \3/p' | head -n 1)
iso_date=$(date -u -d "$date" +%Y-%m-%d)
while read -r page lang words; do
    manual=$(LANG=$lang LC_ALL=$lang MANWIDTH=80 man --warnings -l "$INSTALLED/$page" 2>"$WORK/man.log") \
        || fail "$page does not render under $lang"
    [ ! -s "$WORK/man.log" ] || { cat "$WORK/man.log" >&2; fail "man warns about $page under $lang"; }
    for word in $words VELMORA_DATA VELMORA_SCALING VELMORA_DEBUG XDG_CACHE_HOME "$iso_date" lpstat; do
        grep -qF -- "${word//_/ }" <<<"${manual//_/ }" || fail "$page under $lang lacks ${word//_/ }"
    done
    ! grep -q '?' <<<"$manual" || fail "$page under $lang has characters its locale cannot show"
done <<'PAGES'
share/man/man1/velmora.1.gz C NAME SYNOPSIS FILES SEE_ALSO ENVIRONMENT EXIT_STATUS
share/man/ru/man1/velmora.1.gz ru_RU.UTF-8 ИМЯ СИНТАКСИС ФАЙЛЫ СМ._ТАКЖЕ ОКРУЖЕНИЕ КОД_ВЫХОДА
PAGES
# What `whatis velmora` shows, as mandb reads it from the pages.
[ "$(lexgrog "$INSTALLED/share/man/man1/velmora.1.gz")" \
    = "$INSTALLED/share/man/man1/velmora.1.gz: \"velmora - multimedia reference work on massage, in Russian\"" ] \
    || fail "the English whatis line is: $(lexgrog "$INSTALLED/share/man/man1/velmora.1.gz")"
[ "$(LANG=ru_RU.UTF-8 lexgrog "$INSTALLED/share/man/ru/man1/velmora.1.gz")" \
    = "$INSTALLED/share/man/ru/man1/velmora.1.gz: \"velmora - мультимедийный справочник по массажу\"" ] \
    || fail "the Russian whatis line is: $(LANG=ru_RU.UTF-8 lexgrog "$INSTALLED/share/man/ru/man1/velmora.1.gz")"

# ---- Command line --------------------------------------------------------------
[ "$("$INSTALLED/bin/velmora" --version)" = "Вельмора (velmora) $version" ] || fail "--version does not say $version"
help=$("$INSTALLED/bin/velmora" --help)
grep -qF "3. установленные данные, $INSTALLED/share/velmora/;" <<<"$help" \
    || fail "--help does not name the installed data folder: $help"
grep -q 'man velmora' <<<"$help" || fail "--help does not point to the manual page"
# A help or version that cannot be written is a failure.
for option in --help --version; do
    status=0
    "$INSTALLED/bin/velmora" "$option" >/dev/full 2>"$WORK/err.txt" || status=$?
    [ "$status" = 1 ] || fail "$option written to a full disk ended with status $status, not 1"
    [ -s "$WORK/err.txt" ] || fail "$option written to a full disk said nothing"
done
# Usage errors: one line naming the argument, status 2; "--" ends the options.
while read -r expected arguments; do
    status=0
    "$INSTALLED/bin/velmora" $arguments >"$WORK/out.txt" 2>"$WORK/err.txt" || status=$?
    [ "$status" = 2 ] || fail "velmora $arguments ended with status $status, not 2"
    [ "$(wc -l <"$WORK/err.txt")" = 1 ] && grep -qF -- "«$expected»" "$WORK/err.txt" \
        || fail "velmora $arguments does not name $expected on one line: $(cat "$WORK/err.txt")"
    [ ! -s "$WORK/out.txt" ] || fail "velmora $arguments printed to standard output"
done <<'ARGUMENTS'
--no-such-option --no-such-option
--window -- --window
ARGUMENTS
# Messages are written in the locale's character set.
status=0
LANG=ru_RU.KOI8-R LC_ALL=ru_RU.KOI8-R "$INSTALLED/bin/velmora" --bogus 2>"$WORK/err.txt" || status=$?
[ "$status" = 2 ] || fail "a usage error under KOI8-R ended with status $status"
! iconv -f UTF-8 -t UTF-8 "$WORK/err.txt" >/dev/null 2>&1 || fail "a message under KOI8-R was written in UTF-8"
iconv -f KOI8-R -t UTF-8 "$WORK/err.txt" | grep -qF 'неизвестный параметр <<--bogus>>' \
    || fail "a message under KOI8-R reads: $(iconv -f KOI8-R -t UTF-8 "$WORK/err.txt")"

# Without a display: a message and a non-zero exit, not an unseen run.
status=0
(cd "$WORK" && exec timeout 30 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
    "$INSTALLED/bin/velmora") >"$WORK/out.txt" 2>"$WORK/err.txt" || status=$?
[ "$status" != 0 ] && [ "$status" != 124 ] || fail "without a display the program ended with status $status"
grep -q 'DISPLAY' "$WORK/err.txt" || fail "without a display the program did not say so: $(cat "$WORK/err.txt")"

# A data folder that does not exist is named before any window is opened
# (here: before the missing display is noticed).
for how in option environment; do
    status=0
    missing="$WORK/нет такой папки"
    if [ "$how" = option ]; then
        env -u DISPLAY SDL_AUDIODRIVER=dummy "$INSTALLED/bin/velmora" --data="$missing" 2>"$WORK/err.txt" || status=$?
    else
        env -u DISPLAY SDL_AUDIODRIVER=dummy VELMORA_DATA="$missing" "$INSTALLED/bin/velmora" 2>"$WORK/err.txt" \
            || status=$?
    fi
    [ "$status" = 1 ] || fail "a missing data folder ($how) ended with status $status, not 1"
    grep -qF "«$missing/»" "$WORK/err.txt" && ! grep -q DISPLAY "$WORK/err.txt" \
        || fail "a missing data folder ($how) is not named first: $(cat "$WORK/err.txt")"
done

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

# Started where stray data folders lie, the installed program reads its own.
mkdir -p "$WORK/somewhere else/graph" "$WORK/somewhere else/text" "$WORK/somewhere else/sound"
(cd "$WORK/somewhere else" && exec env -u VELMORA_DATA XDG_CACHE_HOME="$WORK/cache" SDL_AUDIODRIVER=dummy \
    VELMORA_DEBUG=startup "$INSTALLED/bin/velmora") >"$WORK/app.log" 2>&1 &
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
grep -qF "data folder: $INSTALLED/share/velmora/" "$WORK/app.log" \
    || fail "the installed program did not read its installed data: $(grep 'data folder' "$WORK/app.log")"
grep -q "module loaded: .*/usr/local/$libdir/velmora/velmora-media.so$" "$WORK/app.log" \
    || fail "the installed program did not load its clip player: $(grep -i module "$WORK/app.log")"
search_loaded() { grep -q "module loaded: .*/usr/local/$libdir/velmora/velmora-search.so$" "$WORK/app.log"; }
wait_until 30 search_loaded \
    || fail "the installed program did not load its search module: $(grep -i 'module\|поиск' "$WORK/app.log")"
kill "$APP_PID"
wait "$APP_PID" 2>/dev/null || true

# A data folder named on the command line is taken as it is: one without the
# data stops loading with a message naming the missing file and that folder,
# on standard error and in the program's own window, until a key is pressed
# or the reader clicks (quit_signals.sh ends it by a signal).
empty="$WORK/пустая папка"
mkdir -p "$empty"
# Ended, even if not yet waited for.
app_ended() { ! app_running || [ "$(awk '{print $3}' "/proc/$APP_PID/stat" 2>/dev/null)" = Z ]; }
for close_by in key click; do
    (cd "$WORK/somewhere else" && exec env SDL_AUDIODRIVER=dummy "$INSTALLED/bin/velmora" --window --data "$empty") \
        >"$WORK/app.log" 2>&1 &
    APP_PID=$!
    wait_until 20 grep -q 'Cursor.bmp' "$WORK/app.log" || fail "no message about the missing data"
    grep -qF "«Cursor.bmp» в папке «$empty/graph/»" "$WORK/app.log" || fail "the message does not name the file and the folder"
    sleep 1
    shot "error_$close_by"
    # The message in the window: light text on the error screen's dark ground.
    [ "$(differs "error_$close_by" reference 0 0 800 600)" -gt 100000 ] || fail "the window does not show the error"
    [ "$(convert "$WORK/error_$close_by.png" -crop 700x200+50+200 -threshold 80% -format '%[fx:mean]' info:)" != 0 ] \
        || fail "the error screen shows no text"
    app_running || fail "the program did not wait for the reader to close the error"
    if [ "$close_by" = key ]; then
        xdotool key space
    else
        xdotool mousemove 400 300 click 1
    fi
    status=0
    wait_until 5 app_ended || fail "the error screen did not close on a $close_by"
    wait "$APP_PID" || status=$?
    [ "$status" = 1 ] || fail "the error screen closed by a $close_by ended with status $status, not 1"
done

# ---- The Debian packages -----------------------------------------------------------
echo "packaging after $SECONDS s"
(cd "$BUILD_DIR" && cpack -G DEB -B "$STAGE/package") >"$WORK/cpack.log" 2>&1 \
    || { cat "$WORK/cpack.log" >&2; fail "cpack failed"; }
program="$STAGE/package/velmora_${version}_amd64.deb"
data="$STAGE/package/velmora-data_${version}_all.deb"
[ -f "$program" ] && [ -f "$data" ] || fail "not both packages: $(ls "$STAGE/package")"
dpkg-deb --contents "$program" >"$WORK/program.txt"
dpkg-deb --contents "$data" >"$WORK/data.txt"
for file in ./usr/bin/velmora ./usr/share/applications/$app_id.desktop ./usr/share/metainfo/$app_id.metainfo.xml \
    ./usr/share/icons/hicolor/16x16/apps/velmora.png ./usr/share/icons/hicolor/scalable/apps/velmora.svg \
    ./usr/share/man/man1/velmora.1.gz ./usr/share/man/ru/man1/velmora.1.gz ./usr/share/doc/velmora/copyright \
    ./usr/share/doc/velmora/changelog.gz ./usr/$libdir/velmora/velmora-media.so ./usr/$libdir/velmora/velmora-print.so \
    ./usr/$libdir/velmora/velmora-search.so; do
    grep -q " $file\$" "$WORK/program.txt" || fail "velmora lacks $file"
done
for file in ./usr/share/velmora/graph/Cursor.bmp ./usr/share/velmora/text/Search.hl ./usr/share/velmora/sound/click.wav \
    ./usr/share/velmora/video/1.rmf ./usr/share/doc/velmora-data/copyright ./usr/share/doc/velmora-data/changelog.gz \
    ./usr/share/lintian/overrides/velmora-data; do
    grep -q " $file\$" "$WORK/data.txt" || fail "velmora-data lacks $file"
done
! grep -q ' ./usr/share/velmora/' "$WORK/program.txt" || fail "the content pack is in velmora too"
! grep -qE ' ./usr/(bin|lib)/' "$WORK/data.txt" || fail "velmora-data holds a program file"
! grep -qv ' root/root ' "$WORK/program.txt" "$WORK/data.txt" || fail "a package holds files not owned by root"
# Stripped as Debian strips: no symbols, no compiler notes.
dpkg-deb --extract "$program" "$STAGE/unpacked"
for binary in "$STAGE/unpacked/usr/bin/velmora" "$STAGE/unpacked/usr/$libdir"/velmora/*.so; do
    ! objdump -h "$binary" | grep -qE ' \.(comment|note|debug_info|symtab) ' \
        || fail "$binary keeps symbols, a .comment or a .note section"
done
# The packaged modules, stripped, have the digests the program carries.
modules="$STAGE/unpacked/usr/$libdir/velmora"
"$BUILD_DIR/velmora_module_digest" "$WORK/packaged_digests.h" media="$modules/velmora-media.so" \
    print="$modules/velmora-print.so" search="$modules/velmora-search.so" || fail "the packaged modules are not whole"
cmp -s "$WORK/packaged_digests.h" "$BUILD_DIR/src/generated/app/module_digests.h" \
    || fail "the packaged modules' digests are not the program's: $(diff "$WORK/packaged_digests.h" "$BUILD_DIR/src/generated/app/module_digests.h")"
[ "$(dpkg-deb --field "$data" Architecture)" = all ] || fail "velmora-data is not Architecture: all"
# No maintainer scripts: nothing to run at installation, nothing left after removal.
for package in "$program" "$data"; do
    dpkg-deb --ctrl-tarfile "$package" | tar -t >"$WORK/control.txt"
    ! grep -qE 'post|pre' "$WORK/control.txt" || fail "$(basename "$package") has maintainer scripts: $(cat "$WORK/control.txt")"
done
depends=$(dpkg-deb --field "$program" Depends)
echo "velmora depends: $depends"
grep -qF "velmora-data (= $version)" <<<"$depends" || fail "velmora does not depend on velmora-data (= $version)"
for wanted in libc6 libsdl2-2.0-0 libavcodec libavformat libcairo2 libcups2 libfreetype6 libfontconfig1 libxapian30 \
    fonts-dejavu-core fonts-terminus-otb; do
    grep -q "$wanted" <<<"$depends" || fail "the package does not depend on $wanted"
done
# Every dependency is a shared library, a font or the content pack, all read at
# run time: nothing for building, testing or generating content.
while read -r name; do
    [ -z "$name" ] && continue
    case "$name" in
        *-dev | *-dbg | espeak* | cmake | g++* | gcc* | xvfb | xdotool | imagemagick | cups | cups-pdf* | poppler*)
            fail "the package depends on $name, which the program does not need to run" ;;
        lib* | fonts-* | velmora-data) ;;
        *) fail "the package depends on $name, which is neither a library, a font nor the content pack" ;;
    esac
done < <(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*//; s/ //g')
[ -z "$(dpkg-deb --field "$data" Depends)" ] || fail "velmora-data depends on something"
# As Debian's archive checks packages: no lintian error or warning.
echo "lintian after $SECONDS s"
bash "$(dirname "$0")/../../scripts/check-packages.sh" "$program" "$data" >"$WORK/lintian.log" 2>&1 \
    || { cat "$WORK/lintian.log" >&2; fail "lintian finds errors or warnings in the packages"; }

echo "installed_program: passed in $SECONDS s"
