"""The tagging window's commands run through the headless driver virdalon-script, one process a command,
as a user would run them: the tagging window, the list file chosen in "Localiser le répertoire", the menu
entry, and the message that ends the command."""

from dataclasses import dataclass
from pathlib import Path

from . import timing


@dataclass(frozen=True)
class Command:
    label: str      # as printed in the table
    caption: str    # menu entry under "&Etablissement"
    done: str       # text of the message the command shows when it has run to its end


COMMANDS = (
    Command("Segmentation", "&Segmentation", "Segmenté et indexé en "),
    Command("Passe automatique", "Passe automatique", "Terminé !"),
    Command("Composés", "Composés", "Terminé en "),
    Command("Réindexer", "Réindexer", "Réindexé en "),
)


class DriverError(Exception):
    pass


def quote(word):
    """A script word: quoted, with a quote inside doubled."""
    return '"' + word.replace('"', '""') + '"'


def script_text(home, corpus_drive_folder, corpus_name, command=None):
    """The script of one command. Drive c is `home` (which holds KELMORAN/kelmo_res), drive d the folder that
    holds the corpus folder `corpus_name`. Without a command, the start-up alone."""
    lines = [
        f"drive c {quote(str(home))}",
        f"drive d {quote(str(corpus_drive_folder))}",
        "start",
    ]
    if command is not None:
        lines += [
            "key Form1 F2",
            f"file {quote('d:/' + corpus_name + '/REPERTOIRE.txt')}",
            f"menu Form2 {quote('&Etablissement')} {quote(command.caption)}",
            f"expect message {quote(command.done)}",
        ]
    return "\n".join(lines) + "\n"


def run_command(program, work, home, corpus_drive_folder, corpus_name, command=None):
    """Runs one command (or the start-up alone) under GNU time. Returns the Measure and the driver's output.
    Raises DriverError with the driver's error output when the script did not run to its end."""
    name = command.caption.strip("&").replace(" ", "_") if command else "demarrage"
    work = Path(work)
    script = work / f"{name}.vds"
    script.write_text(script_text(home, corpus_drive_folder, corpus_name, command), encoding="utf-8")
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
    if command is not None and not any(line.startswith("MESSAGE: " + command.done) for line in output.splitlines()):
        raise DriverError(f"{command.label}: the command did not run to its end\n--- output\n{output}")
    return measure, output
