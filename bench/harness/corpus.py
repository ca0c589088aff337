"""A raw corpus folder as the benchmark uses it: the list file REPERTOIRE.txt and the raw texts
ARCHIVE_BRUT/<name>.txt, Windows-1252 with CR LF line ends."""

import codecs
import shutil
from pathlib import Path

LIST_FILE = "REPERTOIRE.txt"
RAW_FOLDER = "ARCHIVE_BRUT"
HEADER = b"<VRDN_ATTR"


class CorpusError(Exception):
    pass


def _undefined_as_latin1(error):
    # The five codes that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) read as the control
    # characters of the same number, as the workbench reads them.
    bad = error.object[error.start:error.end]
    return "".join(chr(b) for b in bad), error.end


codecs.register_error("vd_cp1252_undefined", _undefined_as_latin1)


def decode_cp1252(data):
    return data.decode("cp1252", errors="vd_cp1252_undefined")


def split_lines(data):
    """Lines of a text (bytes) cut at CR LF, a lone CR or a lone LF; no empty piece after a final line end."""
    lines = data.replace(b"\r\n", b"\n").replace(b"\r", b"\n").split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    return lines


def read_list(path):
    """The names of a list file, trailing empty lines dropped. A name that is not one plain file name (or an
    empty line between names) is refused, so that no name can designate a file outside the corpus."""
    names = split_lines(path.read_bytes())
    while names and names[-1] == b"":
        names.pop()
    result = []
    for number, raw in enumerate(names, start=1):
        name = decode_cp1252(raw)
        if name in ("", ".", "..") or any(c in name for c in "/\\:") or any(ord(c) < 32 for c in name):
            raise CorpusError(f"{path}: line {number} is not a plain file name: {name!r}")
        result.append(name)
    return result


class Corpus:
    def __init__(self, folder):
        self.folder = Path(folder)
        list_path = self.folder / LIST_FILE
        raw = self.folder / RAW_FOLDER
        if not list_path.is_file() or not raw.is_dir():
            raise CorpusError(f"{self.folder} is not a corpus folder: it needs {LIST_FILE} and {RAW_FOLDER}/")
        self.names = read_list(list_path)
        if not self.names:
            raise CorpusError(f"{list_path} names no text")
        # The workbench finds files without regard to case; so does the benchmark.
        on_disk = {p.name.lower(): p for p in raw.iterdir() if p.is_file()}
        self.raw_paths = []
        for name in self.names:
            path = on_disk.get((name + ".txt").lower())
            if path is None:
                raise CorpusError(f"{raw}: no raw text {name}.txt")
            self.raw_paths.append(path)

    def raw_bytes(self):
        """Bytes of the raw texts of the list (a name listed twice counts twice, as the commands read it twice)."""
        return sum(p.stat().st_size for p in self.raw_paths)

    def copy_to(self, destination):
        """Copies the list file and the raw texts into `destination` (which must not exist yet)."""
        destination = Path(destination)
        (destination / RAW_FOLDER).mkdir(parents=True)
        shutil.copyfile(self.folder / LIST_FILE, destination / LIST_FILE)
        for path in sorted(set(self.raw_paths)):
            shutil.copyfile(path, destination / RAW_FOLDER / path.name)
        return destination

    def write_text_lines_utf8(self, destination):
        """Writes the text lines of the raw texts (header lines left out) as UTF-8, one a line, in list order;
        returns the number of Windows-1252 bytes of those lines (line ends left out)."""
        size = 0
        with open(destination, "w", encoding="utf-8", newline="\n") as out:
            for path in self.raw_paths:
                for line in split_lines(path.read_bytes()):
                    if line.startswith(HEADER):
                        continue
                    size += len(line)
                    out.write(decode_cp1252(line))
                    out.write("\n")
        return size
