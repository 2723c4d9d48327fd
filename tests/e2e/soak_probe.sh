#!/usr/bin/env bash
# The soak's hang probe on the real program: with the program running, moving
# the pointer shows on the screen; with the program stopped (SIGSTOP), nothing
# on the screen changes however often it is dumped, and the probe says "hang".
source "$(dirname "$0")/lib.sh"
DATA=${DATA_DIR:-$BUILD_DIR/data}
SCRIPTS="$(cd "$(dirname "$0")/../../scripts" && pwd)"

start_display
start_app "$DATA"
wait_for_menu || fail "the main menu did not come up after loading"

# xwd as some systems give it: the padding byte of each colour map entry holds
# whatever was in memory, so that two dumps of one screen seldom match byte for
# byte. The probe must see through that.
mkdir -p "$WORK/bin"
REAL_XWD=$(command -v xwd)
cat >"$WORK/bin/xwd" <<WRAPPER
#!/usr/bin/env python3
import os, struct, subprocess, sys
dump = bytearray(subprocess.run(["$REAL_XWD"] + sys.argv[1:], capture_output=True, check=True).stdout)
header_size, ncolors = struct.unpack(">I", dump[:4])[0], struct.unpack(">I", dump[76:80])[0]
for entry in range(ncolors):
    dump[header_size + 12 * entry + 11] = os.urandom(1)[0]
sys.stdout.buffer.write(dump)
WRAPPER
chmod +x "$WORK/bin/xwd"
export PATH="$WORK/bin:$PATH"

python3 - "$SCRIPTS" "$APP_PID" <<'PYTHON' || fail "the soak's probe did not tell a running program from a stopped one"
import os
import signal
import sys
import time

sys.path.insert(0, sys.argv[1])
import soak

pid = int(sys.argv[2])


class Program:
    """The program started by the script, as the soak watches its own."""

    def poll(self):
        try:
            os.kill(pid, 0)
            return None
        except ProcessLookupError:
            return 1


probe = soak.Soak.__new__(soak.Soak)
probe.env = dict(os.environ)
probe.app = Program()
probe.probes = 0
probe.failure = None
probe.start = time.monotonic()

for _ in range(3):
    probe.probe()
if probe.failure is not None:
    sys.exit("a running program was taken for a hung one: %s" % probe.failure)

os.kill(pid, signal.SIGSTOP)
try:
    probe.probe()
finally:
    os.kill(pid, signal.SIGCONT)
if probe.failure is None or not probe.failure.startswith("hang"):
    sys.exit("a stopped program was not taken for a hung one (%s)" % probe.failure)
print("soak_probe: the probe saw the stop: %s" % probe.failure)
PYTHON
app_running || fail "the program ended"
echo "soak_probe: passed"
