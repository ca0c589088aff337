#!/usr/bin/env python3
"""Rejects two definitions of one type name in the headers of the product code. Every library links
into the same programs, all in namespace vd: two different classes of one name break the one-definition
rule, and the linker keeps one of their inline members for both (a crash far from its cause)."""
import pathlib
import re
import sys

from source_scan import product_sources

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
definition = re.compile(rb"^(?:struct|class|union|enum class|enum) +([A-Za-z_]\w*)\b(?!::)[^;\n]*\{", re.M)
seen = {}
line_definition = re.compile(r"^(?:struct|class|union|enum class|enum) +([A-Za-z_]\w*)\b(?!::)[^;]*\{")
for path in product_sources(root, (".h",)):
    for m in definition.finditer(path.read_bytes()):
        seen.setdefault(m.group(1).decode(), []).append(str(path.relative_to(root)))
# A source file's own types count too, unless they stand in its anonymous namespace.
for path in product_sources(root, (".cpp",)):
    anonymous = False
    for line in path.read_text(encoding="latin-1").splitlines():
        if line.startswith("namespace {"):
            anonymous = True
        elif anonymous and line.startswith("}  // namespace"):
            anonymous = False
        elif not anonymous and (m := line_definition.match(line)):
            seen.setdefault(m.group(1), []).append(str(path.relative_to(root)))
clashes = {name: places for name, places in seen.items() if len(places) > 1}
for name, places in sorted(clashes.items()):
    print(f"{name}: defined in {', '.join(places)}")
print(f"{len(clashes)} type name(s) defined twice" if clashes else "type names: ok")
sys.exit(1 if clashes else 0)
