"""How far a long step of the resource build is, told while it runs.

A thread of its own prints, every few seconds, the part of the step under way, its count (or percentage,
when the total is known) and the time spent: on a terminal one line rewritten in place, elsewhere (a log,
a pipe) one line each time, less often. The work itself only sets the part and moves the count, which
costs an attribute write.

    with Progress() as progress:
        progress.part("lecture du lexique", unit="entrées")
        for entry in entries:
            progress.done += 1
"""

import sys
import threading
import time

# Seconds between two reports: on a terminal the line is rewritten, elsewhere each report is a line.
TERMINAL_EVERY = 1.0
LINE_EVERY = 10.0


def grouped(n):
    """`n` with its thousands set apart by a blank, as French writes them."""
    return f"{n:,}".replace(",", " ")


class Progress:
    def __init__(self, stream=None, every=None):
        self.stream = stream or sys.stdout
        self.terminal = self.stream.isatty()
        self.every = every if every is not None else (TERMINAL_EVERY if self.terminal else LINE_EVERY)
        self.started = time.monotonic()
        self.name = ""
        self.unit = ""
        self.total = None
        self.done = 0
        self._stop = threading.Event()
        self._thread = None
        self._shown = False

    def part(self, name, unit="", total=None):
        """A new part of the step: its name, what its count counts, and its total when known."""
        self.name, self.unit, self.total, self.done = name, unit, total, 0

    def line(self):
        seconds = int(time.monotonic() - self.started)
        if self.total:
            count = f" : {min(100, self.done * 100 // self.total)} %"
        elif self.done:
            count = f" : {grouped(self.done)} {self.unit}".rstrip()
        else:
            count = ""
        return f"  {self.name}{count} ({seconds} s)"

    def _run(self):
        while not self._stop.wait(self.every):
            if not self.name:
                continue
            if self.terminal:
                self.stream.write("\r\033[K" + self.line())
                self._shown = True
            else:
                self.stream.write(self.line() + "\n")
            self.stream.flush()

    def __enter__(self):
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self._stop.set()
        self._thread.join()
        if self._shown:
            self.stream.write("\r\033[K")
            self.stream.flush()
        return False



def append_log(log, title, lines):
    """Appends a step's detailed figures to the build's log (UTF-8), under a title line; no log, nothing."""
    if not log:
        return
    with open(log, "a", encoding="utf-8") as f:
        f.write(f"== {title}\n")
        f.writelines(line + "\n" for line in lines)
        f.write("\n")
