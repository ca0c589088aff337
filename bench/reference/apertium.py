"""The reference tagger: the French analyser of Debian's Apertium (package apertium-fra-cat), run as its
French-to-Catalan mode runs it, up to the disambiguation by constraint rules:

    apertium-destxt | lt-proc -w fra-cat.automorf.bin | cg-proc -w fra-cat.rlx.bin

The two stages after the deformatter are read from the mode file, so that the benchmark follows what the
installed package does. Two timings: the dictionary stage alone (deformatter and lt-proc) and the dictionary
plus the constraint rules. Tokens are Apertium's lexical units ("^form/analysis...$"): they are not the
workbench's tokens, and the tagsets differ; the comparison is of speed only."""

import re
import shlex
import shutil
from dataclasses import dataclass
from pathlib import Path

import harness.packages as packages
import harness.timing as timing

PACKAGES = ("apertium-fra-cat", "lttoolbox", "cg3")
MODE_FILES = (Path("/usr/share/apertium/modes/fra-cat.mode"),
              Path("/usr/share/apertium/apertium-fra-cat/modes/fra-cat.mode"))
DEFORMATTER = "apertium-destxt"

# A lexical unit begins at a "^" that is not escaped; an escape is a backslash and the byte after it.
_ESCAPE_OR_UNIT = re.compile(rb"\\.|\^", re.S)


class ReferenceError(Exception):
    pass


@dataclass
class Pipelines:
    dictionary: list  # argument lists: deformatter, lt-proc
    rules: list       # deformatter, lt-proc, cg-proc


def install_when_missing(log):
    """Installs the packages of the analyser that are missing."""
    try:
        packages.install_missing(PACKAGES, log)
    except packages.PackageError as e:
        raise ReferenceError(str(e)) from e


def pipelines_from_mode(mode_text):
    """The dictionary and constraint-rule stages of a mode file's text: its first two commands, which must be
    lt-proc on an .automorf.bin and cg-proc on an .rlx.bin."""
    stages = [shlex.split(part) for part in mode_text.strip().split("|")]
    if len(stages) < 2:
        raise ReferenceError("the mode has fewer than two stages")
    analyser, rules = stages[0], stages[1]
    if Path(analyser[0]).name != "lt-proc" or not analyser[-1].endswith(".automorf.bin"):
        raise ReferenceError("the first stage of the mode is not lt-proc on an .automorf.bin: " + " ".join(analyser))
    if Path(rules[0]).name != "cg-proc" or not rules[-1].endswith(".rlx.bin"):
        raise ReferenceError("the second stage of the mode is not cg-proc on an .rlx.bin: " + " ".join(rules))
    return Pipelines(dictionary=[[DEFORMATTER], analyser], rules=[[DEFORMATTER], analyser, rules])


def find_pipelines():
    for path in MODE_FILES:
        if path.is_file():
            pipelines = pipelines_from_mode(path.read_text(encoding="utf-8"))
            for argv in pipelines.rules:
                if shutil.which(argv[0]) is None:
                    raise ReferenceError(f"{argv[0]} is not installed")
            return pipelines
    raise ReferenceError("no fra-cat mode file in " + ", ".join(str(p) for p in MODE_FILES))


def count_units(path):
    """Lexical units of an Apertium stream file."""
    count = 0
    with open(path, "rb") as f:
        for line in f:  # an escape never spans a line end
            if b"\\" not in line:
                count += line.count(b"^")
            else:
                count += sum(1 for m in _ESCAPE_OR_UNIT.finditer(line) if m.group(0) == b"^")
    return count


def run(pipeline, input_path, output_path):
    """Runs one pipeline over the UTF-8 text `input_path`; returns the Measure and the lexical units written.
    The error output of stage i goes beside `output_path`, as <output>.<i>.err."""
    output_path = Path(output_path)
    stderr_paths = [output_path.with_name(f"{output_path.name}.{i}.err") for i in range(len(pipeline))]
    measure, _ = timing.run_pipeline(pipeline, stdin_path=input_path, stdout_path=output_path,
                                     stderr_paths=stderr_paths)
    if any(measure.statuses):
        errors = "".join(p.read_text(errors="replace") for p in stderr_paths if p.exists())
        raise ReferenceError(f"{' | '.join(' '.join(a) for a in pipeline)} failed "
                             f"(status {measure.statuses}):\n{errors}")
    return measure, count_units(output_path)
