#!/usr/bin/env python3
"""The layer check (scripts/check_layers.py) on small trees: each row is one way a file, a target or a
library's objects could reach a layer above its own, or a way that must stay allowed. The symbol rows
compile small libraries with the compiler CXX and the archiver AR of the environment (c++ and ar
without them).

    check_layers_test.py"""
import os
import shutil
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check_layers.py"

# Headers every tree holds, so that includes resolve to real files as they do in the repository.
BASE = {
    "src/platform/text.h": "",
    "src/toolkit/keys.h": "",
    "src/members/form1_members.h": "",
    "src/shell/form1.h": "",
    "src/statistics/maps/graticule.h": "",
    "gui/desktop.h": "",
    "facmap/matrix.h": "",
    "tests/support/headless_app.h": "",
}

# (name, files of the row, the faults the check must give: one fragment each, in the check's order).
# A file whose content starts with "->" is a symbolic link to the rest.
INCLUDE_ROWS = [
    ("downward includes, siblings and system headers pass",
     {"src/shell/commands.cpp": '#include "toolkit/keys.h"\n#include <vector>\n#include <QWidget>\n'
                                '#include "form1.h"\n#include "members/form1_members.h"\n',
      "src/platform/files.cpp": '#include "text.h"\n#include "platform/text.h"\n#include <sys/stat.h>\n',
      "gui/view.cpp": '#include "gui/desktop.h"\n#include "shell/form1.h"\n',
      "facmap/main.cpp": '#include "facmap/matrix.h"\n#include "platform/text.h"\n#include <Eigen/Dense>\n'},
     []),
    ("includes in comments, strings and raw strings are no includes",
     {"src/toolkit/quiet.cpp": '// #include "shell/form1.h"\n/* #include "shell/form1.h" */\n'
                               'const char* a = "/* not a comment";\n#include "toolkit/keys.h"\n'
                               'const char* b = R"x(\n#include "shell/form1.h"\n)x";\nint n = 1\'000; // \'\n'},
     []),
    ("quoted upward", {"src/toolkit/up.cpp": '#include "shell/form1.h"\n'},
     ["src/toolkit/up.cpp:1: toolkit may not include src/shell/form1.h"]),
    ("relative upward", {"src/toolkit/rel.cpp": '\n#include "../shell/form1.h"\n'},
     ["src/toolkit/rel.cpp:2: toolkit may not include src/shell/form1.h"]),
    ("angle brackets", {"src/toolkit/angle.cpp": "#include <shell/form1.h>\n"},
     ["toolkit may not include src/shell/form1.h"]),
    ("a step back inside the name", {"src/toolkit/dots.cpp": '#include "toolkit/../shell/form1.h"\n'},
     ["toolkit may not include src/shell/form1.h"]),
    ("symbolic link to a header", {"src/toolkit/alias.h": "->../shell/form1.h",
                                   "src/toolkit/link.cpp": '#include "toolkit/alias.h"\n'},
     ["src/toolkit/link.cpp:1: toolkit may not include src/shell/form1.h"]),
    ("symbolic link to a folder", {"src/toolkit/up": "->../shell",
                                   "src/toolkit/folder.cpp": '#include "up/form1.h"\n'},
     ["toolkit may not include src/shell/form1.h"]),
    ("sources in a folder linked from elsewhere", {"elsewhere/x.cpp": '#include "shell/form1.h"\n',
                                                   "src/toolkit/ext": "->../../elsewhere"},
     ["src/toolkit/ext/x.cpp:1: toolkit may not include src/shell/form1.h"]),
    ("name made by a macro", {"src/toolkit/macro.cpp": '#define HEADER "shell/form1.h"\n#include HEADER\n'},
     ["src/toolkit/macro.cpp:2: #include HEADER names its header through a macro"]),
    ("comment before the hash", {"src/toolkit/comment.cpp": '/* x */ #include "shell/form1.h"\n'},
     ["toolkit may not include src/shell/form1.h"]),
    ("directive cut by a line splice", {"src/toolkit/splice.cpp": 'int a;\n#inc\\\nlude "shell/form1.h"\n'},
     ["src/toolkit/splice.cpp:2: toolkit may not include src/shell/form1.h"]),
    ("digraph and include_next", {"src/toolkit/digraph.cpp": '%:include "shell/form1.h"\n'
                                                             '#include_next <shell/form1.h>\n'},
     ["digraph.cpp:1: toolkit may not", "digraph.cpp:2: toolkit may not"]),
    ("a string that seems to open a comment", {"src/toolkit/string.cpp": 'const char* a = "/*";\n'
                                                                         '#include "shell/form1.h"\n// */\n'},
     ["src/toolkit/string.cpp:2: toolkit may not include src/shell/form1.h"]),
    ("spelled from the root", {"src/toolkit/root.cpp": '#include "src/shell/form1.h"\n'},
     ["toolkit may not include src/shell/form1.h"]),
    ("test code from the core", {"src/toolkit/tests.cpp": '#include "tests/support/headless_app.h"\n'},
     ["toolkit may not include tests/support/headless_app.h, which is in no layer"]),
    ("facmap from the front end", {"gui/map.cpp": '#include "facmap/matrix.h"\n'},
     ["gui may not include facmap/matrix.h"]),
    ("another window's subsystem and members",
     {"src/tagging/autotag/other.cpp": '#include "members/form1_members.h"\n#include "statistics/maps/graticule.h"\n'},
     ["tagging/autotag may not include src/members/form1_members.h",
      "tagging/autotag may not include src/statistics/maps/graticule.h"]),
    ("above the tree", {"src/toolkit/outside.cpp": '#include "../../../etc/x.h"\n'},
     ["../../../etc/x.h lies outside the repository"]),
    ("a header kept to some files of its folder, included by others",
     {"src/exploration/index/query_run.h": "#pragma once\n// The query in hand. Not for use outside the query\n"
                                           "// engine's own files (query_engine.cpp, query_record*).\n",
      "src/exploration/index/query_engine.cpp": '#include "exploration/index/query_run.h"\n',
      "src/exploration/index/query_record_start.cpp": '#include "query_run.h"\n',
      "src/exploration/index/query_commands.cpp": '#include "exploration/index/query_run.h"\n',
      "src/exploration/views/concordance.cpp": '\n#include "../index/query_run.h"\n',
      "tests/exploration/index/query_run_test.cpp": '#include "exploration/index/query_run.h"\n'},
     ["src/exploration/index/query_commands.cpp:1: src/exploration/index/query_commands.cpp may not include "
      "src/exploration/index/query_run.h, kept to query_engine.cpp, query_record* beside it",
      "src/exploration/views/concordance.cpp:2: src/exploration/views/concordance.cpp may not include "
      "src/exploration/index/query_run.h"]),
    ("a header that says it is kept to some files and names none",
     {"src/toolkit/inner.h": "#pragma once\n// The steps of the keys; not for use elsewhere.\n"},
     ["src/toolkit/inner.h: says it is not for use outside some files but names none"]),
    # The mark holds however it is commented: a block over lines (with or without its column of "*"),
    # a documentation block, "///" lines; a mark inside a string literal is no mark.
    ("the mark in block and documentation comments",
     {"src/toolkit/block.h": "#pragma once\n/* The steps of the keys; not for use\n   outside (keys.cpp). */\n",
      "src/toolkit/doc.h": "#pragma once\n/**\n * The steps of the keys; not for\n * use outside\n"
                           " * (keys.cpp, doc_*).\n */\n",
      "src/toolkit/triple.h": "#pragma once\n/// The steps of the keys; not for use\n/// elsewhere (keys.cpp).\n",
      "src/toolkit/none.h": "#pragma once\n/*! The steps; not for use outside. */\n",
      "src/toolkit/quoted.h": "#pragma once\nconst char* a = \"not for use outside (keys.cpp)\";\n",
      "src/toolkit/keys.cpp": '#include "block.h"\n#include "doc.h"\n#include "triple.h"\n#include "quoted.h"\n',
      "src/toolkit/doc_user.cpp": '#include "doc.h"\n',
      "src/toolkit/other.cpp": '#include "block.h"\n#include "doc.h"\n#include "triple.h"\n#include "quoted.h"\n'},
     ["src/toolkit/none.h: says it is not for use outside some files but names none",
      "src/toolkit/other.cpp:1: src/toolkit/other.cpp may not include src/toolkit/block.h, kept to keys.cpp",
      "src/toolkit/other.cpp:2: src/toolkit/other.cpp may not include src/toolkit/doc.h, kept to keys.cpp, doc_*",
      "src/toolkit/other.cpp:3: src/toolkit/other.cpp may not include src/toolkit/triple.h, kept to keys.cpp"]),
]

# Targets of a build: name -> (folder, direct links as the configuration lists them).
ALLOWED_TARGETS = {
    "vd_warnings": ("", []),
    "platform": ("src/platform", ["vd_warnings", "Threads::Threads", "$<LINK_ONLY:vd_warnings>"]),
    "toolkit": ("src/toolkit", ["platform"]),
    "members": ("src/members", ["toolkit"]),
    "autotag": ("src/tagging/autotag", ["toolkit", "members"]),
    "shell": ("src/shell", ["members", "autotag"]),
    "gui": ("gui", ["shell", "Qt6::Widgets"]),
    "virdalon": ("app/virdalon", ["gui", "process_setup"]),
    "process_setup": ("app/process", ["vd_warnings"]),
    "facmap_core": ("facmap", ["platform", "Eigen3::Eigen"]),
    "headless_support": ("tests/support", ["shell"]),
    "shell_tests": ("tests/shell", ["shell", "gui", "headless_support", "GTest::gtest"]),
}

LINK_ROWS = [
    ("links along the layers pass", {}, []),
    ("upward link", {"toolkit": ("src/toolkit", ["platform", "shell"])},
     ["target toolkit (toolkit) may not link shell (shell)"]),
    ("upward link handed on to the dependents", {"toolkit": ("src/toolkit", ["platform", "$<LINK_ONLY:shell>"])},
     ["target toolkit (toolkit) may not link shell (shell)"]),
    ("another window's subsystem", {"maps": ("src/statistics/maps", ["toolkit"]),
                                    "autotag": ("src/tagging/autotag", ["toolkit", "maps"])},
     ["target autotag (tagging/autotag) may not link maps (statistics/maps)"]),
    ("Qt below the front end", {"shell": ("src/shell", ["members", "Qt6::Core"])},
     ["target shell (shell) may not link Qt (Qt6::Core)"]),
    ("test code linked into the core", {"toolkit": ("src/toolkit", ["platform", "headless_support"])},
     ["target toolkit (toolkit) may not link headless_support, which is in no layer"]),
    ("facmap linking the tagging", {"facmap_core": ("facmap", ["platform", "autotag"])},
     ["target facmap_core (facmap) may not link autotag (tagging/autotag)"]),
]

# Static libraries of a build for the symbol rows: name -> source of its one object. Each calls the layer
# below it through a declaration of its own, as a header would declare it; toolkit also calls the C library.
SYMBOL_LIBRARIES = {
    "platform": "namespace vd { int platform_call() { return 1; } }",
    "toolkit": "extern \"C\" int puts(const char*);\n"
               "namespace vd { int platform_call(); int toolkit_call() { puts(\"\"); return platform_call(); } }",
    "autotag": "namespace vd { int toolkit_call(); int autotag_call() { return toolkit_call(); } }",
    "maps": "namespace vd { int toolkit_call(); int maps_call() { return toolkit_call(); } }",
    "shell": "namespace vd { int autotag_call(); int shell_call() { return autotag_call(); } }",
    "facmap_core": "namespace vd { int platform_call(); int facmap_call() { return platform_call(); } }",
    "headless_support": "namespace vd { int shell_call(); int support_call() { return shell_call(); } }",
}
SYMBOL_TARGETS = {**ALLOWED_TARGETS, "maps": ("src/statistics/maps", ["toolkit"])}

SYMBOL_ROWS = [
    ("calls along the layers and into the system pass", {}, []),
    ("a declaration written by hand and a call upward",
     {"toolkit": "namespace vd { int shell_call(); int toolkit_call() { return shell_call(); } }"},
     ["library toolkit (toolkit) needs vd::shell_call() from shell (shell)"]),
    ("another window's subsystem", {"autotag": "namespace vd { int maps_call(); int autotag_call() { return maps_call(); } }"},
     ["library autotag (tagging/autotag) needs vd::maps_call() from maps (statistics/maps)"]),
    ("test code called from the core",
     {"toolkit": "namespace vd { int support_call(); int toolkit_call() { return support_call(); } }"},
     ["library toolkit (toolkit) needs vd::support_call() from headless_support, which is in no layer"]),
    ("facmap calling the toolkit",
     {"facmap_core": "namespace vd { int toolkit_call(); int facmap_call() { return toolkit_call(); } }"},
     ["library facmap_core (facmap) needs vd::toolkit_call() from toolkit (toolkit)"]),
]


# Archives already made, by source: rows share most of their libraries.
ARCHIVES = {}


def make_libraries(build: pathlib.Path, sources):
    """The static libraries of `sources` (name -> source) compiled into `build`, and the list of them that a
    configuration writes."""
    compiler, archiver = os.environ.get("CXX") or "c++", os.environ.get("AR") or "ar"
    lines = []
    for name, source in sources.items():
        folder = build / name
        folder.mkdir(parents=True)
        archive = folder / f"lib{name}.a"
        if (name, source) not in ARCHIVES:
            (folder / "lib.cpp").write_text(source + "\n")
            subprocess.run([compiler, "-c", "lib.cpp", "-o", "lib.o"], cwd=folder, check=True)
            subprocess.run([archiver, "rcs", archive.name, "lib.o"], cwd=folder, check=True)
            ARCHIVES[(name, source)] = archive.read_bytes()
        archive.write_bytes(ARCHIVES[(name, source)])
        lines.append(f"{name}\t{archive}\n")
    (build / "layer_libraries.txt").write_text("".join(lines))


def make_tree(root: pathlib.Path, files):
    for path, content in {**BASE, **files}.items():
        target = root / path
        target.parent.mkdir(parents=True, exist_ok=True)
        if content.startswith("->"):
            os.symlink(content[2:], target)
        else:
            target.write_text(content)


def make_graph(build: pathlib.Path, targets):
    """The link graph that a configuration writes into its build folder, for the given targets."""
    build.mkdir(parents=True, exist_ok=True)
    lines = [f"{name}\t{folder}\t{';'.join(links)}\n" for name, (folder, links) in targets.items()]
    (build / "layer_links.txt").write_text("".join(lines))
    if not (build / "layer_libraries.txt").exists():
        (build / "layer_libraries.txt").write_text("")


def run_check(*args):
    done = subprocess.run([sys.executable, str(CHECK), *map(str, args)], capture_output=True, text=True)
    lines = [line for line in done.stdout.splitlines() if "against the layers" not in line]
    return done.returncode, lines


class LayerCheck(unittest.TestCase):
    def check_rows(self, rows, prepare):
        for name, given, expected in rows:
            with self.subTest(name), tempfile.TemporaryDirectory() as scratch:
                args = prepare(pathlib.Path(scratch), given)
                status, lines = run_check(*args)
                if not expected:
                    self.assertEqual((status, lines), (0, ["layers: ok"]))
                    continue
                self.assertEqual(status, 1, lines)
                self.assertEqual(len(lines), len(expected), lines)
                for line, fragment in zip(lines, expected):
                    self.assertIn(fragment, line)

    def test_includes(self):
        def prepare(scratch, files):
            make_tree(scratch / "repo", files)
            return [scratch / "repo"]
        self.check_rows(INCLUDE_ROWS, prepare)

    def test_links(self):
        def prepare(scratch, changed):
            make_tree(scratch / "repo", {})
            make_graph(scratch / "build", {**ALLOWED_TARGETS, **changed})
            return [scratch / "repo", scratch / "build"]
        self.check_rows(LINK_ROWS, prepare)

    def test_symbols(self):
        def prepare(scratch, changed):
            make_tree(scratch / "repo", {})
            make_libraries(scratch / "build", {**SYMBOL_LIBRARIES, **changed})
            make_graph(scratch / "build", SYMBOL_TARGETS)
            return [scratch / "repo", scratch / "build"]
        self.check_rows(SYMBOL_ROWS, prepare)

    def test_a_library_not_built_fails(self):
        with tempfile.TemporaryDirectory() as scratch:
            root = pathlib.Path(scratch)
            make_tree(root / "repo", {})
            make_libraries(root / "build", {"platform": SYMBOL_LIBRARIES["platform"]})
            make_graph(root / "build", ALLOWED_TARGETS)
            shutil.rmtree(root / "build" / "platform")
            status, lines = run_check(root / "repo", root / "build")
            self.assertEqual(status, 1)
            self.assertEqual(len(lines), 1, lines)
            self.assertIn("symbols not checked: no ", lines[0])
            self.assertIn("libplatform.a: build the libraries first", lines[0])

    def test_a_build_folder_without_link_graph_fails(self):
        with tempfile.TemporaryDirectory() as scratch:
            make_tree(pathlib.Path(scratch) / "repo", {})
            status, lines = run_check(pathlib.Path(scratch) / "repo", pathlib.Path(scratch) / "build")
            self.assertEqual(status, 1)
            self.assertEqual(len(lines), 1)
            self.assertIn("links not checked: no layer_links.txt", lines[0])


if __name__ == "__main__":
    unittest.main()
