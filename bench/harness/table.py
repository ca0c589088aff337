"""The result table: one row per command, printed as soon as the command has run."""

from dataclasses import dataclass
from typing import Optional

COLUMNS = (("command", 30, "<"), ("tokens", 10, ">"), ("seconds", 9, ">"), ("cpu s", 9, ">"),
           ("tokens/s", 10, ">"), ("MB/s", 7, ">"), ("peak MB", 8, ">"), ("ambiguous", 9, ">"),
           ("unknown", 8, ">"))


@dataclass
class Row:
    command: str
    tokens: int
    seconds: float
    cpu_seconds: float
    raw_bytes: int
    peak_mb: float
    ambiguous: Optional[float] = None  # shares of the word tokens, from 0 to 1
    unknown: Optional[float] = None

    @property
    def tokens_per_second(self):
        return self.tokens / self.seconds if self.seconds > 0 else 0.0

    @property
    def mb_per_second(self):
        return self.raw_bytes / 1e6 / self.seconds if self.seconds > 0 else 0.0


def _share(value):
    return "-" if value is None else f"{100 * value:.2f}%"


def format_row(row):
    cells = (row.command, str(row.tokens), f"{row.seconds:.2f}", f"{row.cpu_seconds:.2f}",
             f"{row.tokens_per_second:.0f}", f"{row.mb_per_second:.2f}", f"{row.peak_mb:.1f}",
             _share(row.ambiguous), _share(row.unknown))
    return "  ".join(f"{cell:{align}{width}}" for cell, (_, width, align) in zip(cells, COLUMNS))


def format_header():
    return "  ".join(f"{name:{align}{width}}" for name, width, align in COLUMNS)
