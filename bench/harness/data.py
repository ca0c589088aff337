"""Where the shared benchmark data (eltec-fra, eltec-fra-small, ud-french-gsd-dev) lie: the folder given by
the option --data, else by the environment variable VIRDALON_BENCH_DATA, else ../shared/bench-data beside the
checkout (or beside a folder above it, as for a worktree)."""

import os
from pathlib import Path

ENVIRONMENT = "VIRDALON_BENCH_DATA"
HELP = f"folder of the shared benchmark data (default ${ENVIRONMENT}, else ../shared/bench-data beside the checkout)"


def data_folder(repo, option=None, environ=None):
    """The data folder: `option` when given, else the environment's, else the one found beside `repo`."""
    environ = os.environ if environ is None else environ
    if option:
        return Path(option)
    if environ.get(ENVIRONMENT):
        return Path(environ[ENVIRONMENT])
    repo = Path(repo).resolve()
    beside = [p / "shared" / "bench-data" for p in repo.parents]
    return next((p for p in beside if p.is_dir()), repo.parent / "shared" / "bench-data")
