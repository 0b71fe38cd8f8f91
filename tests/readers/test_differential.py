#!/usr/bin/python3
# The comparison of readers_differential holds a model to what the real program did: a model that
# reads a line otherwise must never pass. Each case below is a real reading and a model's reading
# that part (or agree) in one way.

import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import differential  # noqa: E402


def model(keys=None, rejected=False):
    cells = {k: {"outcome": v[0], "value": v[1], "why": ""} for k, v in (keys or {}).items()}
    return {"rejected": rejected, "rejection": "refused" if rejected else "", "keys": cells}


class Compare(unittest.TestCase):
    def setUp(self):
        folder = tempfile.mkdtemp()
        self.addCleanup(lambda: __import__("shutil").rmtree(folder))
        self.path = os.path.join(folder, "case.env")

    def parted(self, line, real, reading):
        with open(self.path, "wb") as f:
            f.write(b"B=bee\n" + line + b"Z=zed\n")
        return differential.compare(real, reading, self.path, line)

    def test_cases(self):
        plain = {"B": ("value", "bee"), "Z": ("value", "zed")}
        cases = [
            # name, line, real reading, model's keys (or "rejected"), whether they agree
            ("same value", b"A=x\n", {"vars": {"B": "bee", "A": "x", "Z": "zed"}}, {"A": ("value", "x")}, True),
            ("other value", b"A=x\n", {"vars": {"B": "bee", "A": "x", "Z": "zed"}}, {"A": ("value", "y")}, False),
            ("value the program lacks", b"A=x\n", {"vars": {"B": "bee", "Z": "zed"}}, {"A": ("value", "x")}, False),
            ("key the model lacks", b"A=x\n", {"vars": {"B": "bee", "A": "x", "Z": "zed"}}, {}, False),
            ("named without a value", b"A\n", {"vars": {"B": "bee", "A": None, "Z": "zed"}}, {}, True),
            ("refused by both", b"A-B=1\n", {"error": "bad name"}, "rejected", True),
            ("refused by the program only", b"A-B=1\n", {"error": "bad name"}, {}, False),
            ("refused by the model only", b"A=x\n", {"vars": {"B": "bee", "A": "x", "Z": "zed"}}, "rejected", False),
            ("environment, same value", b"A=$C\n", {"vars": {"B": "bee", "A": "", "Z": "zed"}}, {"A": ("dependsOnEnvironment", "")}, True),
            ("environment, key alone", b"A\n", {"vars": {"B": "bee", "Z": "zed"}}, {"A": ("dependsOnEnvironment", "")}, True),
            ("environment, other value", b"A=${C:-d}\n", {"vars": {"B": "bee", "A": "d", "Z": "zed"}}, {"A": ("dependsOnEnvironment", "")}, False),
            ("command that ran", b"A=$(echo hi)\n", {"vars": {"B": "bee", "A": "hi", "Z": "zed"}, "ran": True}, {"A": ("runsCommand", "")}, True),
            ("command that did not run", b"A=$(echo hi)\n", {"vars": {"B": "bee", "A": "$(echo hi)", "Z": "zed"}}, {"A": ("runsCommand", "")}, False),
            ("command the model misses", b"A=$(echo hi)\n", {"vars": {"B": "bee", "A": "hi", "Z": "zed"}, "ran": True}, {"A": ("value", "hi")}, False),
            ("word after an assignment", b"A=hello world\n", {"vars": {"B": "bee", "Z": "zed"}, "tried": ["world"], "ran": True}, {}, False),
            ("word run, model says so", b"A=hello world\n", {"vars": {"B": "bee", "Z": "zed"}, "tried": ["world"], "ran": True}, {"A": ("runsCommand", "hello")}, True),
            ("first word tried", b"A = 1\n", {"vars": {"B": "bee", "Z": "zed"}, "tried": ["A"], "ran": True}, {}, True),
        ]
        for name, line, real, keys, agree in cases:
            with self.subTest(name):
                reading = model(rejected=True) if keys == "rejected" else model(dict(plain, **keys))
                self.assertEqual(self.parted(line, real, reading) == [], agree)

    def test_environment(self):
        environment = {"C": "env-C", "Z": "env-Z"}
        clean = {"vars": {"B": "bee", "A": "", "Z": "zed"}}
        filled = {"vars": {"B": "bee", "A": "env-C", "Z": "env-Z"}}
        cases = [
            ("fixed value that changes", {"A": ("value", "")}, False),
            ("depends, and changes", {"A": ("dependsOnEnvironment", "")}, True),
            ("a key the environment holds is left out", {"A": ("dependsOnEnvironment", ""), "Z": ("value", "zed")}, True),
        ]
        for name, keys, agree in cases:
            with self.subTest(name):
                reading = model(dict({"B": ("value", "bee")}, **keys))
                self.assertEqual(differential.compare_in_environment(clean, filled, reading, environment) == [], agree)


if __name__ == "__main__":
    unittest.main()
