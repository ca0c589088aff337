#!/usr/bin/env python3
"""Fails when a test of the build neither carries the CTest label "threads" nor runs with the thread watch
loaded (LD_PRELOAD of tests/support/thread_watch.cpp's library): such a test could start threads that
the ThreadSanitizer build, which runs the label, never sees.

    check_thread_labels.py CTEST BUILD_DIR WATCH_LIBRARY
    check_thread_labels.py --json FILE WATCH_LIBRARY

The tests are those `ctest --show-only=json-v1` lists for BUILD_DIR (the discovered GoogleTest cases with
the environment the build gives them), or those of a file of that form."""
import json
import subprocess
import sys


def listed_tests(argv):
    if argv[1] == "--json":
        with open(argv[2], encoding="utf-8") as f:
            return json.load(f)["tests"]
    done = subprocess.run([argv[1], "--test-dir", argv[2], "--show-only=json-v1"], capture_output=True, text=True)
    if done.returncode != 0:
        raise ValueError(f"ctest could not list the tests: {done.stderr.strip()}")
    return json.loads(done.stdout)["tests"]


def watched(environment, watch):
    """Whether an ENVIRONMENT list preloads the watch library (LD_PRELOAD holds blank- or colon-separated
    paths)."""
    for entry in environment:
        if entry.startswith("LD_PRELOAD="):
            if watch in entry[len("LD_PRELOAD="):].replace(":", " ").split():
                return True
    return False


def unguarded(tests, watch):
    """The names of the tests with neither the label nor the watch, in the listed order."""
    names = []
    for test in tests:
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        labels = properties.get("LABELS", [])
        if "threads" in labels or watched(properties.get("ENVIRONMENT", []), watch):
            continue
        names.append(test["name"])
    return names


def main(argv):
    if len(argv) != 4:
        print(__doc__)
        return 2
    try:
        tests = listed_tests(argv)
    except (OSError, ValueError, KeyError) as e:
        print(f"tests not checked: {e}")
        return 1
    names = unguarded(tests, argv[3])
    for name in names:
        print(f"{name}: neither the label \"threads\" nor the thread watch (name it in the table of "
              "tests/CMakeLists.txt, or call vd_watch_threads after its add_test)")
    if names:
        print(f"{len(names)} of {len(tests)} test(s) unguarded")
        return 1
    print(f"threads: {len(tests)} test(s) labelled or watched")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
