"""Judging messages: the boxes a run showed against what it did."""




def errors_in(output):
    return [l for l in output.splitlines() if "Erreur :" in l]


def judge_second_run(report, commands, drives, first_output, status, output, errors, rows, what):
    """A run over the folders of an earlier one ends with exit 0 and no "Erreur :" but those the
    earlier run showed too (a script's own planted faults)."""
    if status != 0:
        report.fail(what, None, f"exit status {status}: {errors.strip()[:300]}")
    expected = set(errors_in(first_output))
    for line in errors_in(output):
        if line not in expected:
            report.fail(what, None, line[:300])
