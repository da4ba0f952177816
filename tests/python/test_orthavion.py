"""The Python module against the batch program: the same JSON, protocol,
coordinates and carried files, the same errors, and estimations on two
threads at once as one after the other."""

import json
import os
import pickle
import shutil
import subprocess
import threading

import numpy as np
import pytest

import orthavion

SOURCE = os.environ["ORTHAVION_SOURCE_DIR"]
BATCH = os.environ["ORTHAVION_BATCH"]


def batch(*args, cwd=None):
    """Runs orthavion-batch; its exit code, standard output and error."""
    done = subprocess.run([BATCH, *map(str, args)], capture_output=True, cwd=cwd)
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")


@pytest.fixture
def survey(tmp_path):
    """The example's point files copied into a folder of the test's own (the
    batch program writes its protocol beside the start file)."""
    for name in ("startsystem.txt", "zielsystem.txt"):
        shutil.copy(os.path.join(SOURCE, "examples", name), tmp_path / name)
    return str(tmp_path / "startsystem.txt"), str(tmp_path / "zielsystem.txt")


# (name, batch options, module keywords)
ADJUSTMENTS = [
    ("plain", [], {}),
    ("rigid6", ["--model", "rigid6"], {"model": "rigid6"}),
    ("horizontal5 with statistics", ["--model", "horizontal5", "--statistics"],
     {"model": "horizontal5", "statistics": True}),
    ("exclusion", ["--exclude", "103", "--exclude", "106"], {"exclude": ["103", "106"]}),
    ("snooping with sigma0", ["--snooping", "--sigma0", "0.005", "--statistics"],
     {"snooping": True, "sigma0": 0.005, "statistics": True}),
]


@pytest.mark.parametrize("name,options,keywords", ADJUSTMENTS, ids=[a[0] for a in ADJUSTMENTS])
def test_estimate_writes_the_json_and_protocol_of_the_batch_program(survey, tmp_path, name, options,
                                                                     keywords):
    start, target = survey
    json_file = tmp_path / "ergebnis.json"
    code, stdout, stderr = batch(start, target, *options, "--json", json_file)
    assert code == 0, stderr
    result = orthavion.estimate(start, target, **keywords)
    assert result.to_json().encode("utf-8") == json_file.read_bytes()
    assert result.protocol() == stdout


def test_estimate_of_points_equals_the_estimate_of_their_files(survey):
    start, target = survey
    from_files = orthavion.estimate(start, target, snooping=True, sigma0=0.005)
    from_points = orthavion.estimate(orthavion.read_points(start), orthavion.read_points(target),
                                     snooping=True, sigma0=0.005)
    for field in ("R", "translation", "residuals", "redundancy", "test_values", "mdb",
                  "correlation", "new_points", "new_sigma"):
        np.testing.assert_array_equal(getattr(from_points, field), getattr(from_files, field),
                                      err_msg=field)
    assert from_points.scale == from_files.scale
    assert from_points.ids == from_files.ids
    assert from_points.snooping == from_files.snooping


def test_read_points_gives_numbers_and_coordinates_as_written(tmp_path):
    path = tmp_path / "punkte.txt"
    path.write_bytes(b"A1 0 1,5 2.25 -3\r\n\r\nB2 7 10 20 30 Rest\nA1 0 4 5 6\n")
    ids, xyz = orthavion.read_points(path)
    assert ids == ["A1", "B2"]
    assert xyz.dtype == np.float64 and xyz.shape == (2, 3)
    np.testing.assert_array_equal(xyz, [[4.0, 5.0, 6.0], [10.0, 20.0, 30.0]])


def test_result_statistics_have_one_row_per_control_point(survey):
    result = orthavion.estimate(*survey, exclude=["104"])
    assert result.ids == [str(n) for n in range(101, 109)]
    assert list(result.used) == [n != 104 for n in range(101, 109)]
    for field in ("residuals", "redundancy", "test_values", "mdb"):
        assert getattr(result, field).shape == (8, 3), field
    # A check point is compared only: no redundancy, no test value.
    assert np.all(result.redundancy[3] == 0.0) and np.all(np.isnan(result.test_values[3]))
    assert result.new_ids == ["2001", "2002", "2003"]
    assert result.parameter_order == ["tx", "ty", "tz", "rX", "rY", "rZ", "m"]


def test_from_json_reads_the_transformation_back(survey):
    result = orthavion.estimate(*survey)
    text = result.to_json()
    back = orthavion.Result.from_json(text)
    assert back.to_json() == text
    assert back.proj() == result.proj()
    np.testing.assert_array_equal(back.R, result.R)
    assert back.scale == result.scale and back.model == result.model
    assert back.residuals is None and back.protocol() is None


def test_proj_equals_the_batch_export(survey, tmp_path):
    start, target = survey
    proj_file = tmp_path / "helmert.txt"
    assert batch(start, target, "--export-proj", proj_file)[0] == 0
    forward, inverse = orthavion.estimate(start, target).proj()
    assert proj_file.read_text() == forward + "\n"
    assert inverse == forward + " +inv"


def grid(n):
    """`n` points spread over a site, some far from it, as n x 3 float64."""
    k = np.arange(n, dtype=np.float64)
    return np.column_stack([1000.0 + 0.37 * k, 2000.0 - 1.13 * k + (k % 7) * 1e-3, 100.0 + (k % 13)])


@pytest.mark.parametrize("model", ["similarity7", "rigid6", "horizontal5"])
def test_apply_equals_apply_points_to_the_last_digit(survey, tmp_path, model):
    start, target = survey
    json_file = tmp_path / "ergebnis.json"
    assert batch(start, target, "--model", model, "--json", json_file)[0] == 0
    xyz = grid(500)
    points_in = tmp_path / "neu.txt"
    points_in.write_text("".join(f"N{i} 0 {x!r} {y!r} {z!r}\n" for i, (x, y, z) in enumerate(xyz)))
    points_out = tmp_path / "neu-ziel.txt"
    code, _, stderr = batch("--apply", json_file, "--points", points_in, points_out)
    assert code == 0, stderr
    written = [line.split()[2:5] for line in points_out.read_text().splitlines()]
    carried = orthavion.Result.from_json(json_file.read_text()).apply(xyz)
    assert carried.dtype == np.float64 and carried.shape == xyz.shape
    assert [[f"{v:.6f}" for v in row] for row in carried] == written
    # The estimate itself carries the same doubles as the result read back.
    np.testing.assert_array_equal(orthavion.estimate(start, target, model=model).apply(xyz), carried)


def test_apply_matches_the_formula_of_the_transformation(survey):
    result = orthavion.estimate(*survey)
    xyz = grid(50)
    expected = ((xyz - result.start_centroid) @ result.R.T) * result.row_scale + result.target_centroid
    np.testing.assert_allclose(result.apply(xyz), expected, rtol=0, atol=1e-6)
    np.testing.assert_allclose(result.apply(xyz), xyz @ result.R.T * result.scale + result.translation,
                               rtol=0, atol=1e-6)


CARRIED = {
    "obj": b"# Modell\r\nv 1012.345 2034.567 101.234\nvt 0.5 0.5\nv 1498,776 2520,114 104,870 0.1 0.2 0.3\nf 1 2\n",
    "points": b"101 0 1012.345 2034.567 101.234 Rest\n2001 3 1300,500 2100,250 102,000\n\n",
    "xyz": b"2\n1012.345 2034.567 101.234 255 0 0\n1498.776;2520.114;104,870\n1,5 2,5 3,5\n",
}
CARRY_CASES = [("obj", False), ("obj", True), ("points", False), ("xyz", False)]


@pytest.mark.parametrize("fmt,shorten", CARRY_CASES, ids=[f"{f}-{s}" for f, s in CARRY_CASES])
def test_carry_writes_the_bytes_of_the_batch_program(survey, tmp_path, fmt, shorten):
    start, target = survey
    json_file = tmp_path / "ergebnis.json"
    assert batch(start, target, "--json", json_file)[0] == 0
    source = tmp_path / f"eingabe.{fmt}"
    source.write_bytes(CARRIED[fmt])
    by_batch, by_module = tmp_path / f"batch.{fmt}", tmp_path / f"modul.{fmt}"
    code, _, stderr = batch("--apply", json_file, f"--{fmt}", source, by_batch,
                            *(["--shorten"] if shorten else []))
    assert code == 0, stderr
    statuses = orthavion.carry(orthavion.estimate(start, target), source, by_module, fmt, shorten)
    assert by_module.read_bytes() == by_batch.read_bytes()
    assert statuses[-1] in stderr


# (sample of tests/data/scans, module keywords); each keyword's batch option
# is SCAN_OPTIONS'.
SCAN_CASES = [
    ("simple.las", {}),
    ("simple.las", {"target_epsg": 31467}),
    ("test1_4.las", {}),
    ("test1_4.las", {"target_epsg": 25832}),
    ("simple_binary.ply", {}),
    ("simple_binary.ply", {"double": True}),
    ("simple_text.ply", {"shorten": True}),
    ("simple_text.ply", {"shorten": True, "double": True}),
]
SCAN_OPTIONS = {
    "target_epsg": lambda code: ["--target-crs", f"EPSG:{code}"],
    "double": lambda _: ["--double"],
    "shorten": lambda _: ["--shorten"],
}


@pytest.mark.parametrize("sample,keywords", SCAN_CASES,
                         ids=[f"{s}-{'-'.join(k) or 'plain'}" for s, k in SCAN_CASES])
def test_carry_of_scans_writes_the_bytes_of_the_batch_program(survey, tmp_path, sample, keywords):
    start, target = survey
    json_file = tmp_path / "ergebnis.json"
    assert batch(start, target, "--json", json_file)[0] == 0
    fmt = sample.rsplit(".", 1)[1]
    source = os.path.join(SOURCE, "tests", "data", "scans", sample)
    by_batch, by_module = tmp_path / f"batch.{fmt}", tmp_path / f"modul.{fmt}"
    options = [o for key, value in keywords.items() for o in SCAN_OPTIONS[key](value)]
    code, _, stderr = batch("--apply", json_file, f"--{fmt}", source, by_batch, *options)
    assert code == 0, stderr
    statuses = orthavion.carry(orthavion.estimate(start, target), source, by_module, fmt, **keywords)
    assert by_module.read_bytes() == by_batch.read_bytes()
    assert statuses[-1] in stderr


def test_a_result_pickles_as_the_result_read_back_from_its_json(survey):
    estimated = orthavion.estimate(*survey, statistics=True)
    back = pickle.loads(pickle.dumps(estimated))
    assert back.to_json() == estimated.to_json()
    xyz = grid(100)
    assert back.apply(xyz).tobytes() == estimated.apply(xyz).tobytes()
    assert back.residuals is None and back.protocol() is None
    again = pickle.loads(pickle.dumps(back))
    assert again.to_json() == back.to_json() and again.model == estimated.model


def survey_of(n, seed):
    """`n` control points turned, scaled and shifted, with noise and a gross
    error, and two new points, as (ids, xyz) pairs."""
    rng = np.random.default_rng(seed)
    start = rng.uniform([0, 0, 0], [800, 800, 80], size=(n + 2, 3)) + [1000, 2000, 100]
    c, s, m = np.cos(0.7), np.sin(0.7), 1.000012
    R = np.array([[c, -s, 0], [s, c, 0], [0, 0, 1]])
    target = start[:n] @ R.T * m + [4512345.678, 5623456.789, 312.3] + rng.normal(0, 0.003, (n, 3))
    target[3] += [0.08, 0, 0]
    ids = [f"P{i}" for i in range(n + 2)]
    return (ids, start), (ids[:n], target)


def test_two_threads_estimating_at_once_equal_one_after_the_other():
    cases = [(survey_of(3000, 1), {"snooping": True, "sigma0": 0.003, "statistics": True}),
             (survey_of(2000, 2), {"model": "horizontal5", "exclude": ["P5"], "statistics": True})]

    def outcome(case):
        (start, target), keywords = case
        r = orthavion.estimate(start, target, **keywords)
        return r.to_json(), r.protocol()

    alone = [outcome(case) for case in cases]
    for _ in range(3):
        together = [None, None]
        barrier = threading.Barrier(2)

        def run(i):
            barrier.wait()
            together[i] = outcome(cases[i])

        threads = [threading.Thread(target=run, args=(i,)) for i in range(2)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        assert together == alone


def error_of(call):
    with pytest.raises(orthavion.Error) as raised:
        call()
    return str(raised.value)


def test_errors_of_files_carry_the_batch_program_text(survey, tmp_path):
    """Each case: the module's message is the batch program's error text."""
    start, target = survey
    missing = str(tmp_path / "fehlt.txt")
    bad_json = tmp_path / "kaputt.json"
    bad_json.write_text('{"format": "orthavion-result", ')
    few = tmp_path / "wenige.txt"
    few.write_text("101 1 4513268.297 5625533.587 414.183\n102 1 4513790.572 5625533.666 411.542\n")
    model_in = tmp_path / "modell.obj"
    model_in.write_text("v 1 2 3\n")
    scan = os.path.join(SOURCE, "tests", "data", "scans", "simple.las")
    cases = [
        (lambda: orthavion.estimate(missing, target), [missing, target]),
        (lambda: orthavion.estimate(start, missing), [start, missing]),
        (lambda: orthavion.read_points(missing), [missing, target]),
        (lambda: orthavion.estimate(start, few), [start, str(few)]),
        (lambda: orthavion.estimate(start, target, exclude=["101", "102", "103", "104", "105", "106"]),
         [start, target, *[w for n in range(101, 107) for w in ("--exclude", str(n))]]),
        (lambda: orthavion.Result.from_json(bad_json.read_text()),
         ["--apply", bad_json, "--obj", model_in, tmp_path / "aus.obj"]),
        (lambda: orthavion.carry(orthavion.estimate(start, target), missing, tmp_path / "aus.obj"),
         ["--apply", "ergebnis.json", "--obj", missing, tmp_path / "aus.obj"]),
        (lambda: orthavion.carry(orthavion.estimate(start, target), missing, tmp_path / "aus.las", "las"),
         ["--apply", "ergebnis.json", "--las", missing, tmp_path / "aus.las"]),
        (lambda: orthavion.carry(orthavion.estimate(start, target), scan, tmp_path / "aus.las", "las",
                                 target_epsg=999999),
         ["--apply", "ergebnis.json", "--las", scan, tmp_path / "aus.las", "--target-crs", "EPSG:999999"]),
        (lambda: orthavion.carry(orthavion.estimate(start, target), model_in, tmp_path / "aus.ply", "ply"),
         ["--apply", "ergebnis.json", "--ply", model_in, tmp_path / "aus.ply"]),
    ]
    assert batch(start, target, "--json", tmp_path / "ergebnis.json")[0] == 0
    for call, batch_args in cases:
        code, _, stderr = batch(*batch_args, cwd=tmp_path)
        assert code == 1, stderr
        # A carrying command's status lines stand before its error.
        assert stderr.endswith("\n" + error_of(call) + "\n") or stderr == error_of(call) + "\n"


ERRORS = [
    ("missing file", lambda: orthavion.read_points(os.path.join(SOURCE, "examples", "fehlt.txt")),
     f"Datei nicht gefunden\nDatei: „{os.path.join(SOURCE, 'examples', 'fehlt.txt')}“"),
    ("missing folder", lambda: orthavion.read_points("/nicht/da.txt"),
     "Ungültiger Dateiname\nDatei: „/nicht/da.txt“"),
    ("too few points",
     lambda: orthavion.estimate((["a", "b"], np.eye(2, 3)), (["a", "b"], np.eye(2, 3))),
     "Ungültige Gleitkommaoperation\n2 Passpunkte, mindestens 3 nötig"),
    ("bad json", lambda: orthavion.Result.from_json("[1, 2"),
     "Ergebnisdatei ungültig: kein JSON (Byte 6)"),
    ("unknown model", lambda: orthavion.estimate((["a"], np.zeros((1, 3))), (["a"], np.zeros((1, 3))),
                                                 model="affine12"),
     "Unbekanntes Modell: affine12 (similarity7, rigid6 oder horizontal5)"),
    ("bad sigma0", lambda: orthavion.estimate((["a"], np.zeros((1, 3))), (["a"], np.zeros((1, 3))),
                                              sigma0=-1.0),
     "Ungültiger Wert für --sigma0: -1.0 (eine positive Zahl in Metern)"),
    ("excluded point no control point",
     lambda: orthavion.estimate((["a"], np.zeros((1, 3))), (["a"], np.zeros((1, 3))), exclude=["z"]),
     "Kein Passpunkt: z (--exclude)"),
    ("point excluded twice",
     lambda: orthavion.estimate((["a"], np.zeros((1, 3))), (["a"], np.zeros((1, 3))),
                                exclude=["a", "a"]),
     "Punkt doppelt ausgeschlossen: a (--exclude)"),
    ("overflow in apply",
     lambda: orthavion.Result.from_json(orthavion.estimate(
         *survey_of(10, 3)).to_json()).apply(np.array([[1.7e308, 1.7e308, 1.7e308]])),
     "Gleitkommaüberlauf"),
]


@pytest.mark.parametrize("name,call,text", ERRORS, ids=[e[0] for e in ERRORS])
def test_errors_raise_orthavion_error_with_the_system_text(name, call, text):
    assert error_of(call) == text


def test_bad_arguments_raise_python_errors():
    result = orthavion.estimate(*survey_of(10, 4))
    with pytest.raises(ValueError):
        result.apply(np.zeros((4, 2)))
    with pytest.raises(ValueError):
        orthavion.estimate((["a", "b"], np.zeros((1, 3))), (["a"], np.zeros((1, 3))))
    with pytest.raises(TypeError):
        orthavion.estimate("start.txt", (["a"], np.zeros((1, 3))))
    # An unknown format, and options that go with another format than the one
    # given, are refused before any file is read.
    refused = [
        (("ein.laz", "aus.laz", "laz"), {}),
        (("ein.obj", "aus.obj", "obj"), {"target_epsg": 25832}),
        (("ein.ply", "aus.ply", "ply"), {"target_epsg": 25832}),
        (("ein.las", "aus.las", "las"), {"target_epsg": 0}),
        (("ein.las", "aus.las", "las"), {"double": True}),
        (("ein.xyz", "aus.xyz", "xyz"), {"double": True}),
    ]
    for arguments, keywords in refused:
        with pytest.raises(ValueError):
            orthavion.carry(result, *arguments, **keywords)


# (name, module keywords, model of the weighted adjustment, robust)
WEIGHTED = [
    ("gauss-markov", {"sigma_target": 0.01}, "gauss-markov", None),
    ("gauss-helmert", {"sigma_start": 0.004, "sigma_target": 0.01}, "gauss-helmert", None),
    ("variance components", {"sigma_start": 0.004, "sigma_target": 0.01,
                             "variance_components": True}, "gauss-helmert", None),
    ("huber", {"sigma_target": 0.01, "robust": "huber"}, "gauss-markov", "huber"),
    ("danish", {"sigma_start": 0.004, "sigma_target": 0.01, "robust": "danish"}, "gauss-helmert",
     "danish"),
]


@pytest.mark.parametrize("name,keywords,model,robust", WEIGHTED, ids=[w[0] for w in WEIGHTED])
def test_a_weighted_estimate_shows_both_systems_as_its_json_holds_them(survey, name, keywords,
                                                                       model, robust):
    start, target = survey
    result = orthavion.estimate(start, target, exclude=["102"], **keywords)
    w = result.weighted
    assert w["model"] == model and w["robust"] == robust
    assert result.s0 == w["s0"] and result.vtpv == w["vtpv"]
    assert result.s0 == pytest.approx(np.sqrt(result.vtpv / result.degrees_of_freedom), rel=1e-12)
    assert (w["variance_components"] is not None) == keywords.get("variance_components", False)
    assert result.test == "w" and result.sigma0 is None

    used = result.used
    n = len(result.ids)
    for array in (result.start_residual, result.start_redundancy, result.start_test_value,
                  result.start_mdb, result.sigma_start, result.sigma_target):
        assert array.shape == (n, 3)
    assert result.robust_weight.shape == (n,)
    # The deviations in force: the global values (rescaled by the variance
    # components where they are estimated); error-free starts have no residual.
    if not keywords.get("variance_components"):
        assert np.all(result.sigma_target[used] == keywords["sigma_target"])
        assert np.all(result.sigma_start[used] == keywords.get("sigma_start", 0.0))
    if model == "gauss-markov":
        assert np.all(result.start_residual == 0.0) and np.all(result.start_redundancy == 0.0)
    else:
        assert np.all(np.abs(result.start_residual[used]).sum(axis=1) > 0.0)
    assert np.all(np.isnan(result.robust_weight[~used]))
    if robust:
        assert np.all((result.robust_weight[used] > 0.0) & (result.robust_weight[used] <= 1.0))
    else:
        assert np.all(np.isnan(result.robust_weight))

    # The same figures as the JSON result writes them.
    j = json.loads(result.to_json())
    assert j["s0"] == result.s0 and j["vtpv"] == result.vtpv
    assert j["weighted"]["model"] == model and j["weighted"]["robust"] == robust
    assert j["weighted"]["suspected"] == w["suspected"]
    assert j["sigma_apriori"]["translation_m"] == list(w["sigma_apriori_translation"])
    for k, point in enumerate(j["control_points"]):
        if not point["used"]:
            assert "start_residual_m" not in point
            continue
        assert point["start_residual_m"] == list(result.start_residual[k])
        assert point["sigma_target_m"] == list(result.sigma_target[k])
        np.testing.assert_array_equal(
            [np.nan if v is None else v for v in point["start_test_value"]],
            result.start_test_value[k])


def test_a_weighted_estimate_of_points_equals_that_of_their_files(survey):
    start, target = survey
    keywords = {"sigma_start": 0.004, "sigma_target": 0.01, "robust": "huber"}
    by_files = orthavion.estimate(start, target, **keywords)
    by_points = orthavion.estimate(orthavion.read_points(start), orthavion.read_points(target),
                                   **keywords)
    assert by_points.weighted["suspected"] == by_files.weighted["suspected"]
    for name in ("start_residual", "sigma_target", "residuals", "robust_weight"):
        np.testing.assert_array_equal(getattr(by_points, name), getattr(by_files, name))
    assert by_points.s0 == by_files.s0


def test_an_unweighted_or_read_back_result_has_no_weighted_figures(survey):
    start, target = survey
    plain = orthavion.estimate(start, target, sigma0=0.005)
    back = orthavion.Result.from_json(
        orthavion.estimate(start, target, sigma_target=0.01).to_json())
    for result in (plain, back):
        for name in ("s0", "vtpv", "weighted", "start_residual", "start_redundancy",
                     "start_test_value", "start_mdb", "sigma_start", "sigma_target",
                     "robust_weight"):
            assert getattr(result, name) is None, name


def test_the_batch_program_applies_a_weighted_result(survey, tmp_path):
    start, target = survey
    result = orthavion.estimate(start, target, sigma_start=0.004, sigma_target=0.01)
    json_file = tmp_path / "gewichtet.json"
    json_file.write_text(result.to_json(), encoding="utf-8")
    points_out = tmp_path / "aus.txt"
    code, _, stderr = batch("--apply", json_file, "--points", start, points_out)
    assert code == 0, stderr
    ids, xyz = orthavion.read_points(start)
    carried_ids, carried = orthavion.read_points(points_out)
    assert carried_ids == ids
    np.testing.assert_allclose(carried, result.apply(xyz), rtol=0, atol=0.0005)
    assert orthavion.Result.from_json(json_file.read_text()).translation.tolist() == \
        result.translation.tolist()


BAD_WEIGHTS = [
    ("negative target", {"sigma_target": -0.01}, ValueError),
    ("zero target", {"sigma_target": 0.0}, ValueError),
    ("start not finite", {"sigma_start": float("nan"), "sigma_target": 0.01}, ValueError),
    ("unknown robust", {"sigma_target": 0.01, "robust": "tukey"}, ValueError),
    ("with sigma0", {"sigma_target": 0.01, "sigma0": 0.005}, ValueError),
    ("components without deviations", {"variance_components": True}, ValueError),
]


@pytest.mark.parametrize("name,keywords,error", BAD_WEIGHTS, ids=[b[0] for b in BAD_WEIGHTS])
def test_weights_that_do_not_go_together_are_refused(survey, name, keywords, error):
    start, target = survey
    with pytest.raises(error):
        orthavion.estimate(start, target, **keywords)


def test_deviation_files_and_columns_go_with_point_files_only(survey):
    start, target = survey
    pairs = orthavion.read_points(start), orthavion.read_points(target)
    for keywords in ({"sigmas": start}, {"sigma_columns": True}):
        with pytest.raises(ValueError, match="point file names only"):
            orthavion.estimate(*pairs, sigma_target=0.01, **keywords)
