"""What the checks of a road's results share: failures gathered as they are found and said at the end,
and the files of a corpus read as the workbench writes them (Windows-1252, lines ended by CR LF)."""
import glob
import os
import sys


def read_cp1252(path):
    with open(path, encoding="cp1252", newline="") as f:
        return f.read()


def lines_of(path):
    """The non-empty lines of a file of the workbench."""
    return [line for line in read_cp1252(path).split("\r\n") if line]


class RoadChecks:
    def __init__(self, corpus):
        self.corpus = corpus
        self.failures = []

    def check(self, condition, what):
        if not condition:
            self.failures.append(what)

    def single(self, pattern):
        """The one file of the corpus that `pattern` matches."""
        found = glob.glob(os.path.join(self.corpus, pattern))
        self.check(len(found) == 1, f"one file {pattern} expected, found {found}")
        return found[0]

    def finish(self, summary=None):
        """Says the failures (and `summary`), and ends the script with status 1 when there are some."""
        for failure in self.failures:
            print("FAILED:", failure)
        if summary:
            print(summary)
        sys.exit(1 if self.failures else 0)
