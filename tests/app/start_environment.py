#!/usr/bin/env python3
"""The headless driver starts once, in the environment it was given: it does not start itself again
with settings of its own, which the programs it starts (facmap) would inherit.

    start_environment.py VIRDALON_SCRIPT

The script file is a named pipe: the driver opens it only after its start-up, so while it waits there
its environment (/proc/PID/environ) is the one it runs with, and its pid the one it was started with."""
import os
import subprocess
import sys
import tempfile
import threading
from pathlib import Path

program = sys.argv[1]
failures = []

# Rows: what the user's environment holds of GLIBC_TUNABLES (None: nothing), what the driver must hold.
ROWS = [
    ("unset", None),
    ("set by the user", "glibc.malloc.arena_max=4"),
]

with tempfile.TemporaryDirectory() as scratch:
    for name, given in ROWS:
        pipe = Path(scratch) / f"{name.replace(' ', '_')}.vds"
        os.mkfifo(pipe)
        env = {k: v for k, v in os.environ.items() if k != "GLIBC_TUNABLES"}
        if given is not None:
            env["GLIBC_TUNABLES"] = given
        child = subprocess.Popen([program, str(pipe)], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        # Opening the pipe for writing waits for the driver to open it for reading; a driver that dies
        # first would leave the open waiting for ever, so it is bounded.
        opened = []
        opener = threading.Thread(target=lambda: opened.append(open(pipe, "w")), daemon=True)
        opener.start()
        opener.join(30)
        if not opened:
            child.kill()
            failures.append(f"{name}: the driver never opened its script (exit {child.wait()})")
            continue
        environ = Path(f"/proc/{child.pid}/environ").read_bytes().split(b"\0")
        held = [e.decode(errors="replace").partition("=")[2] for e in environ if e.startswith(b"GLIBC_TUNABLES=")]
        wanted = [given] if given is not None else []
        if held != wanted:
            failures.append(f"{name}: GLIBC_TUNABLES {held} in the running driver, expected {wanted}")
        with opened[0] as script:
            script.write('drive c "' + scratch + '"\n')
        out, err = child.communicate(timeout=60)
        if child.returncode != 0:
            failures.append(f"{name}: exit {child.returncode}: {err.decode(errors='replace')}")

for f in failures:
    print(f)
failed_rows = len({f.partition(":")[0] for f in failures})
print(f"{len(ROWS) - failed_rows} passed, {failed_rows} failed")
sys.exit(1 if failures else 0)
