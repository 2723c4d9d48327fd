#!/usr/bin/env bash
# The keyword index of a chapter, typed into as a reader does: two letters and
# a Backspace. After every key, with the pointer at rest, the screen shows at
# once what the key did: the search line holds the text typed so far, the entry
# it found is the one red row among the keywords, and one caret stands right
# after the text. Enter then opens that entry's page, and the overlay is gone.
# The letters are the first two of a keyword of the content pack's index.
source "$(dirname "$0")/lib.sh"
DATA=${DATA_DIR:-$BUILD_DIR/data}

read -r keysym1 keysym2 letters < <(facts index-word) || fail "no keyword to type in the index"
start_display
# Spare key codes carry the two Cyrillic letters.
xmodmap -e "keycode 250 = $keysym1" -e "keycode 251 = $keysym2" || fail "the letters could not be put on keys"
start_app "$DATA"
wait_for_menu || fail "the main menu did not come up"

# Chapter 15, from the main menu's emergency-help button.
click 655 471 0.5
move 400 30 0.2
wait_until 5 shows_page chapter s15b0.txt 0 || fail "the emergency-help button did not open chapter 15 on its first page"

# index_shows NAME TYPED: a screenshot NAME shows the index as it must be after
# TYPED ("\b" a Backspace) was typed into it: search line, rows, the red row, and
# no caret but the one right after the text (which blinks: it may be off).
index_shows() {
    local selected top shown caret columns
    read -r selected top shown < <(facts index-state "$2")
    shot "$1"
    facts index "$shown" "$selected" "$top" | texts_shown "$1" 0 0 217 600 || return 1
    caret=$(facts caret "$shown")
    columns=$(caret_columns "$1")
    [ -z "$columns" ] || [ "$columns" = "$caret" ] \
        || { echo "caret columns at x «$columns», not at $caret alone" >"$WORK/mismatch.txt"; return 1; }
}

# caret_shown TYPED: the caret, looked at until it blinks on, stands right after
# the text that TYPED leaves on the search line, and nowhere else.
caret_shown() {
    local shown caret columns
    read -r _ _ shown < <(facts index-state "$1")
    caret=$(facts caret "$shown")
    caret_on() {
        columns=$(caret_columns -)
        [ "$columns" = "$caret" ] || { echo "caret columns at x «$columns», not at $caret alone" >"$WORK/mismatch.txt"; return 1; }
    }
    wait_until 10 caret_on
}

# The index button: an empty search line, entry 0 selected, the list from entry 0.
click 113 568 0.2
move 400 30 0.1
wait_until 10 index_shows opened "" || fail "the index did not open with an empty search line and entry 0 selected"

# Each key is pressed with the pointer at rest: nothing but the key asks for a frame.
typed=""
for step in "$keysym1:${letters:0:1}" "$keysym2:${letters:1:1}" "BackSpace:\\b"; do
    key=${step%%:*}
    typed+=${step#*:}
    xdotool key "$key"
    read -r selected top shown < <(facts index-state "$typed")
    wait_until 10 index_shows "typed_${#typed}" "$typed" \
        || fail "after the key $key the index does not show «$shown» with entry $selected selected, rows from $top"
    caret_shown "$typed" || fail "after the key $key the caret does not stand right after «$shown» alone"
    echo "after $key: «$shown», entry $selected selected, rows from $top"
done

# Enter opens the selected entry's page, in its chapter, and closes the overlay:
# the sub-topic list is back with the entry's sub-topic selected.
read -r selected top shown < <(facts index-state "$typed")
read -r file page < <(facts entry "$selected")
key Return 0.2
move 400 30 0.1
wait_until 5 shows_page entry "$file" "$page" || fail "Enter did not open page $((page + 1)) of $file"
topic=${file#*b}
topic=${topic%%.*}
if [ "$topic" -le 6 ]; then
    topic_row_look entry "$topic" 8 || fail "the entry's sub-topic $topic is not selected"
fi
[ -z "$(caret_columns entry)" ] || fail "the index's caret is still drawn after Enter"
app_running || fail "the program ended"
echo "index_typing: passed"
