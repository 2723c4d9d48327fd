#!/usr/bin/env python3
"""What the screen must show, worked out from the content pack the program reads.

The end-to-end scripts ask this helper where a page's lines, its page number, a
link, the index's search line and rows lie on the 800x600 screen, and with
which text, so that their expectations follow the generated content instead of
copying today's texts. Texts go out in UTF-8; widths come from the program's
own screen face through velmora_text_probe.

  screen_facts.py pages FILE                 how many pages the page file has
  screen_facts.py page FILE PAGE             probe expectations: the page number
                                             and every line of page PAGE (0-based)
  screen_facts.py link FILE KIND [SKIP]      the first (or SKIP+1st) link of KIND
                                             (B picture, V clip): "PAGE X Y TARGET",
                                             X, Y the middle of its caption
  screen_facts.py index-word                 a keyword to type two letters of:
                                             "KEYSYM1 KEYSYM2 LETTERS"
  screen_facts.py index-state TEXT           the index after TEXT was typed:
                                             "SELECTED TOP SHOWN_TEXT"
  screen_facts.py index SHOWN SELECTED TOP   probe expectations: the search line
                                             and the fifteen rows
  screen_facts.py caret SHOWN                the caret's x for that search line
  screen_facts.py entry SELECTED             the page an entry opens: "FILE PAGE"
  screen_facts.py lines FILE PAGE            the lines of page PAGE as text, each
                                             link markup replaced by its caption
  screen_facts.py atlas REGION               probe expectations: the description
                                             of atlas region REGION under the drawing
"""

import os
import subprocess
import sys

DATA = os.environ.get("DATA_DIR") or os.path.join(os.environ["BUILD_DIR"], "data")
PROBE = os.path.join(os.environ["BUILD_DIR"], "velmora_text_probe")

LINES_PER_PAGE = 25
PAGE_FILE_LINES = 300  # lines of a page file the reader keeps
INDEX_ENTRIES = 500
# The page surface lies at 217, 133; its text starts at 15, 25 of it, 15 pixels a
# line; the page number ends at x 536 of it, at y 7.
TEXT_X, TEXT_Y, LINE_PITCH = 217 + 15, 133 + 25, 15
HEADER_RIGHT, HEADER_Y = 217 + 536, 133 + 7
PAGE_PAPER, TEXT_INK, LINK_INK = "f3e591", "000000", "0000ff"
# The index overlay: the search line at 25, 136, fifteen rows from 167, 19 apart.
INDEX_X, SEARCH_Y, ROWS_Y, ROW_PITCH, INDEX_ROWS = 25, 136, 167, 19, 15
INDEX_PAPER, INDEX_INK, SELECTED_INK = "eccf8a", "0000ff", "ff0000"
# An atlas region's description: five lines in white, laid over the picture,
# centred on x 450 from y 505, 15 pixels apart.
ATLAS_LINES, ATLAS_CENTRE, ATLAS_Y, ATLAS_INK = 5, 450, 505, "ffffff"


def read_lines(path, limit=None):
    """The lines of a CP1251 text file as the program reads them: a line ends
    at CR, an LF right after the CR is skipped, a byte 26 ends the file."""
    with open(path, "rb") as f:
        data = f.read()
    end = data.find(b"\x1a")
    if end >= 0:
        data = data[:end]
    lines = []
    pos = 0
    while pos < len(data) and (limit is None or len(lines) < limit):
        cr = data.find(b"\r", pos)
        if cr < 0:
            lines.append(data[pos:])
            break
        lines.append(data[pos:cr])
        pos = cr + 1
        if pos < len(data) and data[pos:pos + 1] == b"\n":
            pos += 1
    return [line.decode("cp1251") for line in lines]


def width(text):
    if not text:
        return 0
    return int(subprocess.run([PROBE, "width", text], check=True, capture_output=True, text=True).stdout)


def page_lines(name):
    return read_lines(os.path.join(DATA, "text", name), PAGE_FILE_LINES)


def page_count(lines):
    return max(len(lines) - 1, 0) // LINES_PER_PAGE + 1


def scan(line):
    """A page line's shown text (each complete link markup, "_" letter "_"
    target "_" caption "_", replaced by its caption) and its links: (kind
    letter, target, caption, shown text before the caption)."""
    found = []
    shown = ""
    pos = 0
    while True:
        open_ = line.find("_", pos)
        if open_ < 0 or open_ + 3 > len(line):
            break
        target_end = line.find("_", open_ + 4)
        caption_end = line.find("_", target_end + 2) if target_end >= 0 else -1
        if caption_end < 0:
            break
        shown += line[pos:open_]
        caption = line[target_end + 1:caption_end]
        found.append((line[open_ + 1], line[open_ + 3:target_end], caption, shown))
        shown += caption
        pos = caption_end + 1
    return shown + line[pos:], found


def page_expectations(name, page):
    lines = page_lines(name)
    pages = page_count(lines)
    header = f"Страница {page + 1} из {pages}"
    out = [f"{HEADER_RIGHT - width(header)} {HEADER_Y} {TEXT_INK} {PAGE_PAPER} {header}"]
    for row, line in enumerate(lines[page * LINES_PER_PAGE:(page + 1) * LINES_PER_PAGE]):
        if line:
            out.append(f"{TEXT_X} {TEXT_Y + LINE_PITCH * row} {TEXT_INK}/{LINK_INK} {PAGE_PAPER} {line}")
    return out


def link(name, kind, skip):
    for number, line in enumerate(page_lines(name)):
        for letter, target, caption, before in scan(line)[1]:
            if letter.upper() != kind:
                continue
            if skip > 0:
                skip -= 1
                continue
            left = TEXT_X + width(before)
            right = left + width(caption)
            y = TEXT_Y + LINE_PITCH * (number % LINES_PER_PAGE)
            return f"{number // LINES_PER_PAGE} {(left + right) // 2} {y + 7} {target}"
    sys.exit(f"screen_facts: no link of kind {kind} in {name}")


def index_entries():
    entries = []
    for line in read_lines(os.path.join(DATA, "text", "Search.hl"), INDEX_ENTRIES):
        split = line.find(" s")
        if split < 0:
            entries.append((line, "", ""))
            continue
        rest = line[split + 1:]
        blank = rest.find(" ")
        entries.append((line[:split], rest if blank < 0 else rest[:blank], "" if blank < 0 else rest[blank + 1:]))
    return entries


def fold(text):
    return "".join(c.upper() if "a" <= c <= "z" else c for c in text)


def first_match(entries, text):
    for k, (keyword, _, _) in enumerate(entries):
        if len(keyword) >= len(text) and fold(keyword[:len(text)]) == fold(text):
            return k
    return -1


def index_state(typed):
    """The search line, selection and first row after typing `typed` into a
    freshly opened index, a character at a time ("\b" for Backspace)."""
    entries = index_entries()
    shown, selected, top = "", 0, 0
    for c in typed:
        if c == "\b" and len(shown) <= 1:
            shown, selected = "", 0
            continue
        shown = shown[:-1] if c == "\b" else shown + c
        match = first_match(entries, shown)
        if match >= 0:
            selected = match
        elif c != "\b":
            shown = shown[:-1]
        top = min(top, selected)
        if selected > top + INDEX_ROWS - 1:
            top = selected - (INDEX_ROWS - 1)
    return selected, top, shown


def index_word():
    """Two letters that each move the selection: the first selects an entry
    past the first, the second another one again."""
    entries = index_entries()
    for keyword, _, _ in entries:
        letters = keyword[:2]
        if len(letters) < 2 or not all(c.isalpha() for c in letters):
            continue
        one, two = first_match(entries, letters[0]), first_match(entries, letters)
        if one > 0 and two != one:
            return " ".join(f"U{ord(c):04X}" for c in letters) + " " + letters
    sys.exit("screen_facts: no keyword whose first two letters each move the selection")


def index_expectations(shown, selected, top):
    entries = index_entries()
    out = [f"{INDEX_X} {SEARCH_Y} {INDEX_INK} {INDEX_PAPER} {shown}"] if shown else []
    for row in range(min(INDEX_ROWS, len(entries))):
        k = top + row
        if k >= len(entries):
            break
        ink = SELECTED_INK if k == selected else INDEX_INK
        out.append(f"{INDEX_X} {ROWS_Y + ROW_PITCH * row} {ink} {INDEX_PAPER} {entries[k][0]}")
    return out


def atlas_expectations(region):
    out = []
    lines = read_lines(os.path.join(DATA, "text", f"atlas{region}.inf"), ATLAS_LINES)
    for row, line in enumerate(lines):
        if line:
            # The caption's strokes begin a pixel right of where it is laid.
            out.append(f"{ATLAS_CENTRE - width(line) // 2 + 1} {ATLAS_Y + 15 * row} {ATLAS_INK} - {line}")
    return out


def main(args):
    command = args[0] if args else ""
    if command == "pages" and len(args) == 2:
        print(page_count(page_lines(args[1])))
    elif command == "page" and len(args) == 3:
        print("\n".join(page_expectations(args[1], int(args[2]))))
    elif command == "link" and len(args) in (3, 4):
        print(link(args[1], args[2].upper(), int(args[3]) if len(args) == 4 else 0))
    elif command == "index-word" and len(args) == 1:
        print(index_word())
    elif command == "index-state" and len(args) == 2:
        selected, top, shown = index_state(args[1].replace("\\b", "\b"))
        print(selected, top, shown)
    elif command == "index" and len(args) in (3, 4):
        shown = args[1] if len(args) == 4 else ""
        selected, top = (int(a) for a in args[-2:])
        print("\n".join(index_expectations(shown, selected, top)))
    elif command == "caret" and len(args) in (1, 2):
        print(INDEX_X + width(args[1] if len(args) == 2 else ""))
    elif command == "entry" and len(args) == 2:
        _, target, line = index_entries()[int(args[1])]
        # A line past the end opens the file's last page.
        print(target, min(int(line) // LINES_PER_PAGE, page_count(page_lines(target)) - 1))
    elif command == "lines" and len(args) == 3:
        page = int(args[2])
        for line in page_lines(args[1])[page * LINES_PER_PAGE:(page + 1) * LINES_PER_PAGE]:
            print(scan(line)[0])
    elif command == "atlas" and len(args) == 2:
        print("\n".join(atlas_expectations(int(args[1]))))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
