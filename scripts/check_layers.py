#!/usr/bin/env python3
"""Fails when code depends on a layer above its own. The layers, from the bottom:

    platform < toolkit < members < subsystems of one window < shell < gui < app

A subsystem may depend on the subsystems of its own window (the windows meet only through files), and
include only the members of its own window. facmap sees the platform alone and nothing sees facmap;
tests and benchmarks see all.

    check_layers.py ROOT [BUILD_DIR]

Includes: every include of src/, gui/, app/ and facmap/ is read as the compiler reads it (line splices
joined, comments gone, "%:" for "#") and resolved as the compiler resolves it (a quoted name from the
including file's folder first, then src/ and the root), links followed to the file itself, and judged by
the layer of the file it reaches, however it is spelled. An include whose name a macro makes is refused:
no reading of the file tells what it reaches. A header found in the repository outside the layered
folders (tests/, bench/) is refused too, and so is an include of a header that keeps itself to some files
of its folder from any other file (private_headers.py).

Links (with BUILD_DIR): the direct link dependencies of every target, as the configuration declares them
(BUILD_DIR/layer_links.txt, written by tests/CMakeLists.txt), are judged by the folder each target is
defined in; a target below gui/ may not link Qt.

Symbols (with BUILD_DIR): what the objects of each built static library need and do not define
themselves (nm, or the program NM names), found defined in another library of the build
(BUILD_DIR/layer_libraries.txt), must come from a library that the layers allow: a declaration written
by hand and a call across a forbidden arrow show here though no include and no link says so. A symbol
that no library of the build defines (the standard library's, Qt's) is not judged; one that an allowed
library defines too (an inline function, a template instantiated on both sides) is allowed."""
import bisect
import os
import pathlib
import re
import shutil
import subprocess
import sys

from private_headers import PrivateHeaders

WINDOW_OF = {
    "exploration/index": "form1", "exploration/views": "form1",
    "tagging/segmentation": "form2", "tagging/autotag": "form2", "tagging/review": "form2",
    "tagging/unknowns": "form2", "dictionaries": "form2", "corpus_tools": "form2",
    "statistics/collections": "form3", "statistics/analyses": "form3", "statistics/maps": "form3",
}
RANK = {"platform": 0, "toolkit": 1, "members": 2, "subsystem": 3, "shell": 4, "gui": 5, "app": 6}
# Top-level folders that are layers of their own (src/ holds the others).
TOP_LAYERS = ("gui", "app", "facmap")
SOURCE_SUFFIXES = {".h", ".hh", ".hpp", ".inc", ".ipp", ".cpp", ".cc", ".cxx"}
# The folders every layered target has on its include path: src/ for all, the root for gui and facmap.
# app/process is the process set-up's own, for the mains.
INCLUDE_ROOTS = ("src", ".", "app/process")


def layer_of(path: str) -> str:
    """The layer of a path relative to src/."""
    for sub in sorted(WINDOW_OF, key=len, reverse=True):
        if path.startswith(sub + "/") or path == sub:
            return sub
    return path.split("/", 1)[0]


def is_layer(layer: str) -> bool:
    return layer in RANK or layer in WINDOW_OF or layer == "facmap"


def rank(layer: str) -> int:
    return RANK["subsystem"] if layer in WINDOW_OF else RANK.get(layer, -1)


def allowed(source: str, target: str, header: str = "") -> bool:
    """Whether `source` may depend on `target`; `header` is the file an include reaches (empty for a link)."""
    if source == target:
        return True
    if source == "facmap":
        return target == "platform"
    if target == "facmap":
        return False
    if target == "members":
        if rank(source) < RANK["members"]:
            return False
        window = WINDOW_OF.get(source)
        name = pathlib.PurePosixPath(header).name
        # A subsystem sees the shared base and its own window's members only.
        return window is None or not name.startswith("form") or name.startswith(window)
    if source in WINDOW_OF and target in WINDOW_OF:
        return WINDOW_OF[source] == WINDOW_OF[target]
    return rank(target) < rank(source)


# ---- Reading a source file as the preprocessor does -----------------------------------------------------

# What may open a comment or a literal; everything between is copied as it is.
SPECIAL = re.compile(r"//|/\*|[\"']")
RAW_PREFIXES = {"R", "u8R", "uR", "UR", "LR"}
SPLICE = re.compile(r"\\[ \t]*\n")


def spliced(text: str):
    """`text` with its backslash-newline splices joined, and the offsets in it where a splice was taken
    out (each one line of the file)."""
    if "\\" not in text:
        return text, []
    pieces, offsets = [], []
    kept, last = 0, 0
    for m in SPLICE.finditer(text):
        pieces.append(text[last:m.start()])
        kept += m.start() - last
        offsets.append(kept)
        last = m.end()
    pieces.append(text[last:])
    return "".join(pieces), offsets


INCLUDE_OPENING = re.compile(r"[ \t\f\v]*(?:#|%:)[ \t\f\v]*(?:include|include_next|import)[ \t\f\v]*$")


def without_comments(text: str) -> str:
    """`text` (spliced) as the directives see it: each comment one blank and each string or character
    literal (raw strings included) emptied, their newlines kept so that rows keep their numbers. The
    name of an include stays. A digit separator (1'000) opens no literal."""
    out = []
    row = []  # what `out` holds since its last newline
    i, n = 0, len(text)

    def emit(piece):
        out.append(piece)
        newline = piece.rfind("\n")
        if newline < 0:
            row.append(piece)
        else:
            row[:] = [piece[newline + 1:]]

    while True:
        m = SPECIAL.search(text, i)
        if m is None:
            out.append(text[i:])
            return "".join(out)
        at = m.start()
        emit(text[i:at])
        token = m.group(0)
        if token == "//":
            end = text.find("\n", at)
            i = n if end < 0 else end
            emit(" ")
            continue
        if token == "/*":
            end = text.find("*/", at + 2)
            end = n if end < 0 else end + 2
            emit(" " + "\n" * text.count("\n", at, end))
            i = end
            continue
        k = at
        while k > 0 and (text[k - 1].isalnum() or text[k - 1] in "_.'"):
            k -= 1
        before = text[k:at]
        if token == "'" and before and (before[0].isdigit() or (before[0] == "." and before[1:2].isdigit())):
            emit(token)  # a digit separator inside a number
            i = at + 1
            continue
        word = before[max(before.rfind("."), before.rfind("'")) + 1:]
        if token == '"' and word in RAW_PREFIXES:
            open_paren = text.find("(", at + 1)
            delimiter = text[at + 1:open_paren] if open_paren >= 0 else ""
            close = text.find(")" + delimiter + '"', open_paren + 1) if open_paren >= 0 else -1
            end = n if close < 0 else close + len(delimiter) + 2
        else:
            j = at + 1
            while j < n and text[j] != token and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            end = min(j + 1, n)
        if token == '"' and INCLUDE_OPENING.match("".join(row)):
            emit(text[at:end])
        else:
            emit(token + "\n" * text.count("\n", at, end) + token)
        i = end


DIRECTIVE = re.compile(r"^[ \t\f\v]*(?:#|%:)[ \t\f\v]*(include|include_next|import)\b[ \t\f\v]*(.*)$", re.M)


def includes(text: str):
    """The includes of a source file: (line, how, name), `how` being '"', '<' or '' for a name that a macro
    makes (name then the directive's words)."""
    body, splices = spliced(text)
    code = without_comments(body)
    body_rows = [0] + [m.end() for m in re.finditer("\n", body)] if splices else []
    found = []
    for m in DIRECTIVE.finditer(code):
        # Comments give back their newlines, so a row of the code is a row of the spliced text; each splice
        # before the row's start is one more line of the file.
        row_start = code.rfind("\n", 0, m.start()) + 1
        row = code.count("\n", 0, row_start)
        line = row + 1 + (bisect.bisect_right(splices, body_rows[row]) if splices else 0)
        operand = m.group(2).strip()
        if operand.startswith('"') and operand.find('"', 1) > 0:
            found.append((line, '"', operand[1:operand.find('"', 1)]))
        elif operand.startswith("<") and operand.find(">") > 0:
            found.append((line, "<", operand[1:operand.find(">")]))
        else:
            found.append((line, "", operand))
    return found


# ---- Includes ----------------------------------------------------------------------------------------------

class Tree:
    def __init__(self, root: pathlib.Path):
        self.root = root
        self.real_root = pathlib.Path(os.path.realpath(root))

    def layer_of_file(self, path: pathlib.Path):
        """The layer of a file reached by an include: None outside the repository (a system header),
        "repository:<folder>" in the repository outside the layered folders."""
        try:
            parts = pathlib.Path(os.path.realpath(path)).relative_to(self.real_root).parts
        except ValueError:
            return None
        if len(parts) > 1 and parts[0] == "src":
            return layer_of("/".join(parts[1:]))
        if parts and parts[0] in TOP_LAYERS:
            return parts[0]
        return "repository:" + (parts[0] if parts else ".")

    def resolve(self, source: pathlib.Path, how: str, name: str):
        """The file an include reaches, or None when the compiler would not find it here."""
        candidates = [source.parent / name] if how == '"' else []
        candidates += [self.root / folder / name for folder in INCLUDE_ROOTS]
        for candidate in candidates:
            if candidate.is_file():
                return candidate
        return None

    def spelled(self, source: pathlib.Path, how: str, name: str):
        """The layer a header found nowhere would have, read from its spelling: a relative spelling from the
        including file's folder, any other from src/; None for a name of no layer (a system header)."""
        if how == '"' and name.startswith("."):
            target = pathlib.Path(os.path.normpath(source.parent / name))
            try:
                parts = target.relative_to(self.root / "src").parts
            except ValueError:
                return self.layer_of_file(target) or "outside"
            return layer_of("/".join(parts))
        first = layer_of(os.path.normpath(name))
        return first if is_layer(first) and "/" in name else None


def layer_of_source(relative: str):
    """The layer of a file of a layered folder (path from the root), or None when its folder is no layer."""
    parts = relative.split("/")
    if parts[0] in TOP_LAYERS:
        return parts[0]
    layer = layer_of("/".join(parts[1:]))
    return layer if is_layer(layer) else None


def source_files(root: pathlib.Path):
    """The source files of the layered folders, through linked folders too (each real folder once)."""
    seen = set()
    for folder in ("src",) + TOP_LAYERS:
        for dirpath, dirnames, filenames in os.walk(root / folder, followlinks=True):
            real = os.path.realpath(dirpath)
            if real in seen:
                dirnames.clear()
                continue
            seen.add(real)
            dirnames.sort()
            for name in sorted(filenames):
                path = pathlib.Path(dirpath) / name
                if path.suffix in SOURCE_SUFFIXES and path.is_file():
                    yield path


def include_faults(root: pathlib.Path):
    tree = Tree(root)
    private = PrivateHeaders()
    bad = []
    for path in source_files(root):
        relative = path.relative_to(root).as_posix()
        source = layer_of_source(relative)
        if source is None:
            bad.append(f"{relative}: folder {pathlib.PurePosixPath(relative).parent} is in no layer")
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        if private.patterns(path) == []:
            bad.append(f"{relative}: says it is not for use outside some files but names none in parentheses")
        for line, how, name in includes(text):
            where = f"{relative}:{line}"
            if not how:
                bad.append(f"{where}: #include {name} names its header through a macro")
                continue
            found = tree.resolve(path, how, name)
            if found is not None:
                target = tree.layer_of_file(found)
                header = pathlib.Path(os.path.realpath(found)).relative_to(tree.real_root).as_posix() \
                    if target is not None else name
            else:
                target, header = tree.spelled(path, how, name), name
            if target is None:
                continue  # a system or third-party header
            if target == "outside":
                bad.append(f"{where}: {name} lies outside the repository")
            elif target.startswith("repository:"):
                bad.append(f"{where}: {source} may not include {header}, which is in no layer")
            elif not is_layer(target):
                bad.append(f"{where}: {source} may not include {header}, whose folder is in no layer")
            elif not allowed(source, target, header):
                bad.append(f"{where}: {source} may not include {header}")
            elif found is not None and (kept := private.refused(path, found)):
                bad.append(f"{where}: {relative} may not include {header}, kept to {', '.join(kept)} beside it")
    return bad


# ---- Links -------------------------------------------------------------------------------------------------

LINK_GRAPH = "layer_links.txt"
# A name in a link entry, which may be wrapped in generator expressions ($<LINK_ONLY:toolkit>).
LINK_NAME = re.compile(r"[A-Za-z0-9_.+-]+(?:::[A-Za-z0-9_.+-]+)*")
QT_TARGET = re.compile(r"Qt[0-9]*::.*")


def build_rows(build: pathlib.Path, name: str, fields: int):
    """The lines of a list the configuration wrote into the build folder, each cut at TAB into `fields`
    fields (missing ones empty)."""
    path = build / name
    if not path.is_file():
        raise FileNotFoundError(f"no {name} in {build}: configure the build folder again")
    return [(line.split("\t") + [""] * fields)[:fields] for line in path.read_text(encoding="utf-8").splitlines() if line]


def link_graph(build: pathlib.Path):
    """The targets of the build as its configuration wrote them: name -> (folder, names in its links)."""
    return {name: (folder, [n for entry in links.split(";") for n in LINK_NAME.findall(entry)])
            for name, folder, links in build_rows(build, LINK_GRAPH, 3)}


def layer_of_folder(folder: str) -> str:
    """The layer of the folder a target is defined in; "" for a folder of no layer (tests, the root)."""
    parts = pathlib.PurePosixPath(folder).parts
    if not parts:
        return ""
    if parts[0] in TOP_LAYERS:
        return parts[0]
    if parts[0] == "src" and len(parts) > 1:
        layer = layer_of("/".join(parts[1:]))
        return layer if is_layer(layer) else "src"
    return ""


def link_faults(build: pathlib.Path):
    graph = link_graph(build)
    bad = []
    for name, (folder, links) in sorted(graph.items()):
        source = layer_of_folder(folder)
        if not source:
            continue
        if source == "src":
            bad.append(f"target {name}: folder {folder} is in no layer")
            continue
        seen = set()
        for other in links:
            if other in seen:
                continue
            seen.add(other)
            if QT_TARGET.fullmatch(other):
                if source not in ("gui", "app"):
                    bad.append(f"target {name} ({source}) may not link Qt ({other})")
                continue
            if other not in graph or other == name:
                continue  # a library of the system (Threads::Threads, Eigen3::Eigen) or a keyword
            other_folder = graph[other][0]
            layer = layer_of_folder(other_folder)
            if not layer:
                if other_folder:  # the root's targets are build settings (warnings), not code
                    bad.append(f"target {name} ({source}) may not link {other}, which is in no layer")
            elif not allowed(source, layer):
                bad.append(f"target {name} ({source}) may not link {other} ({layer})")
    return bad


# ---- Symbols ----------------------------------------------------------------------------------------------

LIBRARY_LIST = "layer_libraries.txt"
# nm's letters for a symbol an object needs from elsewhere: undefined, and weak undefined ("w", "v").
NEEDED = {"U", "w", "v"}


def library_list(build: pathlib.Path):
    """The static libraries of the build as its configuration wrote them: name -> archive path."""
    return {name: pathlib.Path(archive) for name, archive in build_rows(build, LIBRARY_LIST, 2)}


def archive_symbols(nm: str, archive: pathlib.Path):
    """(defined, needed) external symbols of a static library, mangled: what one of its objects defines,
    and what one of them needs that none of them defines."""
    if not archive.is_file():
        raise FileNotFoundError(f"no {archive}: build the libraries first")
    done = subprocess.run([nm, "-P", "-g", str(archive)], capture_output=True, text=True)
    if done.returncode != 0:
        raise ValueError(f"{nm} failed on {archive}: {done.stderr.strip()}")
    defined, needed = set(), set()
    for line in done.stdout.splitlines():
        fields = line.split()
        if len(fields) < 2 or line.endswith(":"):
            continue  # a blank line or an object's heading
        (needed if fields[1] in NEEDED else defined).add(fields[0])
    return defined, needed - defined


def demangled(names):
    """The readable form of mangled names, in order (the names themselves without c++filt)."""
    program = shutil.which("c++filt")
    if not program or not names:
        return list(names)
    done = subprocess.run([program], input="\n".join(names) + "\n", capture_output=True, text=True)
    readable = done.stdout.splitlines()
    return readable if done.returncode == 0 and len(readable) == len(names) else list(names)


def symbol_faults(build: pathlib.Path):
    graph = link_graph(build)
    nm = os.environ.get("NM") or "nm"
    symbols = {name: archive_symbols(nm, archive) for name, archive in sorted(library_list(build).items())}
    providers = {}
    for name, (defined, _) in symbols.items():
        for symbol in defined:
            providers.setdefault(symbol, []).append(name)

    def layer(name):
        return layer_of_folder(graph[name][0]) if name in graph else ""

    bad = []
    for name, (_, needed) in symbols.items():
        source = layer(name)
        if not source or source == "src":
            continue  # the link check names a library in no layer
        faults = {}  # the library a needed symbol comes from -> those symbols
        for symbol in sorted(needed):
            found = [p for p in providers.get(symbol, []) if p != name]
            if not found or any(layer(p) and layer(p) != "src" and allowed(source, layer(p)) for p in found):
                continue
            faults.setdefault(found[0], []).append(symbol)
        for provider, needs in sorted(faults.items()):
            where = f"{provider} ({layer(provider)})" if layer(provider) else f"{provider}, which is in no layer"
            for readable in demangled(needs):
                bad.append(f"library {name} ({source}) needs {readable} from {where}")
    return bad


def judged(kind, check, path):
    """The faults of one check, printed with their count; a list it could not read is a fault too."""
    try:
        faults = check(path)
    except (FileNotFoundError, ValueError) as e:
        faults = [f"{kind}s not checked: {e}"]
        print(faults[0])
        return False, faults
    for b in faults:
        print(b)
    if faults:
        print(f"{len(faults)} {kind}(s) against the layers")
    return True, faults


def main(argv):
    root = pathlib.Path(argv[1] if len(argv) > 1 else ".")
    _, bad = judged("include", include_faults, root)
    links, symbols = [], []
    if len(argv) > 2:
        graph_read, links = judged("link", link_faults, pathlib.Path(argv[2]))
        if graph_read:  # the symbols are judged by the folders of the link graph
            _, symbols = judged("symbol", symbol_faults, pathlib.Path(argv[2]))
    if not bad and not links and not symbols:
        print("layers: ok")
    return 1 if bad or links or symbols else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
