"""Timed runs of programs under GNU time (/usr/bin/time -v): wall seconds, CPU seconds and peak resident
memory. Programs start from argument lists, never through a shell."""

import os
import subprocess
import tempfile
import time
from dataclasses import dataclass, field
from pathlib import Path

GNU_TIME = "/usr/bin/time"


@dataclass
class Measure:
    seconds: float = 0.0       # wall clock, from start to the end of the last process
    cpu_seconds: float = 0.0   # user + system, summed over the processes
    peak_kb: int = 0           # peak resident set, summed over processes that run side by side
    statuses: list = field(default_factory=list)

    @property
    def peak_mb(self):
        return self.peak_kb / 1024.0


def parse_time_report(text):
    """(cpu seconds, peak resident kB) from the report of `time -v`."""
    cpu = 0.0
    peak = 0
    for line in text.splitlines():
        key, _, value = line.strip().rpartition(": ")
        if key in ("User time (seconds)", "System time (seconds)"):
            cpu += float(value)
        elif key == "Maximum resident set size (kbytes)":
            peak = int(value)
    return cpu, peak


def run_pipeline(stages, stdin_path=None, stdout_path=None, cwd=None, stderr_paths=None):
    """Runs the argument lists `stages` as a pipeline, each under GNU time; the first reads `stdin_path`
    (or nothing), the last writes `stdout_path` (or to a pipe that is read and returned). Returns the
    Measure and the output of the last stage when it was not written to a file."""
    with tempfile.TemporaryDirectory(prefix="vd-time-") as reports:
        report_paths = [Path(reports) / f"stage{i}.txt" for i in range(len(stages))]
        processes = []
        opened = []
        try:
            stdin = open(stdin_path, "rb") if stdin_path else subprocess.DEVNULL
            if stdin_path:
                opened.append(stdin)
            stdout_last = open(stdout_path, "wb") if stdout_path else subprocess.PIPE
            if stdout_path:
                opened.append(stdout_last)
            start = time.perf_counter()
            previous = stdin
            for i, argv in enumerate(stages):
                last = i == len(stages) - 1
                err = open(stderr_paths[i], "wb") if stderr_paths else subprocess.DEVNULL
                if stderr_paths:
                    opened.append(err)
                process = subprocess.Popen([GNU_TIME, "-v", "-o", str(report_paths[i]), *argv],
                                           stdin=previous, stdout=stdout_last if last else subprocess.PIPE,
                                           stderr=err, cwd=cwd)
                if i > 0:
                    previous.close()  # the next stage holds its own end of the pipe
                previous = process.stdout
                processes.append(process)
            output = processes[-1].stdout.read() if not stdout_path else None
            statuses = [p.wait() for p in processes]
            seconds = time.perf_counter() - start
        finally:
            for p in processes:
                if p.poll() is None:
                    p.kill()
                    p.wait()
            for f in opened:
                f.close()
        measure = Measure(seconds=seconds, statuses=statuses)
        for path in report_paths:
            cpu, peak = parse_time_report(path.read_text(errors="replace") if path.exists() else "")
            measure.cpu_seconds += cpu
            measure.peak_kb += peak
        return measure, output


def run_timed(argv, cwd=None, stdout_path=None, stderr_path=None):
    """One program under GNU time; its output goes to `stdout_path`."""
    measure, _ = run_pipeline([argv], stdout_path=stdout_path, cwd=cwd,
                              stderr_paths=[stderr_path] if stderr_path else None)
    return measure


def have_gnu_time():
    return os.access(GNU_TIME, os.X_OK)
