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
