"""The folder the scan tests run the batch program in: the example point
files and the result of their run, whose affine matrix gives the exact
carried coordinates to compare with."""

import json
import os
import shutil
import subprocess
import tempfile
from fractions import Fraction


class SurveyFolder:
    """A temporary folder with the example point files and a saved result
    (r.json); `A` and `t` are its affine matrix as exact fractions, `result`
    the whole result."""

    def __init__(self, batch, source, prefix):
        self.batch = batch
        self.path = tempfile.mkdtemp(prefix=prefix)
        for name in ("startsystem.txt", "zielsystem.txt"):
            shutil.copy(os.path.join(source, "examples", name), self.path)
        done = self.run("startsystem.txt", "zielsystem.txt", "--json", "r.json")
        assert done.returncode == 0, done.stderr
        with open(self.file("r.json")) as f:
            self.result = json.load(f)
        affine = self.result["affine"]
        self.A = [[Fraction(v) for v in row[:3]] for row in affine]
        self.t = [Fraction(row[3]) for row in affine]

    def file(self, name):
        return os.path.join(self.path, name)

    def write(self, name, data):
        with open(self.file(name), "wb") as f:
            f.write(data)
        return name

    def read(self, name):
        with open(self.file(name), "rb") as f:
            return f.read()

    def run(self, *args):
        return subprocess.run([self.batch, *args], cwd=self.path, capture_output=True, text=True)

    def carried(self, value):
        """`value` carried exactly by the affine matrix."""
        return [sum(a * Fraction(x) for a, x in zip(row, value)) + t for row, t in zip(self.A, self.t)]

    def remove(self):
        shutil.rmtree(self.path)
