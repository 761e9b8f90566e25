"""scripts/check-layers on small trees: each case plants includes and names the problems it must report."""
import importlib.machinery
import importlib.util
import os
import tempfile
import textwrap
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "check-layers")
loader = importlib.machinery.SourceFileLoader("check_layers", SCRIPT)
spec = importlib.util.spec_from_loader("check_layers", loader)
check_layers = importlib.util.module_from_spec(spec)
loader.exec_module(check_layers)

# Two branches over one base, a group of two folders, a layer above both branches.
TABLE = """\
# test table
base:   base        |
mid:    left right  | base
draw:   draw        | base
top:    top         | mid draw
"""

CLEAN = {
    "base/Util.h": '#pragma once\n#include <vector>\n#include "base/Other.h"\n',
    "base/Other.h": "#pragma once\n",
    "left/A.h": '#pragma once\n#include "right/B.h"\n#include "base/Util.h"\n',
    "right/B.h": '#pragma once\n#include "left/A.h"\n',
    "draw/D.cpp": '#include "base/Util.h"\n#include "imgui_impl/backend.h"\n',
    "top/T.cpp": '#include "left/A.h"\n#include "draw/D.h"\n#include "base/Util.h"\n',
}


def build_tree(root, files, table=TABLE):
    os.makedirs(os.path.join(root, "src"))
    with open(os.path.join(root, "src", "layers.txt"), "w") as f:
        f.write(table)
    for rel, text in files.items():
        path = os.path.join(root, "src", rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)


class CheckLayers(unittest.TestCase):
    def run_check(self, files, table=TABLE):
        with tempfile.TemporaryDirectory() as root:
            build_tree(root, files, table)
            problems, _ = check_layers.check(root)
        return problems

    def test_a_tree_in_order_passes(self):
        self.assertEqual(self.run_check(CLEAN), [])

    def test_includes_against_the_order_are_named_by_file_and_line(self):
        cases = [
            # (file, text, expected start of the one problem)
            ("base/Up.h", '#pragma once\n\n#include "top/T.h"\n',
             "src/base/Up.h:3: #include \"top/T.h\": layer 'base' may not include layer 'top'"),
            ("base/Mid.cpp", '  #  include "left/A.h"\n',
             "src/base/Mid.cpp:1:"),
            # Beside, not below: the branches do not see each other.
            ("draw/Side.cpp", '#include "right/B.h"\n',
             "src/draw/Side.cpp:1: #include \"right/B.h\": layer 'draw' may not include layer 'mid'"),
            ("left/Draws.h", '#pragma once\n#include "draw/D.h"\n',
             "src/left/Draws.h:2:"),
            # A folder nobody placed in a layer.
            ("top/New.cpp", '#include "stray/S.h"\n',
             "src/top/New.cpp:1: #include \"stray/S.h\": src/stray/ is in no layer"),
        ]
        for rel, text, expected in cases:
            with self.subTest(file=rel):
                files = dict(CLEAN)
                files[rel] = text
                if rel == "top/New.cpp":
                    files["stray/S.h"] = "#pragma once\n"
                problems = [p for p in self.run_check(files) if not p.startswith("src/stray/:")]
                self.assertEqual(len(problems), 1, problems)
                self.assertTrue(problems[0].startswith(expected), problems[0])

    def test_a_folder_in_no_layer_is_reported(self):
        files = dict(CLEAN)
        files["stray/S.cpp"] = '#include "base/Util.h"\n'
        self.assertEqual(self.run_check(files), ["src/stray/: the folder is in no layer of src/layers.txt"])

    def test_a_temporary_allowance_covers_its_file_only_and_must_stay_in_use(self):
        table = TABLE + "temporary base/Format.cpp: left top\n"
        files = dict(CLEAN)
        files["base/Format.cpp"] = '#include "left/A.h"\n#include "top/T.h"\n'
        self.assertEqual(self.run_check(files, table), [])

        files["base/Other.cpp"] = '#include "left/A.h"\n'
        self.assertEqual(len(self.run_check(files, table)), 1)

        files = dict(CLEAN)
        files["base/Format.cpp"] = '#include "left/A.h"\n'
        problems = self.run_check(files, table)
        self.assertEqual(len(problems), 1, problems)
        self.assertIn("temporary allowance of src/base/Format.cpp for top is no longer used", problems[0])

    def test_a_broken_table_is_reported(self):
        cases = [
            ("base: base\n", "cannot read the line"),
            ("base: base |\nmid: mid | nowhere\n", "builds on 'nowhere', which is not a lower layer"),
            ("mid: mid | base\nbase: base |\n", "builds on 'base', which is not a lower layer"),
            ("base: base |\nother: base | base\n", "folder 'base' is already in layer 'base'"),
        ]
        for table, expected in cases:
            with self.subTest(table=table):
                problems = self.run_check({"base/Util.h": "#pragma once\n"}, table)
                self.assertEqual(len(problems), 1, problems)
                self.assertIn(expected, problems[0])


if __name__ == "__main__":
    unittest.main()
