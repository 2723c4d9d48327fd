"""Monkey soak: the program under Xvfb on a content pack, fed random input.

Run through scripts/soak.sh (see there for the options). Random pointer moves,
clicks, double clicks, drags, held buttons and keys from the program's whole
key table go to the program for the given time; the exit screen's Yes is never
pressed, nor the print button unless a private print server runs. Every 30 s
a sample is taken: the process alive, its resident memory, its open file
descriptors. Meanwhile the screen is watched: after each burst of input the
pointer is moved and the program's own cursor must show it within 5 s.

Fails on a crash (the process gone, or a sanitizer report), a hang (no frame
for 5 s), resident memory more than 10 % above the most of the first five
minutes, or descriptors above the most of the first five minutes (the first
half of shorter runs) by more than a few. Ends with one line of figures.
"""

import argparse
import hashlib
import os
import random
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

SAMPLE_SECONDS = 30
HANG_SECONDS = 5
SETTLE_SECONDS = 300  # memory and descriptors are judged against the most of this first part
MEMORY_GROWTH = 0.10
FD_SLACK = 3

# Never pressed, released or held over: the exit screen's Yes (with a margin).
YES_AREA = (294, 333, 376, 381)
# The print button of the chapter screens, unless a private print server runs.
PRINT_AREA = (52, 547, 97, 589)

# The key table (and one key outside it), as X key names.
TABLE_KEYS = ["BackSpace", "Return", "Escape", "Prior", "Next", "Left", "Up", "Right", "Down"]
OTHER_KEYS = ["Home", "space"]
LETTERS = list("abcdefghijklmnopqrstuvwxyz0123456789")

# Two pointer places used to see that frames are still drawn: both inside the
# control strip, where the views keep the pointer, so the cursor moves in every scene.
PROBES = [(420, 500), (580, 500)]


def xwd_pixels(dump):
    """The pixel rows of an xwd dump, without what may differ between dumps of
    the same screen: the header's window name and the colour map (whose
    entries' padding bytes are left as they happen to be), and in each pixel
    the bits that no colour mask covers. A dump that cannot be read is taken
    whole."""
    if len(dump) < 100:
        return dump
    fields = struct.unpack(">25I", dump[:100])
    header_size, byte_order, bits_per_pixel = fields[0], fields[7], fields[11]
    bytes_per_line, height, ncolors = fields[12], fields[5], fields[19]
    masks = fields[14] | fields[15] | fields[16]
    start = header_size + 12 * ncolors
    rows = dump[start:start + bytes_per_line * height]
    if len(rows) != bytes_per_line * height:
        return dump
    if bits_per_pixel == 32 and masks:
        # Clear the bytes of each pixel that no mask covers (the X of XRGB).
        pixels = bytearray(rows)
        for byte in range(4):
            shift = 8 * (byte if byte_order == 0 else 3 - byte)
            if not (masks >> shift) & 0xFF:
                pixels[byte::4] = bytes(len(pixels[byte::4]))
        rows = bytes(pixels)
    return rows


def inside(area, x, y):
    return area[0] <= x <= area[2] and area[1] <= y <= area[3]


class Soak:
    def __init__(self, args):
        self.args = args
        self.rng = random.Random(args.seed)
        self.work = tempfile.mkdtemp(prefix="velmora-soak.")
        os.chmod(self.work, 0o711)
        self.env = dict(os.environ, DISPLAY=args.display)
        self.xvfb = None
        self.app = None
        self.cups_dir = None
        self.forbidden = [YES_AREA] + ([] if args.print else [PRINT_AREA])
        self.samples = []  # (seconds, rss kB, fds)
        self.actions = 0
        self.probes = 0
        self.failure = None
        self.start = 0.0
        self.last_probe = 0

    # ---- set-up and teardown ---------------------------------------------

    def start_display(self):
        number = self.args.display.lstrip(":")
        if os.path.exists("/tmp/.X11-unix/X" + number) or os.path.exists("/tmp/.X%s-lock" % number):
            sys.exit("soak: display %s is in use" % self.args.display)
        self.xvfb = subprocess.Popen(["Xvfb", self.args.display, "-screen", "0", "800x600x24", "-nolisten", "tcp"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if subprocess.run(["xdpyinfo"], env=self.env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode == 0:
                return
            time.sleep(0.1)
        sys.exit("soak: Xvfb did not start")

    def start_print_server(self):
        self.cups_dir = os.path.join(self.work, "cups")
        os.makedirs(self.cups_dir)
        script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "cups-test-env.sh")
        socket = subprocess.run(["bash", script, "start", self.cups_dir], check=True, capture_output=True,
                                text=True).stdout.strip()
        self.env["CUPS_SERVER"] = socket

    def start_app(self):
        self.log_path = os.path.join(self.work, "app.log")
        env = dict(self.env, SDL_AUDIODRIVER="dummy")
        # A smaller quarantine keeps an address-checked build's memory flat sooner;
        # every report still ends the program. The leak check at exit is left to
        # the test suites: SDL, D-Bus and fontconfig keep data for the whole
        # process that the program does not release when it is told to quit.
        env.setdefault("ASAN_OPTIONS", "quarantine_size_mb=32:halt_on_error=1:detect_leaks=0")
        env.setdefault("UBSAN_OPTIONS", "halt_on_error=1:print_stacktrace=1")
        with open(self.log_path, "wb") as log:
            self.app = subprocess.Popen([os.path.abspath(self.args.binary)], cwd=self.args.data, env=env,
                                        stdout=log, stderr=subprocess.STDOUT)

    def stop(self):
        """Ends the program as the desktop would (SIGTERM is a quit request);
        it must end within 20 s, and with status 0."""
        status = None
        if self.app and self.app.poll() is None:
            self.app.send_signal(signal.SIGTERM)
            try:
                status = self.app.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.app.kill()
                self.app.wait()
                self.fail("the program did not end within 20 s of a quit request")
        if self.cups_dir:
            script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "cups-test-env.sh")
            subprocess.run(["bash", script, "stop", self.cups_dir], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait()
        return status

    # ---- observation ------------------------------------------------------

    def alive(self):
        return self.app.poll() is None

    def rss_kb(self):
        with open("/proc/%d/status" % self.app.pid) as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        return 0

    def fds(self):
        return len(os.listdir("/proc/%d/fd" % self.app.pid))

    def screen(self):
        shot = subprocess.run(["xwd", "-root", "-silent"], env=self.env, capture_output=True)
        return hashlib.sha1(xwd_pixels(shot.stdout)).digest()

    def sample(self):
        now = time.monotonic() - self.start
        if not self.alive():
            self.fail("the program ended (status %s) at %.0f s" % (self.app.returncode, now))
            return
        try:
            self.samples.append((now, self.rss_kb(), self.fds()))
        except OSError:
            self.fail("the program ended at %.0f s" % now)
            return
        _, rss, fds = self.samples[-1]
        print("soak: %5.0f s  alive  rss %7.1f MB  fds %3d  actions %d" % (now, rss / 1024, fds, self.actions),
              flush=True)

    def probe(self):
        """The pointer moved between the two probe places must show on the screen within 5 s."""
        self.probes += 1
        before = self.screen()
        self.xdotool("mousemove", *PROBES[self.probes % 2])
        deadline = time.monotonic() + HANG_SECONDS
        while time.monotonic() < deadline:
            time.sleep(0.25)
            if not self.alive():
                return
            if self.screen() != before:
                return
        if self.alive():
            self.fail("hang: no frame for %d s at %.0f s" % (HANG_SECONDS, time.monotonic() - self.start))

    def wait_for_first_frames(self):
        deadline = time.monotonic() + 120
        black = None
        while time.monotonic() < deadline and self.alive():
            shot = self.screen()
            if black is None:
                black = shot
            elif shot != black:
                time.sleep(2)
                return
            time.sleep(0.5)
        self.fail("the program showed nothing within 120 s" if self.alive() else "the program ended at start")

    # ---- input -------------------------------------------------------------

    def xdotool(self, *words):
        subprocess.run(["xdotool"] + [str(w) for w in words], env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)

    def allowed(self, x, y):
        return not any(inside(area, x, y) for area in self.forbidden)

    def point(self):
        while True:
            x = self.rng.randrange(800)
            y = self.rng.randrange(600)
            if self.allowed(x, y):
                return x, y

    def pause(self, low, high):
        time.sleep(self.rng.uniform(low, high))

    def act(self):
        self.actions += 1
        choice = self.rng.random()
        if choice < 0.30:
            self.xdotool("mousemove", *self.point())
        elif choice < 0.52:
            self.xdotool("mousemove", *self.point())
            self.pause(0.02, 0.1)
            self.xdotool("click", "--repeat", self.rng.choice([1, 1, 1, 2, 3]), "--delay", 60, 1)
        elif choice < 0.60:
            # A drag through a few places, none of them a forbidden one.
            self.xdotool("mousemove", *self.point())
            self.xdotool("mousedown", 1)
            for _ in range(self.rng.randrange(1, 5)):
                self.pause(0.02, 0.2)
                self.xdotool("mousemove", *self.point())
            self.xdotool("mouseup", 1)
        elif choice < 0.67:
            # A held button: the program repeats the click on every frame.
            self.xdotool("mousemove", *self.point())
            self.xdotool("mousedown", 1)
            self.pause(0.1, 1.5)
            self.xdotool("mouseup", 1)
        elif choice < 0.69:
            self.xdotool("mousemove", *self.point())
            self.xdotool("click", self.rng.choice([2, 3, 4, 5]))
        elif choice < 0.88:
            self.xdotool("key", self.rng.choice(TABLE_KEYS + TABLE_KEYS + OTHER_KEYS))
        elif choice < 0.95:
            word = "".join(self.rng.choice(LETTERS) for _ in range(self.rng.randrange(1, 5)))
            self.xdotool("key", "--delay", 30, *word)
        else:
            self.pause(0.5, 3.0)
        self.pause(0.01, 0.15)

    # ---- the run ------------------------------------------------------------

    def fail(self, why):
        if self.failure is None:
            self.failure = why
            print("soak: FAIL: " + why, flush=True)

    def judge(self):
        if not self.samples:
            return
        duration = self.samples[-1][0]
        settle = SETTLE_SECONDS if duration >= 2 * SETTLE_SECONDS else duration / 2
        early = [s for s in self.samples if s[0] <= settle]
        late = [s for s in self.samples if s[0] > settle]
        if not early or not late:
            return
        fd_base = max(s[2] for s in early)
        fd_most = max(s[2] for s in late)
        if fd_most > fd_base + FD_SLACK:
            self.fail("descriptors grew from %d to %d" % (fd_base, fd_most))
        if duration >= 2 * SETTLE_SECONDS:
            rss_base = max(s[1] for s in early)
            rss_most = max(s[1] for s in late)
            if rss_most > rss_base * (1 + MEMORY_GROWTH):
                self.fail("memory grew from %.1f MB to %.1f MB" % (rss_base / 1024, rss_most / 1024))

    def sanitizer_report(self):
        with open(self.log_path, "rb") as log:
            text = log.read().decode("utf-8", "replace")
        for marker in ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "WARNING: ThreadSanitizer"):
            at = text.find(marker)
            if at >= 0:
                return text[max(0, text.rfind("\n", 0, at)):][:6000]
        return None

    def run(self):
        self.start_display()
        if self.args.print:
            self.start_print_server()
        self.start_app()
        try:
            self.start = time.monotonic()
            self.wait_for_first_frames()
            self.start = time.monotonic()
            self.sample()
            next_sample = SAMPLE_SECONDS
            end = self.args.seconds
            while self.failure is None:
                elapsed = time.monotonic() - self.start
                if elapsed >= end:
                    break
                for _ in range(self.rng.randrange(5, 25)):
                    self.act()
                self.xdotool("mouseup", 1)
                if not self.alive():
                    self.sample()
                    break
                self.probe()
                if time.monotonic() - self.start >= next_sample:
                    self.sample()
                    next_sample += SAMPLE_SECONDS
            if self.failure is None and time.monotonic() - self.start > self.samples[-1][0] + 1:
                self.sample()
        finally:
            status = self.stop()
        if status not in (None, 0) and self.failure is None:
            self.fail("the program ended with status %s when asked to quit" % status)
        self.judge()
        report = self.sanitizer_report()
        if report:
            self.fail("sanitizer report")
            print(report, file=sys.stderr)
        if self.failure and os.path.exists(self.log_path):
            kept = "/tmp/velmora-soak-%d.log" % os.getpid()
            shutil.copyfile(self.log_path, kept)
            print("soak: the program's output: " + kept, file=sys.stderr)
        self.summary()
        shutil.rmtree(self.work, ignore_errors=True)
        return 1 if self.failure else 0

    def summary(self):
        if self.samples:
            rss = [s[1] / 1024 for s in self.samples]
            fds = [s[2] for s in self.samples]
            figures = ("%.0f s, %d actions, %d frame checks, %d samples, rss %.1f -> %.1f MB (most %.1f), "
                       "fds %d -> %d (most %d)" % (self.samples[-1][0], self.actions, self.probes, len(self.samples),
                                                   rss[0], rss[-1], max(rss), fds[0], fds[-1], max(fds)))
        else:
            figures = "no samples"
        crashes = 1 if self.failure and ("ended" in self.failure or "sanitizer" in self.failure) else 0
        hangs = 1 if self.failure and self.failure.startswith("hang") else 0
        verdict = "FAIL (%s)" % self.failure if self.failure else "PASS"
        print("soak: seed %d, %s, %d crashes, %d hangs: %s" % (self.args.seed, figures, crashes, hangs, verdict),
              flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--binary", default="build/velmora")
    parser.add_argument("--data", default="build/data")
    parser.add_argument("--seconds", type=int, default=120)
    parser.add_argument("--display", default=None, help="default: the first free one from :241 to :259")
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--print", action="store_true", help="run a private print server and press Print too")
    args = parser.parse_args()
    if args.seed is None:
        args.seed = int(time.time())
    if args.display is None:
        free = [n for n in range(241, 260)
                if not os.path.exists("/tmp/.X11-unix/X%d" % n) and not os.path.exists("/tmp/.X%d-lock" % n)]
        if not free:
            sys.exit("soak: no free display from :241 to :259")
        args.display = ":%d" % free[0]
    if not args.display.startswith(":"):
        args.display = ":" + args.display
    for tool in ("Xvfb", "xdotool", "xwd", "xdpyinfo"):
        if not shutil.which(tool):
            sys.exit("soak: %s is missing (scripts/install-deps.sh installs it)" % tool)
    sys.exit(Soak(args).run())


if __name__ == "__main__":
    main()
