"""What the checks of the product code share: its C++ files, the line of a place in a file's text, and a
light reading of C++ text (its comments, its string and character literals, its structure alone)."""
import pathlib
import re

FOLDERS = ("src", "app", "gui", "facmap")
SUFFIXES = (".h", ".hpp", ".cpp", ".cc")


def product_sources(root, suffixes=SUFFIXES):
    """The C++ files of the product code below `root` whose names end with one of `suffixes`, folder by
    folder, each folder's sorted."""
    for folder in FOLDERS:
        for path in sorted((pathlib.Path(root) / folder).rglob("*")):
            if path.suffix in suffixes and path.is_file():
                yield path


def line_of(text, offset):
    """The line (from 1) of `offset` in `text`, a str or bytes."""
    return text.count(b"\n" if isinstance(text, bytes) else "\n", 0, offset) + 1


# Comments first, so that quotes inside them are not taken for literals; then raw strings (whose quotes
# and backslashes are text), string and character literals.
token = re.compile(r'//[^\n]*|/\*.*?\*/'
                   r'|(?<![\w])(?:u8|[uUL])?R"(?P<delimiter>[^()\\\s"]{0,16})\((?P<raw>.*?)\)(?P=delimiter)"'
                   r'|"(?P<plain>(?:[^"\\\n]|\\.)*)"|\'(?:[^\'\\\n]|\\.)*\'', re.S)
escape = re.compile(r"\\(.)")
# C++ words that a name before "(" may be without being a function's.
keywords = {"if", "while", "for", "switch", "return", "case", "sizeof", "decltype", "catch", "throw", "new",
            "delete", "else", "do", "co_return", "co_await", "static_assert", "alignof", "noexcept", "requires"}


def literals(text):
    """(offset, text) of each string literal of `text`, escapes taken as the character they escape."""
    for m in token.finditer(text):
        if m.group("plain") is not None:
            yield m.start(), escape.sub(r"\1", m.group("plain"))
        elif m.group("raw") is not None:
            yield m.start(), m.group("raw")


def code_without_comments(text):
    """`text` with its comments blanked, offsets kept."""
    return token.sub(lambda m: m.group(0) if not m.group(0).startswith("/") else " " * len(m.group(0)), text)


def bare_code(text):
    """`text` with its comments and the insides of its literals blanked, offsets kept: its structure alone."""
    def blank(m):
        s = m.group(0)
        return " " * len(s) if s.startswith("/") else s[-1] + " " * (len(s) - 2) + s[-1]
    return token.sub(blank, text)


def closing(bare, at):
    """The offset just past the bracket that closes the one open before `at`."""
    depth = 1
    while at < len(bare) and depth:
        depth += bare[at] in "([{"
        depth -= bare[at] in ")]}"
        at += 1
    return at
