"""The commands run through the headless driver virdalon-script, one process a command, as a user would run
them: for the tagging window's, the list file chosen in "Localiser le répertoire", the menu entry, and the
message that ends the command; the home window's make and open the exploration index."""

from dataclasses import dataclass, field
from pathlib import Path
from typing import Optional

from . import timing


@dataclass(frozen=True)
class Command:
    label: str      # as printed in the table
    caption: str    # menu entry under "&Etablissement" (tagging window), or the name of the script
    # Text of the message the command shows when it has run to its end; None for a command that ends
    # without one, which must then show no message at all.
    done: Optional[str]
    # The script lines after the start-up, with {list} for the list file; empty for the tagging window's
    # "&Etablissement" entry `caption`.
    lines: tuple = field(default=())


def indexer(label, replace):
    """ "Indexer" without case distinction; `replace`: an index exists already and is replaced."""
    lines = ("answer N", "file {list}") + (("answer O",) if replace else ()) + (
        'menu Form1 "&Corpus" "Indexer"',)
    return Command(label, label, "Indexation terminée en ", lines)


# "&Ouvrir", then "VALIDATION" without a partition criterion.
OPEN = ("file {list}", "key Form1 Ctrl+O", "click Form1 PART_CRIT_OPT 10", "click Form1 NIVEAU_VAL_NEW")

COMMANDS = (
    Command("Segmentation", "&Segmentation", "Segmenté et indexé en "),
    indexer("Indexer", False),
    Command("Ouvrir + VALIDATION", "Ouvrir", None, OPEN),
    Command("Passe automatique", "Passe automatique", "Terminé !"),
    Command("Composés", "Composés", "Terminé en "),
    Command("Réindexer", "Réindexer", "Réindexé en "),
    indexer("Indexer (tagged)", True),
    Command("Ouvrir + VALIDATION (tagged)", "Ouvrir_etiquete", None, OPEN),
)


class DriverError(Exception):
    pass


def quote(word):
    """A script word: quoted, with a quote inside doubled."""
    return '"' + word.replace('"', '""') + '"'


def script_text(home, corpus_drive_folder, corpus_name, command=None, threads=None):
    """The script of one command. Drive c is `home` (which holds KELMORAN/kelmo_res), drive d the folder that
    holds the corpus folder `corpus_name`. Without a command, the start-up alone. `threads`: the setting
    fils_de_calcul (None: all the machine's cores)."""
    lines = [
        f"drive c {quote(str(home))}",
        f"drive d {quote(str(corpus_drive_folder))}",
    ]
    if threads is not None:
        lines.append(f"setting fils_de_calcul {threads}")
    lines.append("start")
    list_file = 'd:/' + corpus_name + '/REPERTOIRE.txt'
    if command is not None and command.lines:
        lines += [line.replace("{list}", quote(list_file)) for line in command.lines]
    elif command is not None:
        lines += [
            "key Form1 F2",
            f"file {quote(list_file)}",
            f"menu Form2 {quote('&Etablissement')} {quote(command.caption)}",
            f"expect message {quote(command.done)}",
        ]
    return "\n".join(lines) + "\n"


def run_command(program, work, home, corpus_drive_folder, corpus_name, command=None, threads=None):
    """Runs one command (or the start-up alone) under GNU time. Returns the Measure and the driver's output.
    Raises DriverError with the driver's error output when the script did not run to its end."""
    name = command.caption.strip("&").replace(" ", "_").replace("(", "").replace(")", "") if command else "demarrage"
    work = Path(work)
    script = work / f"{name}.vds"
    script.write_text(script_text(home, corpus_drive_folder, corpus_name, command, threads), encoding="utf-8")
    out_path = work / f"{name}.out"
    err_path = work / f"{name}.err"
    measure = timing.run_timed([str(program), str(script)], cwd=work, stdout_path=out_path, stderr_path=err_path)
    output = out_path.read_text(encoding="utf-8", errors="replace")
    if measure.statuses != [0]:
        errors = err_path.read_text(encoding="utf-8", errors="replace").strip()
        what = command.label if command else "start-up"
        raise DriverError(f"{what}: virdalon-script exited with status {measure.statuses[0]}\n"
                          f"--- output\n{output}--- errors\n{errors}")
    # A command that ends the application (a missing folder, say) stops the script with status 0 before its
    # message is checked: the message itself must be there.
    messages = [line for line in output.splitlines() if line.startswith("MESSAGE: ")]
    if command is not None and command.done is None and (messages or "Application terminée" in output):
        raise DriverError(f"{command.label}: the command did not run to its end\n--- output\n{output}")
    if command is not None and command.done is not None and not any(
            line.startswith("MESSAGE: " + command.done) for line in messages):
        raise DriverError(f"{command.label}: the command did not run to its end\n--- output\n{output}")
    return measure, output
