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
  screen_facts.py page FILE PAGE WORD        the same with WORD marked where the
                                             page shows it
  screen_facts.py search-word KIND           a word for the full-text search that
                                             finds the page files holding it and no
                                             others, however they rank: KIND one-page
                                             "WORD FILE PAGE" (on one page of a page
                                             file outside chapter 15, a page past the
                                             first of a sub-topic deep in its list
                                             where the pack has one),
                                             two-pages "WORD FILE PAGE1 PAGE2",
                                             under-link "WORD FILE PAGE X Y TARGET"
                                             (its one page has a picture link at X, Y,
                                             inside the first result's row), many
                                             "WORD" (in at least five page files)
  screen_facts.py keysyms TEXT               the keysym of each character of TEXT
  screen_facts.py hit-titles WORD ROW INK    for each page file holding WORD:
                                             "FILE PAGE" (the page of its first line
                                             with WORD), a tab and probe expectations:
                                             its result's title on result row ROW
                                             (0 the first), in INK
  screen_facts.py query TEXT                 probe expectations: the search line
                                             holding TEXT chosen whole
  screen_facts.py find-hint                  probe expectations: the search's line
                                             of keys under the search line
  screen_facts.py topic-row FILE             where the page file's sub-topic row
                                             stands in the list that shows it: "TOP"
"""

import os
import re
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
# The full-text search over the page area: the search line's text at 15, 12 of
# it, result rows from 15, 90, 35 pixels apart, their text up to 15 pixels from
# its right edge. Found words lie on the marker's paper.
FIND_X, FIND_QUERY_Y, FIND_ROWS_Y, FIND_ROW_PITCH, FIND_RIGHT = 217 + 15, 133 + 12, 133 + 90, 35, 773 - 15
FIND_HINT_Y, FIND_HINT = 133 + 34, "Стрелки — выбор, Enter — открыть, Tab — где искать, Esc — закрыть"
FIND_INK, CHOSEN_INK, HINT_INK, MARKER_PAPER = "0000ff", "ffffff", "604020", "ffc446"
# The sub-topic list: rows 45 pixels high, 50 apart from y 123, shown down to
# y 471; it scrolls at most 50 pixels a row past the first, less 351.
TOPIC_ROWS_Y, TOPIC_PITCH, TOPIC_ROW_HEIGHT, TOPIC_LIST_BOTTOM, TOPIC_SCROLL_LESS = 123, 50, 45, 471, 351
# A press held on a page counts as a click on every tick left of x 650.
HELD_CLICK_RIGHT = 650
# A word of the search is a run of letters and digits, compared in lower case with "ё" as "е".
WORD = re.compile("[0-9A-Za-z\u0400-\u045f\u0490\u0491]+")
# The chapter and sub-topic captions, from the program's own catalogue.
CATALOGUE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "content",
                         "chapter_catalogue.h")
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


def page_expectations(name, page, marked=None):
    lines = page_lines(name)
    pages = page_count(lines)
    header = f"Страница {page + 1} из {pages}"
    out = [f"{HEADER_RIGHT - width(header)} {HEADER_Y} {TEXT_INK} {PAGE_PAPER} {header}"]
    for row, line in enumerate(lines[page * LINES_PER_PAGE:(page + 1) * LINES_PER_PAGE]):
        if not line:
            continue
        paper = PAGE_PAPER
        marks = [f"{b}-{e}" for b, e, word in words(scan(line)[0]) if word == marked]
        if marks:
            paper += f"/{MARKER_PAPER}@" + ",".join(marks)
        out.append(f"{TEXT_X} {TEXT_Y + LINE_PITCH * row} {TEXT_INK}/{LINK_INK} {paper} {line}")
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


def fold_word(word):
    return word.lower().replace("ё", "е")


def words(text):
    """The words of a text as the search reads them: (begin, end, folded word)."""
    return [(m.start(), m.end(), fold_word(m.group(0))) for m in WORD.finditer(text)]


def catalogue():
    """Each chapter's status title and sub-topic captions: {chapter: (title, [captions])}."""
    with open(CATALOGUE, encoding="utf-8") as f:
        source = f.read()
    rows = re.findall(r'\{ "([^"]*)", \d+,\s*\{([^}]*)\} \}', source)
    return {chapter: (title, re.findall(r'"([^"]*)"', captions))
            for chapter, (title, captions) in enumerate(rows) if chapter > 0}


def place(name):
    """The chapter and sub-topic of page file sCbK.txt."""
    chapter, topic = re.fullmatch(r"s(\d+)b(\d+)\.txt", name).groups()
    return int(chapter), int(topic)


def pack_words():
    """Where each word of the pack's pages is: {word: [(file, line)]}, lines as
    the reader keeps them."""
    found = {}
    for chapter, (_, captions) in catalogue().items():
        for topic in range(len(captions)):
            name = f"s{chapter}b{topic}.txt"
            if not os.path.exists(os.path.join(DATA, "text", name)):
                continue
            for number, line in enumerate(page_lines(name)):
                for _, _, word in words(scan(line)[0]):
                    found.setdefault(word, []).append((name, number))
    return found


def search_words():
    """The words a search finds only where they are: eight letters or more,
    so that every form sharing their stem begins with their first four
    letters, and no other word of the pages, no caption and no keyword of the
    index begins with those four letters. Each with where it is:
    {word: [(file, line)]}."""
    found = pack_words()
    titles = set()
    for title, captions in catalogue().values():
        for text in [title] + captions:
            titles.update(word for _, _, word in words(text))
    for keyword, _, _ in index_entries():
        titles.update(word for _, _, word in words(keyword))
    beginnings = {}
    for word in list(found) + list(titles):
        beginnings.setdefault(word[:4], set()).add(word)
    return {word: where for word, where in sorted(found.items())
            if len(word) >= 8 and word not in titles and beginnings[word[:4]] == {word}}


def pages_of(where):
    return sorted({(name, number // LINES_PER_PAGE) for name, number in where})


def search_word(kind):
    candidates = search_words()
    if kind == "one-page":
        # Best a page past the first, of the sub-topic deepest in its list (shown only scrolled).
        chosen = [(pages[0][1] == 0, -place(pages[0][0])[1], word, pages[0])
                  for word, where in candidates.items() for pages in [pages_of(where)]
                  if len(pages) == 1 and place(pages[0][0])[0] != 15]
        if chosen:
            _, _, word, (name, page) = min(chosen)
            return f"{word} {name} {page}"
    elif kind == "two-pages":
        chosen = [(pages[1][1] - pages[0][1], word, pages) for word, where in candidates.items()
                  for pages in [pages_of(where)] if len(pages) >= 2 and len({name for name, _ in pages}) == 1]
        if chosen:
            _, word, pages = min(chosen)
            return f"{word} {pages[0][0]} {pages[0][1]} {pages[1][1]}"
    elif kind == "under-link":
        # The first result's row (from 2 pixels above its title), where a
        # click opens it: the link nearest its middle, where a held press
        # counts on the page.
        row_top, row_bottom = FIND_ROWS_Y - 2, FIND_ROWS_Y - 2 + FIND_ROW_PITCH
        chosen = []
        for word, where in candidates.items():
            pages = pages_of(where)
            if len(pages) != 1:
                continue
            name, page = pages[0]
            for row, line in enumerate(page_lines(name)[page * LINES_PER_PAGE:(page + 1) * LINES_PER_PAGE]):
                y = TEXT_Y + LINE_PITCH * row + 7
                for letter, target, caption, before in scan(line)[1]:
                    if letter.upper() == "B" and row_top <= y < row_bottom:
                        chosen.append((abs(2 * y - row_top - row_bottom), word, name, page, before, caption, y, target))
        for _, word, name, page, before, caption, y, target in sorted(chosen):
            x = TEXT_X + width(before) + width(caption) // 2
            if x < HELD_CLICK_RIGHT:
                return f"{word} {name} {page} {x} {y} {target}"
    elif kind == "many":
        for word, where in candidates.items():
            if len({name for name, _ in where}) >= 5:
                return word
    sys.exit(f"screen_facts: no search word of kind {kind}")


def hits(word):
    """Each page file holding the word, with the page of its first line that does."""
    first = {}
    for name, number in pack_words().get(fold_word(word), []):
        first.setdefault(name, number)
    return [f"{name} {number // LINES_PER_PAGE}" for name, number in sorted(first.items())]


def fitted(text, room):
    """The longest beginning of `text` that fits in `room` pixels."""
    if width(text) <= room:
        return text
    low, high = 0, len(text)
    while low + 1 < high:
        middle = (low + high) // 2
        low, high = (middle, high) if width(text[:middle]) <= room else (low, middle)
    return text[:low]


def hit_title(name, page, row, ink):
    chapter, topic = place(name)
    title, captions = catalogue()[chapter]
    text = f"{title.strip(' ')} — {captions[topic]}, стр. {page + 1}"
    return f"{FIND_X} {FIND_ROWS_Y + FIND_ROW_PITCH * row} {ink} {PAGE_PAPER} {fitted(text, FIND_RIGHT - FIND_X)}"


def topic_row(name):
    """The top of the sub-topic's row in the list scrolled as little as shows it whole."""
    chapter, topic = place(name)
    last_row = len(catalogue()[chapter][1]) - 1
    showing = topic * TOPIC_PITCH + TOPIC_ROWS_Y + TOPIC_ROW_HEIGHT - TOPIC_LIST_BOTTOM
    scroll = max(0, min(showing, last_row * TOPIC_PITCH - TOPIC_SCROLL_LESS))
    return TOPIC_ROWS_Y + TOPIC_PITCH * topic - scroll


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
    elif command == "page" and len(args) in (3, 4):
        print("\n".join(page_expectations(args[1], int(args[2]), fold_word(args[3]) if len(args) == 4 else None)))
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
    elif command == "search-word" and len(args) == 2:
        print(search_word(args[1]))
    elif command == "keysyms" and len(args) == 2:
        print(" ".join(f"U{ord(c):04X}" for c in args[1]))
    elif command == "hit-titles" and len(args) == 4:
        for hit in hits(args[1]):
            name, page = hit.split()
            print(f"{hit}\t{hit_title(name, int(page), int(args[2]), args[3])}")
    elif command == "query" and len(args) == 2:
        print(f"{FIND_X} {FIND_QUERY_Y} {CHOSEN_INK} {FIND_INK} {args[1]}")
    elif command == "find-hint" and len(args) == 1:
        print(f"{FIND_X} {FIND_HINT_Y} {HINT_INK} {PAGE_PAPER} {fitted(FIND_HINT, FIND_RIGHT - FIND_X)}")
    elif command == "topic-row" and len(args) == 2:
        print(topic_row(args[1]))
    elif command == "atlas" and len(args) == 2:
        print("\n".join(atlas_expectations(int(args[1]))))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
