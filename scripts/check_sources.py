#!/usr/bin/env python3
"""Rejects raw non-ASCII bytes in C++ string or character literals of the product code unless the literal
goes through the Windows-1252 literal `_w`: the core holds Windows-1252 bytes, and a UTF-8 literal would
silently write the wrong bytes into files."""
import pathlib
import re
import sys

from source_scan import line_of, product_sources

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
# Comments are matched first so that quotes inside them are not taken for literals.
literal = re.compile(rb'//[^\n]*|/\*.*?\*/|(u8|u|U|L)?"((?:[^"\\\n]|\\.)*)"(_w)?|\'((?:[^\'\\\n]|\\.)*)\'',
                     re.S)
bad = []
for path in product_sources(root):
    text = path.read_bytes()
    for m in literal.finditer(text):
        body = m.group(2) if m.group(2) is not None else m.group(4)
        if body is None or all(b < 0x80 for b in body):
            continue
        if m.group(3) or m.group(1) in (b"u8", b"u", b"U", b"L"):
            continue
        bad.append(f"{path.relative_to(root)}:{line_of(text, m.start())}: non-ASCII literal without _w")
for b in bad:
    print(b)
print(f"{len(bad)} literal(s) to fix" if bad else "source literals: ok")
sys.exit(1 if bad else 0)
