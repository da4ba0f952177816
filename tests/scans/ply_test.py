"""The batch program's --ply read back by the tests' own PLY reader
(plyfile.py): the sample files of tests/data/scans and synthetic files in
every encoding, with --double and --shorten, after a run and with --apply;
and files that are broken or hostile, refused with the system's texts.

    ply_test.py ORTHAVION-BATCH SOURCE-DIR
"""

import math
import os
import struct
import subprocess
import sys
import unittest
from fractions import Fraction

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from plyfile import PlyFile, ascii_records, binary_records, header  # noqa: E402
from surveyfolder import SurveyFolder  # noqa: E402

BATCH, SOURCE = sys.argv[1], sys.argv[2]
del sys.argv[1:3]
SCANS = os.path.join(SOURCE, "tests", "data", "scans")


class Folder(SurveyFolder):
    """The survey's folder, with the shortened translation and the matrix
    that carries normals."""

    def __init__(self):
        super().__init__(BATCH, SOURCE, "orthavion-ply-")
        # The shortened transformation: the target centroid's X and Y less
        # their whole multiples of 10000.
        tc = self.result["target_centroid_m"]
        self.shift = [Fraction(10000 * math.trunc(tc[0] / 10000)), Fraction(10000 * math.trunc(tc[1] / 10000)), 0]
        a = [[float(v) for v in row] for row in self.A]
        det = (a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0])
               + a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]))
        # The inverse transpose: the cofactors over the determinant.
        self.normal_matrix = [[(a[(i + 1) % 3][(j + 1) % 3] * a[(i + 2) % 3][(j + 2) % 3]
                                - a[(i + 1) % 3][(j + 2) % 3] * a[(i + 2) % 3][(j + 1) % 3]) / det
                               for j in range(3)] for i in range(3)]

    def carried(self, x, shorten=False):
        p = super().carried(x)
        return [v - s for v, s in zip(p, self.shift)] if shorten else p

    def normal(self, n):
        length = math.sqrt(sum(v * v for v in n))
        if length == 0:
            return list(n)
        v = [sum(m * x for m, x in zip(row, n)) for row in self.normal_matrix]
        vl = math.sqrt(sum(x * x for x in v))
        return [x / vl * length for x in v]


FOLDER = None


def setUpModule():
    global FOLDER
    FOLDER = Folder()


def tearDownModule():
    FOLDER.remove()


def f32(x):
    return struct.unpack("<f", struct.pack("<f", float(x)))[0]


class Check:
    def __init__(self, test, data_in, data_out, to_double, shorten):
        self.t, self.i, self.o = test, PlyFile(data_in), PlyFile(data_out)
        self.to_double, self.shorten = to_double, shorten
        props = self.i.properties("vertex")
        self.types = {p[-1]: p[0] for p in props}
        self.normals = all(self.types.get(n) in ("float", "float32", "double", "float64") for n in ("nx", "ny", "nz"))

    def all(self):
        """Checks the output; returns the vertices that a float does not hold to 1 mm."""
        t, i, o = self.t, self.i, self.o
        t.assertEqual(len(o.header_lines), len(i.header_lines))
        element = None
        for a, b in zip(i.header_lines, o.header_lines):
            w = a.split()
            if w and w[0] == b"element":
                element = w[1]
            if self.to_double and element == b"vertex" and len(w) == 3 and w[0] == b"property" and \
                    w[2] in (b"x", b"y", b"z"):
                t.assertEqual(b, b"property double " + w[2] + a[len(a.rstrip(b"\r\n")):])
            else:
                t.assertEqual(b, a)
        for name, _, _ in i.elements:
            if name != "vertex":
                t.assertEqual([r[0] for r in o.records[name]], [r[0] for r in i.records[name]], name)
        t.assertEqual(o.rest, i.rest)
        return self.vertices()

    def vertices(self):
        t, i, o = self.t, self.i, self.o
        coarse = 0
        ascii = i.format == "ascii"
        t.assertEqual(len(o.records["vertex"]), len(i.records["vertex"]))
        for n, ((li, fi), (lo, fo)) in enumerate(zip(i.records["vertex"], o.records["vertex"])):
            vi = {name: (raw, value) for name, raw, value in fi}
            vo = {name: (raw, value) for name, raw, value in fo}
            ref = FOLDER.carried([vi[k][1] for k in "xyz"], self.shorten)
            out_float = not self.to_double and self.types["x"] in ("float", "float32")
            for k, axis in enumerate("xyz"):
                got = Fraction(vo[axis][1])
                if ascii:
                    tol = Fraction(5, 10**7) + Fraction(1, 10**8)
                elif out_float:
                    tol = abs(ref[k]) * Fraction(1, 2**23) + Fraction(1, 10**7)
                else:
                    tol = Fraction(1, 10**7)
                t.assertLessEqual(abs(got - ref[k]), tol, f"vertex {n + 1} {axis}")
            if out_float and any(abs(f32(r) - float(r)) > 0.0005 for r in ref):
                coarse += 1
            if self.normals:
                nref = FOLDER.normal([vi[k][1] for k in ("nx", "ny", "nz")])
                for k, axis in enumerate(("nx", "ny", "nz")):
                    t.assertAlmostEqual(vo[axis][1], nref[k], delta=2e-6, msg=f"vertex {n + 1} {axis}")
            carried = {"x", "y", "z"} | ({"nx", "ny", "nz"} if self.normals else set())
            for name in vi:
                if name not in carried:
                    t.assertEqual(vo[name][0], vi[name][0], f"vertex {n + 1} {name}")
            if ascii:
                t.assertEqual(lo[len(lo.rstrip(b"\r\n")):], li[len(li.rstrip(b"\r\n")):], "line end")
        return coarse


VERTEX_FULL = [["float", "x"], ["float", "y"], ["float", "z"], ["float", "nx"], ["float", "ny"], ["float", "nz"],
               ["uchar", "red"], ["uchar", "green"], ["uchar", "blue"], ["float", "confidence"]]
VERTEX_DOUBLE = [["double", "x"], ["double", "y"], ["double", "z"], ["float", "confidence"], ["short", "label"]]
FACE = [["list", "uchar", "int", "vertex_indices"], ["uchar", "flags"]]
MATERIAL = [["list", "uchar", "uchar", "name"], ["float", "shininess"]]


def vertex_rows(props, n):
    rows = []
    for k in range(n):
        x, y, z = 1250.0 + 1.37 * k, 2240.0 + 0.61 * (k % 11), 101.0 + 0.23 * (k % 5)
        nx, ny = 0.1 * (k % 3), -0.2
        nz = math.sqrt(1 - nx * nx - ny * ny)
        values = {"x": x, "y": y, "z": z, "nx": nx, "ny": ny, "nz": nz, "red": k % 256, "green": 7,
                  "blue": 255, "confidence": 0.5 + k, "label": -k}
        rows.append([values[p[-1]] for p in props])
    return rows


def synthetic_cases():
    cases = []
    faces = [[[0, 1, 2], 1], [[2, 3, 4, 5], 0], [[], 9]]
    materials = [[[65, 66], 0.25], [[], 1.5]]
    for fmt, order in (("binary_little_endian", "<"), ("binary_big_endian", ">")):
        for vertex in (VERTEX_FULL, VERTEX_DOUBLE):
            elements = [("material", 2, MATERIAL), ("vertex", 25, vertex), ("face", 3, FACE)]
            data = header(fmt, elements, ["made by plyfile.py", "second comment"]) + binary_records(
                order, MATERIAL, materials) + binary_records(order, vertex, vertex_rows(vertex, 25)) + \
                binary_records(order, FACE, faces) + b"trailing bytes"
            cases.append((f"{fmt} {vertex[0][0]}", data))
    for line_end in (b"\n", b"\r\n"):
        for vertex in (VERTEX_FULL, VERTEX_DOUBLE):
            elements = [("vertex", 12, vertex), ("face", 3, FACE)]
            body = ascii_records(vertex, vertex_rows(vertex, 12), line_end)
            body = body.replace(b" ", b" \t ", 3)  # tabs between fields are kept
            data = header("ascii", elements, ["ascii"], line_end) + b"  " + body + ascii_records(FACE, faces, line_end)
            cases.append((f"ascii {line_end!r} {vertex[0][0]}", data))
    return cases


def sample(name):
    with open(os.path.join(SCANS, name), "rb") as f:
        return f.read()


def real_cases():
    return [(n, sample(n)) for n in ("mesh.ply", "simple_text.ply", "simple_binary.ply", "text_extradim.ply")]


class CarriedFiles(unittest.TestCase):
    def carry(self, data, to_double, shorten):
        f = FOLDER
        f.write("in.ply", data)
        flags = (["--double"] if to_double else []) + (["--shorten"] if shorten else [])
        run = f.run("startsystem.txt", "zielsystem.txt", "--ply", "in.ply", "run.ply", *flags)
        self.assertEqual(run.returncode, 0, run.stderr)
        applied = f.run("--apply", "r.json", "--ply", "in.ply", "applied.ply", *flags)
        self.assertEqual(applied.returncode, 0, applied.stderr)
        self.assertEqual(f.read("applied.ply"), f.read("run.ply"))
        self.assertIn("Koordinaten kürzen? " + ("Ja" if shorten else "Nein"), run.stderr)
        coarse = Check(self, data, f.read("run.ply"), to_double, shorten).all()
        vertices = len(PlyFile(data).records["vertex"])
        status = run.stderr.strip().splitlines()[-1]
        expected = f"PLY-Datei transformiert: {vertices} Punkte"
        if coarse:
            self.assertRegex(status, "^" + expected + f"; {coarse} Punkte? als float nicht auf 1 mm genau "
                             r"\(erster: Datensatz [0-9]+\), --double schreibt double$")
        else:
            self.assertEqual(status, expected)

    def test_files(self):
        for name, data in synthetic_cases() + real_cases():
            for to_double, shorten in ((False, False), (True, False), (False, True)):
                with self.subTest(file=name, double=to_double, shorten=shorten):
                    self.carry(data, to_double, shorten)

    def test_ascii_vertices_over_many_blocks(self):
        # About 3 MB of vertex lines: blocks of 1 MiB on the worker threads.
        n = 40000
        elements = [("vertex", n, VERTEX_FULL), ("face", 1, FACE)]
        data = header("ascii", elements) + ascii_records(VERTEX_FULL, vertex_rows(VERTEX_FULL, n)) + \
            ascii_records(FACE, [[[0, 1, 2], 3]])
        self.carry(data, False, True)

    def test_a_pipe_is_carried_as_the_file(self):
        for name, data in synthetic_cases()[::2]:
            with self.subTest(file=name):
                FOLDER.write("in.ply", data)
                filed = FOLDER.run("--apply", "r.json", "--ply", "in.ply", "filed.ply")
                self.assertEqual(filed.returncode, 0, filed.stderr)
                piped = subprocess.run([BATCH, "--apply", "r.json", "--ply", "/dev/stdin", "piped.ply"],
                                       cwd=FOLDER.path, input=data, capture_output=True)
                self.assertEqual(piped.returncode, 0, piped.stderr)
                self.assertIn("Datenstrom wird gelesen, bitte warten", piped.stderr.decode())
                self.assertEqual(FOLDER.read("piped.ply"), FOLDER.read("filed.ply"))

    def test_float_coordinates_far_from_the_origin_are_named(self):
        data = sample("simple_binary.ply")
        FOLDER.write("in.ply", data)
        run = FOLDER.run("--apply", "r.json", "--ply", "in.ply", "out.ply")
        self.assertEqual(run.stderr.strip().splitlines()[-1],
                         "PLY-Datei transformiert: 3 Punkte; 3 Punkte als float nicht auf 1 mm genau "
                         "(erster: Datensatz 1), --double schreibt double")


def hostile_cases():
    """(name, bytes, the error's first line, the second line's opening)."""
    v = [["float", "x"], ["float", "y"], ["float", "z"]]
    rows = vertex_rows(v, 3)
    ok_ascii = ascii_records(v, rows)
    good = header("binary_little_endian", [("vertex", 3, v), ("face", 2, FACE)])
    return [
        ("unknown type", header("ascii", [("vertex", 3, [["float128", "x"], ["float", "y"], ["float", "z"]])]) + ok_ascii,
         "Unbekannter PLY-Datentyp: float128", "Datei"),
        ("list where a coordinate is expected",
         header("ascii", [("vertex", 3, [["list", "uchar", "float", "x"], ["float", "y"], ["float", "z"]])]) + ok_ascii,
         "Listen im Element „vertex“ werden nicht unterstützt (x, y und z müssen Zahlen sein)", "Datei"),
        ("integer coordinates", header("ascii", [("vertex", 3, [["int", "x"], ["float", "y"], ["float", "z"]])]) + ok_ascii,
         "x, y und z des Elements „vertex“ müssen float oder double sein", "Datei"),
        ("no z", header("ascii", [("vertex", 3, v[:2])]) + ok_ascii,
         "Element „vertex“ ohne die Eigenschaften x, y und z", "Datei"),
        ("no vertex element", header("ascii", [("point", 3, v)]) + ok_ascii, "PLY-Datei ohne Element „vertex“", "Datei"),
        ("binary vertices that lie", header("binary_little_endian", [("vertex", 10, v)]) + binary_records("<", v, rows),
         "Die Datei endet nach 3 der angegebenen 10 Datensätze des Elements „vertex“", "Datei"),
        ("faces that lie", good + binary_records("<", v, rows) + binary_records("<", FACE, [[[0, 1, 2], 1]]),
         "Die Datei endet nach 1 der angegebenen 2 Datensätze des Elements „face“", "Datensatz"),
        ("a list longer than the file", good + binary_records("<", v, rows) + b"\xff\x00\x00\x00",
         "Die Datei endet nach 0 der angegebenen 2 Datensätze des Elements „face“", "Datensatz"),
        ("negative list length",
         header("binary_big_endian", [("vertex", 3, v), ("face", 1, [["list", "char", "int", "i"]])])
         + binary_records(">", v, rows) + b"\xff",
         "Ungültige Listenlänge -1 im Element „face“", "Datensatz"),
        ("ascii vertices that lie", header("ascii", [("vertex", 5, v)]) + ok_ascii,
         "Die Datei endet nach 3 der angegebenen 5 Datensätze des Elements „vertex“", "Datensatz"),
        ("a field missing", header("ascii", [("vertex", 3, v)]) + b"1 2 3\n4 5\n6 7 8\n",
         "Zu wenige Felder im Datensatz des Elements „vertex“", "Datensatz 2"),
        ("a field that is no number", header("ascii", [("vertex", 2, v)]) + b"1 2 3\n4 abc 6\n",
         "„abc“ ist keine Zahl", "Datensatz 2"),
        ("a field with a NUL", header("ascii", [("vertex", 2, v)]) + b"1 2 3\n4 5\x006 6\n",
         "„5\ufffd6“ ist keine Zahl", "Datensatz 2"),
        ("a vertex line longer than 1 MiB", header("ascii", [("vertex", 3, v)]) + b"1 2 3\n4 5 6" + b" " * (1 << 20)
         + b"\n7 8 9\n", "Zeile der PLY-Datei länger als 1 MiB", "Datensatz 2"),
        ("no end_header", b"ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\n",
         "PLY-Kopf ohne „end_header“", "Datei"),
        ("no PLY file", b"LASF and more\n", "Keine PLY-Datei (die erste Zeile ist nicht „ply“)", "Datei"),
        ("unknown encoding", b"ply\nformat binary_middle_endian 1.0\nend_header\n",
         "Unbekanntes PLY-Format: format binary_middle_endian 1.0", "Datei"),
        ("a count that is no number", b"ply\nformat ascii 1.0\nelement vertex many\nend_header\n",
         "Ungültige PLY-Kopfzeile: element vertex many", "Datei"),
        ("a property before any element", b"ply\nformat ascii 1.0\nproperty float x\nend_header\n",
         "Ungültige PLY-Kopfzeile: property float x", "Datei"),
    ]


class HostileFiles(unittest.TestCase):
    def test_refused_with_the_system_texts_and_nothing_written(self):
        f = FOLDER
        for name, data, first, second in hostile_cases():
            with self.subTest(case=name):
                f.write("bad.ply", data)
                before = sorted(os.listdir(f.path))
                r = f.run("--apply", "r.json", "--ply", "bad.ply", "out.ply")
                self.assertEqual(r.returncode, 1, r.stderr)
                lines = r.stderr.strip().splitlines()
                self.assertEqual(lines[-2], first)
                where = f"„{f.file('bad.ply')}“"
                if second == "Datei":
                    self.assertEqual(lines[-1], "Datei: " + where)
                else:
                    self.assertTrue(lines[-1].startswith(second) and lines[-1].endswith(" in " + where), lines[-1])
                self.assertEqual(sorted(os.listdir(f.path)), before, "nothing written")


if __name__ == "__main__":
    unittest.main(verbosity=1)
