#!/usr/bin/env python3
"""Planted faults: do the test suites see a fault that a refactoring or an
optimisation could bring in?

Each row of FAULTS below is a one-line change to the program: a file, its exact
old text (with enough lines around it to be found once) and the new text. For
each, a scratch copy of the working tree gets the change, is built (only the
targets the suites need, incrementally, through ccache) and tested: the unit
suites first, then, when they pass, the end-to-end scripts one after the other,
until one fails. The table at the end says which suite caught each fault; a
fault that none catches, or a change that no longer applies because the code
moved, makes the run fail.

    scripts/planted-faults.py [--only ID[,ID...]] [--list]

The scratch copy and its build live in build-planted/ beside the build (its
build folder lies at the same depth below it as build/ below the tree, so that
ccache finds what the main build compiled). The end-to-end scripts run on the
content pack of the main build (build/data), which `make build` makes.
"""

import argparse
import os
import shutil
import subprocess
import sys
import time
from dataclasses import dataclass, field

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCRATCH = os.path.join(REPO, "build-planted", "tree")
SCRATCH_BUILD = os.path.join(SCRATCH, "build")
MAIN_DATA = os.path.join(REPO, "build", "data")
REPORT = os.path.join(REPO, "build-planted", "report.md")


@dataclass
class Fault:
    id: str
    what: str
    file: str  # relative to the tree
    old: str  # found exactly once in the file
    new: str  # differs from `old` in one line
    e2e_first: list = field(default_factory=list)  # end-to-end scripts most likely to see it


FAULTS = [
    # ---- app/ ---------------------------------------------------------------------------------
    Fault("app-typed-redraw", "a typed index character asks for no redraw",
          "src/app/keyboard.cpp",
          "    // shows them. No other frame of a quiet chapter would.\n    NeedsRedraw = true;\n",
          "    // shows them. No other frame of a quiet chapter would.\n",
          ["index_typing"]),
    Fault("app-confinement", "the cursor is held to the strip's height but not to its width",
          "src/app/frame_loop.cpp",
          "    MouseX = std::clamp(p.x, StripLeft, StripRight);\n",
          "    MouseX = p.x;\n",
          ["pointer_after_views"]),
    Fault("app-damage-copy", "Flip leaves the last damage rectangle off the screen",
          "src/app/frame_loop.cpp",
          "            for (std::size_t i = 0; i < BackDamage.size(); ++i)\n",
          "            for (std::size_t i = 0; i + 1 < BackDamage.size(); ++i)\n",
          ["startup_and_menu"]),
    # ---- navigation/ ------------------------------------------------------------------------
    Fault("nav-hover-redraw", "a menu button that lights asks for no redraw",
          "src/navigation/main_menu.cpp",
          "        if (MenuStates[13 + k] == 0)\n            NeedsRedraw = true;\n        HitButton = k;\n",
          "        if (MenuStates[13 + k] == 0)\n            (void)0;\n        HitButton = k;\n",
          ["startup_and_menu"]),
    Fault("nav-switch-index", "a scene switch leaves the index overlay open",
          "src/navigation/scene_switch.cpp",
          "    }\n    IndexMode = false;\n",
          "    }\n",
          ["reader_and_extras"]),
    Fault("nav-marquee-period", "the status line's step timer runs at half its rate",
          "src/navigation/status_line.cpp",
          "    if (MarqueeTick % 4 != 0)\n",
          "    if (MarqueeTick % 8 != 0)\n",
          []),
    # ---- reader/ --------------------------------------------------------------------------------
    Fault("reader-page-clamp", "a page named past the file's end is not clamped to its last page",
          "src/reader/page_layout.cpp",
          "    CurPage = std::clamp(first_page, 0, std::max(LastPage, 0));\n",
          "    CurPage = first_page;\n",
          []),
    Fault("reader-next-page", "the next-page arrow turns one page past the last",
          "src/reader/chapter_input.cpp",
          "        if (CurPage < LastPage) {\n",
          "        if (CurPage <= LastPage) {\n",
          ["pointer_after_views"]),
    Fault("reader-print-guard", "the held print press is never marked used",
          "src/reader/chapter_input.cpp",
          "            m_print_press_used = true;\n",
          "            m_print_press_used = false;\n",
          ["print_page"]),
    Fault("reader-layout-guard", "the page is laid out only while the cursor is held on a strip",
          "src/reader/chapter_drawing.cpp",
          "    if (!CursorLocked)\n        FillInfo();\n",
          "    if (CursorLocked)\n        FillInfo();\n",
          ["startup_and_menu"]),
    # ---- extras/ ----------------------------------------------------------------------------------
    Fault("extras-index-rows", "typing lets the selection fall below the fifteenth row",
          "src/extras/index_search.cpp",
          "        SearchText.pop_back();\n    if (IndexSel < IndexTop)\n        IndexTop = IndexSel;\n"
          "    if (IndexSel > IndexTop + VisibleRows - 1)\n",
          "        SearchText.pop_back();\n    if (IndexSel < IndexTop)\n        IndexTop = IndexSel;\n"
          "    if (IndexSel > IndexTop + VisibleRows)\n",
          ["index_typing"]),
    Fault("extras-caret-period", "the index caret blinks at half its rate",
          "src/extras/index_search.cpp",
          "    int const phase = SceneTicks % 30;\n",
          "    int const phase = SceneTicks % 60;\n",
          ["index_typing"]),
    Fault("extras-atlas-guard", "the atlas redraws only while the region under the cursor stays",
          "src/extras/atlas.cpp",
          "    if (LastHitButton != HitButton)\n",
          "    if (LastHitButton == HitButton)\n",
          ["reader_and_extras"]),
    Fault("extras-print-busy", "a page is printed while the printer is still busy with one",
          "src/extras/print_page.cpp",
          "    if (printer.printing())\n",
          "    if (false && printer.printing())\n",
          ["print_page"]),
    # ---- platform/ ------------------------------------------------------------------------------
    Fault("platform-cp1251", "the CP1251 byte of Ё reads as Е",
          "src/platform/cp1251.cpp",
          "    0x0401,\n",
          "    0x0415,\n",
          []),
    Fault("platform-damage-merge", "a damage rectangle that overlaps a recorded one is dropped",
          "src/platform/dirty_rects.cpp",
          "            if (m_rects[i].contains(rect))\n",
          "            if (m_rects[i].intersects(rect))\n",
          ["startup_and_menu"]),
    Fault("platform-text-lf", "the page reader keeps the LF after a CR that ends a line",
          "src/platform/text_file.cpp",
          "            if (at < bytes.size() && bytes[at] == '\\n')\n                ++at;\n",
          "            if (false && at < bytes.size() && bytes[at] == '\\n')\n                ++at;\n",
          ["startup_and_menu"]),
    Fault("platform-warp-scale", "the pointer is put on the strip at image coordinates on a scaled screen",
          "src/platform/sdl/sdl_screen.cpp",
          "    Point const at = m_scaler.to_window(point);\n",
          "    Point const at = point;\n",
          ["scaled_screens"]),
]

UNIT_SUITES = {"": "velmora_tests", "src/platform/media/": "velmora_media_tests",
               "src/platform/print/": "velmora_print_tests"}
# The end-to-end scripts that can see a fault of the program; the installed
# program's script tests the installation and the package.
E2E_SKIPPED = {"installed_program"}


def log(message):
    print(message, flush=True)


def run(command, cwd, log_path, env=None, timeout=None):
    """Runs a command with its output to a log; True when it succeeded."""
    with open(log_path, "w") as out:
        try:
            return subprocess.run(command, cwd=cwd, stdout=out, stderr=subprocess.STDOUT,
                                  env=env, timeout=timeout).returncode == 0
        except subprocess.TimeoutExpired:
            out.write(f"\n(stopped after {timeout} s)\n")
            return False


def changed_lines(old, new):
    """How many lines a change touches: the lines of `old` and `new` that differ
    once their common beginning and end are set aside."""
    a, b = old.split("\n"), new.split("\n")
    while a and b and a[0] == b[0]:
        a, b = a[1:], b[1:]
    while a and b and a[-1] == b[-1]:
        a, b = a[:-1], b[:-1]
    return max(len(a), len(b))


def check_table(faults):
    """Every change applies to today's code exactly once and is one line; else says which do not."""
    problems = []
    for fault in faults:
        path = os.path.join(REPO, fault.file)
        if not os.path.isfile(path):
            problems.append(f"{fault.id}: {fault.file} does not exist (moved?)")
            continue
        with open(path, encoding="utf-8") as f:
            count = f.read().count(fault.old)
        if count != 1:
            problems.append(f"{fault.id}: the old text is found {count} times in {fault.file}, not once")
        if changed_lines(fault.old, fault.new) != 1:
            problems.append(f"{fault.id}: the change is not a one-line change")
    ids = [fault.id for fault in faults]
    problems += [f"{i}: the id is used twice" for i in set(ids) if ids.count(i) > 1]
    return problems


def sync_scratch():
    """Brings the scratch tree to the working tree's tracked files, copying only
    what differs, so that the scratch build stays incremental."""
    files = subprocess.run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                           cwd=REPO, check=True, capture_output=True).stdout.decode().split("\0")
    wanted = {f for f in files if f and os.path.isfile(os.path.join(REPO, f))}
    for name in sorted(wanted):
        source, target = os.path.join(REPO, name), os.path.join(SCRATCH, name)
        if os.path.isfile(target):
            with open(source, "rb") as a, open(target, "rb") as b:
                if a.read() == b.read():
                    continue
        os.makedirs(os.path.dirname(target), exist_ok=True)
        # A fresh time stamp: the build must see the file as newer than what it
        # compiled from a planted fault, whatever the working tree's file says.
        shutil.copyfile(source, target)
        shutil.copymode(source, target)
    # Files gone from the working tree leave the scratch too (the build folder stays).
    for top in ("src", "tests", "tools", "bench", "fuzz", "content", "packaging", "scripts"):
        for root, _, names in os.walk(os.path.join(SCRATCH, top)):
            for name in names:
                relative = os.path.relpath(os.path.join(root, name), SCRATCH)
                if relative not in wanted:
                    os.remove(os.path.join(root, name))


def unit_suites(fault):
    suites = [UNIT_SUITES[""]]
    if fault is not None:
        suites += [suite for prefix, suite in UNIT_SUITES.items() if prefix and fault.file.startswith(prefix)]
    return suites


def build(targets, log_path):
    return run(["cmake", "--build", SCRATCH_BUILD, "-j2", "--target", *targets], SCRATCH, log_path)


def e2e_scripts(fault):
    folder = os.path.join(SCRATCH, "tests", "e2e")
    names = sorted(n[:-3] for n in os.listdir(folder) if n.endswith(".sh") and n != "lib.sh")
    names = [n for n in names if n not in E2E_SKIPPED]
    first = [n for n in fault.e2e_first if n in names]
    return first + [n for n in names if n not in first]


def try_fault(fault, logs):
    """Plants the fault, builds, runs the suites in turn; what caught it, or None."""
    path = os.path.join(SCRATCH, fault.file)
    with open(path, encoding="utf-8") as f:
        pristine = f.read()
    try:
        with open(path, "w", encoding="utf-8") as f:
            f.write(pristine.replace(fault.old, fault.new, 1))
        suites = unit_suites(fault)
        if not build(["velmora", "velmora_text_probe", *suites], os.path.join(logs, f"{fault.id}.build.log")):
            return "does not build", False
        for suite in suites:
            log_path = os.path.join(logs, f"{fault.id}.{suite}.log")
            if not run([os.path.join(SCRATCH_BUILD, suite), "--gtest_brief=1"], SCRATCH_BUILD, log_path,
                       timeout=900):
                return f"{suite} ({failed_tests(log_path)})", True
        env = dict(os.environ, BUILD_DIR=SCRATCH_BUILD, DATA_DIR=MAIN_DATA)
        for script in e2e_scripts(fault):
            log_path = os.path.join(logs, f"{fault.id}.e2e_{script}.log")
            log(f"    end-to-end {script} ...")
            if not run(["bash", os.path.join(SCRATCH, "tests", "e2e", f"{script}.sh")], SCRATCH, log_path,
                       env=env, timeout=600):
                return f"e2e_{script} ({first_failure(log_path)})", True
        return None, True
    finally:
        with open(path, "w", encoding="utf-8") as f:
            f.write(pristine)


def failed_tests(log_path):
    with open(log_path, errors="replace") as f:
        failed = sorted({line.split("]", 1)[1].split()[0] for line in f if line.startswith("[  FAILED  ]")
                         and "." in line})
    return ", ".join(failed[:3]) + (f" and {len(failed) - 3} more" if len(failed) > 3 else "") or "it failed"


def first_failure(log_path):
    with open(log_path, errors="replace") as f:
        for line in f:
            if line.startswith("FAIL: "):
                return line[6:].strip()
    return "it failed"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--only", help="the ids of the faults to try, comma-separated")
    parser.add_argument("--list", action="store_true", help="list the faults and check that each applies")
    args = parser.parse_args()
    faults = FAULTS
    if args.only:
        wanted = args.only.split(",")
        unknown = [i for i in wanted if i not in {f.id for f in FAULTS}]
        if unknown:
            sys.exit(f"planted-faults: no fault {', '.join(unknown)}")
        faults = [f for f in FAULTS if f.id in wanted]

    problems = check_table(faults)
    if problems:
        log("planted-faults: the table no longer fits the code:")
        for problem in problems:
            log(f"  {problem}")
        sys.exit(2)
    if args.list:
        for fault in faults:
            log(f"{fault.id:24} {fault.file:36} {fault.what}")
        return
    if not os.path.isfile(os.path.join(MAIN_DATA, "text", "Search.hl")):
        sys.exit(f"planted-faults: no content pack in {MAIN_DATA}; run `make build` first")

    os.environ.setdefault("CCACHE_BASEDIR", os.path.dirname(REPO))
    os.environ.setdefault("CCACHE_NOHASHDIR", "true")
    logs = os.path.join(REPO, "build-planted", "logs")
    os.makedirs(logs, exist_ok=True)
    os.makedirs(SCRATCH, exist_ok=True)
    sync_scratch()
    if not run(["cmake", "-S", SCRATCH, "-B", SCRATCH_BUILD, "-DCMAKE_BUILD_TYPE=RelWithDebInfo"], SCRATCH,
               os.path.join(logs, "configure.log")):
        sys.exit(f"planted-faults: the scratch tree does not configure; see {logs}/configure.log")

    # The unchanged tree must build and pass its unit suites, or no result means anything.
    log("planted-faults: the unchanged tree ...")
    suites = sorted({s for f in faults for s in unit_suites(f)})
    if not build(["velmora", "velmora_text_probe", *suites], os.path.join(logs, "unchanged.build.log")):
        sys.exit(f"planted-faults: the unchanged tree does not build; see {logs}/unchanged.build.log")
    for suite in suites:
        if not run([os.path.join(SCRATCH_BUILD, suite), "--gtest_brief=1"], SCRATCH_BUILD,
                   os.path.join(logs, f"unchanged.{suite}.log"), timeout=900):
            sys.exit(f"planted-faults: {suite} fails on the unchanged tree; see {logs}/unchanged.{suite}.log")

    rows = []
    failed = False
    for number, fault in enumerate(faults, 1):
        started = time.monotonic()
        log(f"[{number}/{len(faults)}] {fault.id}: {fault.what}")
        caught_by, built = try_fault(fault, logs)
        seconds = time.monotonic() - started
        if not built or caught_by is None:
            failed = True
        verdict = caught_by if caught_by else "NOT CAUGHT"
        log(f"    {verdict} ({seconds:.0f} s)")
        rows.append((fault, verdict if built else "DOES NOT BUILD"))
    # Leave the scratch build as the tree is, for the next run.
    build(["velmora", "velmora_text_probe", *suites], os.path.join(logs, "restored.build.log"))

    table = ["| Fault | File | Planted | Caught by |", "|---|---|---|---|"]
    for fault, verdict in rows:
        table.append(f"| {fault.id} | {fault.file} | {fault.what} | {verdict} |")
    caught = sum(1 for _, verdict in rows if verdict not in ("NOT CAUGHT", "DOES NOT BUILD"))
    table.append("")
    table.append(f"{caught} of {len(rows)} planted faults caught.")
    with open(REPORT, "w") as f:
        f.write("\n".join(table) + "\n")
    log("")
    log("\n".join(table))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
