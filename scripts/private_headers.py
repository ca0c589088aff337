"""Headers kept to some files of their own folder, for the layer check (check_layers.py): a header whose
comments say it is "not for use outside" (or "elsewhere") names, in parentheses after those words, the
files that may include it, as names or patterns of its folder (`query_record*`, `query_run.*`). An include
from any other file of the layered folders is refused, as is a header that says so and names no file: a
promise nothing checks. Tests, fuzz targets and benchmarks see every layer, these headers too."""
import fnmatch
import os
import pathlib
import re

from source_scan import token

MARK = re.compile(r"\bnot\s+for\s+use\s+(?:outside|elsewhere)\b[^.(]*(?:\(([^)]*)\))?", re.I)


def comment_text(text):
    """The text of every comment of `text` ("//", "///", "/* */", "/** */", a block spread over lines with or
    without its column of "*"), joined into one line, so that the mark reads however it is commented. A
    string literal is no comment."""
    pieces = []
    for m in token.finditer(text):
        found = m.group(0)
        if found.startswith("//"):
            pieces.append(found[2:].lstrip("/!<"))
        elif found.startswith("/*"):
            for line in found[2:-2].split("\n"):
                pieces.append(re.sub(r"^\s*\*+!?<?", "", line).rstrip("*"))
    return " ".join(p.strip() for p in pieces if p.strip())


class PrivateHeaders:
    def __init__(self):
        self.kept = {}

    def patterns(self, header):
        """The file patterns a header is kept to; None for a header open to all, [] for one that says it is
        kept and names no file."""
        key = os.path.realpath(header)
        if key not in self.kept:
            text = pathlib.Path(key).read_text(encoding="utf-8", errors="replace") \
                if pathlib.Path(key).suffix in (".h", ".hh", ".hpp") else ""
            m = MARK.search(comment_text(text))
            self.kept[key] = None if not m else [p for p in re.split(r"[,\s]+", m.group(1) or "") if p]
        return self.kept[key]

    def refused(self, includer, header):
        """The patterns `header` is kept to when `includer` may not include it, else None."""
        patterns = self.patterns(header)
        if not patterns:
            return None
        includer, header = os.path.realpath(includer), os.path.realpath(header)
        name = os.path.basename(includer)
        if os.path.dirname(includer) == os.path.dirname(header) and any(fnmatch.fnmatchcase(name, p) for p in patterns):
            return None
        return patterns
