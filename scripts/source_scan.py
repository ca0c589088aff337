"""What the checks of the product code share: its C++ files, the line of a place in a file's text, and the
end of a bracket."""
import pathlib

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


def closing(bare, at):
    """The offset just past the bracket that closes the one open before `at`, in `bare` (code whose comments
    and literals are blanked)."""
    depth = 1
    while at < len(bare) and depth:
        depth += bare[at] in "([{"
        depth -= bare[at] in ")]}"
        at += 1
    return at
