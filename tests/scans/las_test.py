"""The batch program's --las read back by the tests' own LAS reader
(lasfile.py): the sample files of tests/data/scans and synthetic files of
every version and point format, after a run and with --apply; and files
that are broken or hostile, refused with the system's texts.

    las_test.py ORTHAVION-BATCH SOURCE-DIR
"""

import os
import shutil
import struct
import subprocess
import sys
import unittest
from fractions import Fraction

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lasfile  # noqa: E402
from lasfile import LasFile, evlr, vlr, write_las  # noqa: E402
from surveyfolder import SurveyFolder  # noqa: E402

BATCH, SOURCE = sys.argv[1], sys.argv[2]
del sys.argv[1:3]
SCANS = os.path.join(SOURCE, "tests", "data", "scans")
CRS = 25832
WKT_IN_EPSG = b'AUTHORITY["EPSG","25832"]'
GEOKEYS_25832 = [1, 1, 0, 3, 1024, 0, 1, 1, 1025, 0, 1, 1, 3072, 0, 1, 25832]


class Folder(SurveyFolder):
    """The survey's folder, with the affine matrix also as doubles (`Ad`)."""

    def __init__(self):
        super().__init__(BATCH, SOURCE, "orthavion-las-")
        self.Ad = [row[:3] for row in self.result["affine"]]


FOLDER = None


def setUpModule():
    global FOLDER
    FOLDER = Folder()


def tearDownModule():
    FOLDER.remove()


def changed_header_fields(minor):
    """The header's bytes that carrying may change: the global encoding's
    WKT bit, the point offset and VLR count, the offset and bounds, the
    waveform data's start, the EVLRs' start and count."""
    fields = list(range(96, 104)) + list(range(155, 227))
    if minor >= 3:
        fields += range(227, 235)
    if minor == 4:
        fields += range(235, 247)
    return set(fields)


class Check:
    """What a carried file must be against its input."""

    def __init__(self, test, folder, data_in, data_out, crs):
        self.test, self.f = test, folder
        self.i, self.o = LasFile(data_in), LasFile(data_out)
        self.crs = crs

    def all(self):
        self.header()
        self.vlrs()
        self.records()
        self.after_points()

    def header(self):
        i, o, t = self.i, self.o, self.test
        t.assertEqual(len(o.header), len(i.header))
        changed = changed_header_fields(i.minor)
        for k in range(len(i.header)):
            if k not in changed and k not in (6, 7):
                t.assertEqual(o.header[k], i.header[k], f"header byte {k}")
        ge_in, ge_out = (struct.unpack_from("<H", x.header, 6)[0] for x in (i, o))
        wkt_bit = 1 << 4
        t.assertEqual(ge_out & ~wkt_bit, ge_in & ~wkt_bit)
        if self.crs and i.minor == 4:
            t.assertTrue(ge_out & wkt_bit)
        else:
            t.assertEqual(ge_out, ge_in)
        t.assertEqual(o.scale, i.scale)
        for off, s in zip(o.offset, o.scale):
            t.assertAlmostEqual(off / s, round(off / s), delta=1e-6, msg="offset a multiple of the scale")

    def vlrs(self):
        i, o, t = self.i, self.o, self.test
        kept = [v.bytes() for v in i.vlrs if not v.is_crs()]
        t.assertEqual([v.bytes() for v in o.vlrs[: len(kept)]], kept)
        added = o.vlrs[len(kept):]
        if not self.crs:
            t.assertEqual(added, [])
        else:
            t.assertEqual(len(added), 1)
            a = added[0]
            t.assertEqual(a.user, b"LASF_Projection")
            if i.minor == 4:
                t.assertEqual(a.record, 2112)
                t.assertTrue(a.payload.endswith(b"\0") and WKT_IN_EPSG in a.payload)
            else:
                t.assertEqual(a.record, 34735)
                t.assertEqual(list(struct.unpack(f"<{len(a.payload) // 2}H", a.payload)), GEOKEYS_25832)
        t.assertEqual(o.padding, i.padding)
        t.assertEqual(o.point_offset, lasfile.HEADER_SIZES[i.minor] + (len(i.header) - lasfile.HEADER_SIZES[i.minor])
                      + sum(len(v.bytes()) for v in o.vlrs) + len(o.padding))

    def records(self):
        i, o, t, f = self.i, self.o, self.test, self.f
        t.assertEqual(len(o.records), len(i.records))
        wave = lasfile.WAVE_DIRECTION.get(i.point_format)
        written = []
        for n, (ri, ro) in enumerate(zip(i.records, o.records)):
            t.assertEqual(len(ro), len(ri))
            ref = f.carried([Fraction(k) * Fraction(s) + Fraction(off) for k, s, off in zip(i.xyz(ri), i.scale, i.offset)])
            w = o.coordinates(ro)
            for k in range(3):
                t.assertLessEqual(abs(Fraction(w[k]) - ref[k]), Fraction(o.scale[k]) / 2 + Fraction(1, 10**8),
                                  f"record {n + 1} axis {k}")
            written.append(w)
            if wave is None:
                t.assertEqual(ro[12:], ri[12:], f"record {n + 1}")
                continue
            t.assertEqual(ro[12:wave], ri[12:wave])
            t.assertEqual(ro[wave + 12:], ri[wave + 12:])
            d = struct.unpack_from("<3f", ri, wave)
            e = struct.unpack_from("<3f", ro, wave)
            for k in range(3):
                expected = sum(a * x for a, x in zip(f.Ad[k], d))
                t.assertAlmostEqual(e[k], expected, delta=1e-6 * max(1.0, abs(expected)))
        if written:
            t.assertEqual(o.least, tuple(min(w[k] for w in written) for k in range(3)))
            t.assertEqual(o.greatest, tuple(max(w[k] for w in written) for k in range(3)))

    def after_points(self):
        i, o, t = self.i, self.o, self.test
        t.assertEqual(o.between, i.between)
        t.assertEqual([e.bytes() for e in o.evlrs], [e.bytes() for e in i.evlrs if not e.is_crs()])
        t.assertEqual(o.after, i.after)
        t.assertEqual(o.evlr_count, len(o.evlrs))
        if i.waveform_start:
            length = 60
            t.assertEqual(o.data[o.waveform_start:][:length], i.data[i.waveform_start:][:length])


def real_files():
    names = [n for n in sorted(os.listdir(SCANS)) if n.endswith(".las")]
    names += [os.path.join("permutations", n) for n in sorted(os.listdir(os.path.join(SCANS, "permutations")))]
    return names


def sample_points(n):
    return [(1250.0 + 7.31 * k, 2240.0 + 3.17 * (k % 13), 101.0 + 0.37 * (k % 7)) for k in range(n)]


GEOKEYS_START = struct.pack("<16H", 1, 1, 0, 3, 1024, 0, 1, 1, 1025, 0, 1, 1, 3072, 0, 1, 31467)


def synthetic_cases():
    """(name, bytes) of every version and the point formats it knows."""
    formats = {0: range(2), 1: range(2), 2: range(4), 3: range(6), 4: range(11)}
    cases = []
    for minor, fmts in formats.items():
        for pf in fmts:
            vlrs = [vlr(b"LASF_Projection", 34735, GEOKEYS_START),
                    vlr(b"orthavion", 7, b"kept as it is \x00\x01\x02"),
                    vlr(b"LASF_Projection", 2112, b'PROJCS["start"]\0')]
            evlrs, between = (), b""
            if minor == 3:
                # 1.3 holds the waveform data after the points.
                between = evlr(b"LASF_Spec", 65535, b"\x10\x20\x30" * 5)
            if minor == 4:
                between = b"\x5A\x5B"
                evlrs = [evlr(b"orthavion", 9, b"first EVLR"),
                         evlr(b"LASF_Projection", 2112, b'PROJCS["start"]\0'),
                         evlr(b"LASF_Spec", 65535, b"\x11\x22\x33" * 7)]
            n = 40 + pf
            waves = [(0.1 * (k % 5) - 0.2, 0.3, -0.9) for k in range(n)]
            data = write_las(minor, pf, sample_points(n), vlrs=vlrs, padding=b"\xAB\xCD", between=between,
                             evlrs=evlrs, waves=waves, seed=minor * 16 + pf)
            if minor == 3:
                d = bytearray(data)
                struct.pack_into("<Q", d, lasfile.WAVEFORM_START, len(data) - len(between))
                data = bytes(d)
            cases.append((f"1.{minor}_{pf}", data))
    return cases


class CarriedFiles(unittest.TestCase):
    def carry_both_ways(self, name, crs):
        """Carries `name` after a run and with --apply; checks the output
        and that both are the same."""
        f = FOLDER
        extra = ["--target-crs", f"EPSG:{CRS}"] if crs else []
        run = f.run("startsystem.txt", "zielsystem.txt", "--las", name, "run.las", *extra)
        self.assertEqual(run.returncode, 0, run.stderr)
        status = run.stderr.strip().splitlines()[-1]
        points = LasFile(f.read(name)).points
        self.assertEqual(status, f"LAS-Datei transformiert: {points} Punkte, "
                         + (f"Koordinatensystem EPSG:{CRS}" if crs else "ohne Koordinatensystem"))
        applied = f.run("--apply", "r.json", "--las", name, "applied.las", *extra)
        self.assertEqual(applied.returncode, 0, applied.stderr)
        self.assertEqual(f.read("applied.las"), f.read("run.las"))
        Check(self, f, f.read(name), f.read("run.las"), crs).all()

    def test_real_files(self):
        for name in real_files():
            for crs in (False, True):
                with self.subTest(file=name, crs=crs):
                    shutil.copy(os.path.join(SCANS, name), FOLDER.file("in.las"))
                    self.carry_both_ways("in.las", crs)

    def test_synthetic_files(self):
        for name, data in synthetic_cases():
            for crs in (False, True):
                with self.subTest(file=name, crs=crs):
                    FOLDER.write("in.las", data)
                    self.carry_both_ways("in.las", crs)

    def test_bounds_left_at_zero_give_the_carried_offset(self):
        # At a scale of 1 µm the points lie farther from the carried origin
        # than the 32-bit integers reach; from the carried offset they fit.
        data = patched(write_las(2, 1, sample_points(40), scale=(1e-6,) * 3, offset=(1250.0, 2240.0, 101.0)),
                       lasfile.BOUNDS, "<6d", *([0.0] * 6))
        FOLDER.write("in.las", data)
        self.carry_both_ways("in.las", False)
        out = LasFile(FOLDER.read("run.las"))
        carried = FOLDER.carried([Fraction(v) for v in (1250.0, 2240.0, 101.0)])
        for k in range(3):
            self.assertLessEqual(abs(Fraction(out.offset[k]) - carried[k]), Fraction(1, 10**6))

    def test_a_pipe_is_carried_as_the_file(self):
        for name, data in [("simple.las", sample("simple.las"))] + synthetic_cases()[-1:]:
            with self.subTest(file=name):
                FOLDER.write("in.las", data)
                filed = FOLDER.run("--apply", "r.json", "--las", "in.las", "filed.las")
                self.assertEqual(filed.returncode, 0, filed.stderr)
                piped = subprocess.run([BATCH, "--apply", "r.json", "--las", "/dev/stdin", "piped.las"],
                                       cwd=FOLDER.path, input=data, capture_output=True)
                self.assertEqual(piped.returncode, 0, piped.stderr)
                self.assertIn("Datenstrom wird gelesen, bitte warten", piped.stderr.decode())
                self.assertEqual(FOLDER.read("piped.las"), FOLDER.read("filed.las"))
        cut = sample("simple.las")[:20000]
        piped = subprocess.run([BATCH, "--apply", "r.json", "--las", "/dev/stdin", "cut.las"],
                               cwd=FOLDER.path, input=cut, capture_output=True)
        self.assertEqual(piped.returncode, 1)
        self.assertEqual(piped.stderr.decode().splitlines()[-2], "Die Datei enthält nur 581 der angegebenen 1065 Punkte")
        self.assertFalse(os.path.exists(FOLDER.file("cut.las")))

    def test_empty_file_keeps_zero_bounds(self):
        FOLDER.write("in.las", write_las(2, 1, []))
        run = FOLDER.run("--apply", "r.json", "--las", "in.las", "out.las")
        self.assertEqual(run.returncode, 0, run.stderr)
        out = LasFile(FOLDER.read("out.las"))
        self.assertEqual((out.least, out.greatest), ((0.0,) * 3, (0.0,) * 3))
        self.assertEqual(out.records, [])


def sample(name):
    with open(os.path.join(SCANS, name), "rb") as f:
        return f.read()


def patched(data, offset, fmt, *values):
    d = bytearray(data)
    struct.pack_into(fmt, d, offset, *values)
    return bytes(d)


def hostile_cases():
    """(name, bytes, the error's first line, whether the second names a
    record instead of the file)."""
    simple = sample("simple.las")
    v14 = sample("test1_4.las")
    points = sample_points(20)
    with_evlr = write_las(4, 6, points, evlrs=[evlr(b"orthavion", 1, b"12345678")])
    far = list(points) + [(1250.0 + 3.0e6, 2240.0, 101.0)]
    lying = patched(write_las(2, 1, far, offset=(1.5e6, 2000.0, 100.0)), lasfile.BOUNDS, "<6d",
                    1400.0, 1250.0, 2300.0, 2240.0, 105.0, 101.0)
    laszip = write_las(2, 0, points, vlrs=[vlr(b"laszip encoded", 22204, b"\0" * 34)])
    return [
        ("more points than the file holds", patched(simple, lasfile.LEGACY_POINTS, "<I", 2000),
         "Die Datei enthält nur 1065 der angegebenen 2000 Punkte", False),
        ("64-bit count that lies", patched(v14, lasfile.POINTS, "<Q", 2**40),
         "Die Datei enthält nur 1000 der angegebenen 1099511627776 Punkte", False),
        ("points beyond the file", patched(simple, lasfile.POINT_OFFSET, "<I", 10**9),
         "Beginn der Punkte (Byte 1000000000) liegt hinter dem Ende der Datei (36437 Bytes)", False),
        ("points inside the header", patched(simple, lasfile.POINT_OFFSET, "<I", 100),
         "Beginn der Punkte (Byte 100) liegt vor dem Ende des Kopfs und der VLRs (Byte 227)", False),
        ("record shorter than its format", patched(simple, lasfile.RECORD_LENGTH, "<H", 20),
         "Punktlänge 20 Bytes zu kurz für Punktformat 3 (mindestens 34)", False),
        ("unknown point format", patched(simple, lasfile.POINT_FORMAT, "<B", 11),
         "Unbekanntes Punktformat 11 (0 bis 10)", False),
        ("compression bit 7", patched(simple, lasfile.POINT_FORMAT, "<B", 0x83),
         "Komprimierte LAS-Datei (LAZ) wird nicht unterstützt: bitte zuerst entpacken", False),
        ("laszip VLR", laszip,
         "Komprimierte LAS-Datei (LAZ) wird nicht unterstützt: bitte zuerst entpacken", False),
        ("LAZ sample", sample("simple.laz"),
         "Komprimierte LAS-Datei (LAZ) wird nicht unterstützt: bitte zuerst entpacken", False),
        ("VLR past the points", patched(v14, 375 + 20, "<H", 60000),
         "VLR 1 reicht über den Beginn der Punkte hinaus", False),
        ("more VLRs than there are", patched(v14, lasfile.VLR_COUNT, "<I", 3),
         "VLR 3 reicht über den Beginn der Punkte hinaus", False),
        ("EVLR past the end", patched(with_evlr, len(with_evlr) - 68 + 20, "<Q", 10**6),
         "EVLR 1 reicht über das Ende der Datei hinaus", False),
        ("EVLRs inside the points", patched(with_evlr, lasfile.EVLR_START, "<Q", 400),
         f"Beginn der EVLRs (Byte 400) liegt vor dem Ende der Punkte (Byte {375 + 20 * 33})", False),
        ("version 2.0", patched(simple, lasfile.VERSION, "<BB", 2, 0),
         "LAS-Version 2.0 wird nicht unterstützt (1.0 bis 1.4)", False),
        ("1.4 with a 1.2 header", patched(patched(simple, lasfile.VERSION, "<BB", 1, 4), lasfile.HEADER_SIZE, "<H", 227),
         "LAS-Kopf zu kurz: 227 Bytes (Version 1.4 verlangt mindestens 375)", False),
        ("header cut short", v14[:300], "Die Datei endet vor dem Ende des LAS-Kopfs", False),
        ("no LAS file", b"ply\nformat ascii 1.0\nend_header\n", "Keine LAS-Datei (die Kennung „LASF“ fehlt)", False),
        ("zero scale", patched(simple, lasfile.SCALE, "<d", 0.0),
         "Ungültiger Maßstabsfaktor im LAS-Kopf (erwartet: eine positive endliche Zahl)", False),
        ("offset not a number", patched(simple, lasfile.OFFSET, "<d", float("nan")),
         "Ungültiger Versatz im LAS-Kopf (erwartet: eine endliche Zahl)", False),
        ("a point far outside the header's bounds", lying,
         "Koordinate passt nicht in die 32-Bit-Ganzzahlen der LAS-Datei (Grenzen im LAS-Kopf falsch?)", True),
    ]


class HostileFiles(unittest.TestCase):
    def test_refused_with_the_system_texts_and_nothing_written(self):
        f = FOLDER
        for name, data, first, names_record in hostile_cases():
            with self.subTest(case=name):
                f.write("bad.las", data)
                before = sorted(os.listdir(f.path))
                r = f.run("--apply", "r.json", "--las", "bad.las", "out.las")
                self.assertEqual(r.returncode, 1, r.stderr)
                lines = r.stderr.strip().splitlines()
                self.assertEqual(lines[-2], first)
                where = f"„{f.file('bad.las')}“"
                if names_record:
                    self.assertRegex(lines[-1], r"^Datensatz [0-9]+ in ")
                    self.assertTrue(lines[-1].endswith(" in " + where), lines[-1])
                else:
                    self.assertEqual(lines[-1], "Datei: " + where)
                self.assertEqual(sorted(os.listdir(f.path)), before, "nothing written")

    def test_output_that_names_the_input_is_refused(self):
        f = FOLDER
        shutil.copy(os.path.join(SCANS, "simple.las"), f.file("same.las"))
        before = f.read("same.las")
        r = f.run("startsystem.txt", "zielsystem.txt", "--las", "same.las", "./same.las")
        self.assertEqual(r.returncode, 1)
        self.assertIn("Dateizugriff verweigert: ", r.stderr)
        self.assertEqual(f.read("same.las"), before)

    def test_unknown_target_system_is_refused_before_anything_is_written(self):
        f = FOLDER
        shutil.copy(os.path.join(SCANS, "simple.las"), f.file("in.las"))
        r = f.run("--apply", "r.json", "--las", "in.las", "nowhere.las", "--target-crs", "EPSG:1")
        self.assertEqual(r.returncode, 1)
        self.assertEqual(r.stderr.strip().splitlines()[-1], "Unbekanntes Koordinatensystem: EPSG:1")
        self.assertFalse(os.path.exists(f.file("nowhere.las")))

    def test_geocentric_target_has_no_geotiff_keys(self):
        f = FOLDER
        shutil.copy(os.path.join(SCANS, "simple.las"), f.file("in.las"))
        r = f.run("--apply", "r.json", "--las", "in.las", "geo.las", "--target-crs", "EPSG:4978")
        self.assertEqual(r.returncode, 1)
        self.assertEqual(r.stderr.strip().splitlines()[-2],
                         "EPSG:4978 lässt sich nicht als GeoTIFF-Schlüssel schreiben (LAS 1.0 bis 1.3)")
        self.assertFalse(os.path.exists(f.file("geo.las")))


if __name__ == "__main__":
    unittest.main(verbosity=1)
