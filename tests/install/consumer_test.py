"""cmake --install of the build tree into a fresh prefix, then the program of
tests/consumer built against it with find_package(Orthavion): its scale and
translation must be the batch program's (--json) on the same examples.

consumer_test.py BUILD_DIR SOURCE_DIR BATCH_PROGRAM"""
import json
import pathlib
import shutil
import subprocess
import sys
import tempfile

build, source, batch = (pathlib.Path(a) for a in sys.argv[1:4])

with tempfile.TemporaryDirectory() as tmp:
    tmp = pathlib.Path(tmp)
    prefix = tmp / "prefix"
    subprocess.run(["cmake", "--install", build, "--prefix", prefix],
                   check=True, stdout=subprocess.DEVNULL)
    header = prefix / "include/orthavion/transformation/transformation.h"
    assert header.is_file(), header
    consumer_build = tmp / "build"
    subprocess.run(["cmake", "-S", source / "tests/consumer", "-B", consumer_build, "-G", "Ninja",
                    "-DCMAKE_BUILD_TYPE=Release", f"-DCMAKE_PREFIX_PATH={prefix}"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", consumer_build, "--parallel", "1"],
                   check=True, stdout=subprocess.DEVNULL)

    # Copies, so that the batch program's protocol file lands here.
    for name in ("startsystem.txt", "zielsystem.txt"):
        shutil.copy(source / "examples" / name, tmp / name)
    start, target = tmp / "startsystem.txt", tmp / "zielsystem.txt"
    out = subprocess.run([consumer_build / "consumer", start, target],
                         check=True, capture_output=True, text=True).stdout
    lines = dict(line.split(" ", 1) for line in out.splitlines())
    scale = float(lines["scale"])
    translation = [float(v) for v in lines["translation"].split()]

    result = tmp / "result.json"
    subprocess.run([batch, start, target, "--json", result], check=True,
                   stdout=subprocess.DEVNULL)
    expected = json.loads(result.read_text())
    assert abs(scale - expected["scale"]) < 1e-11, (scale, expected["scale"])
    for got, want in zip(translation, expected["translation_m"], strict=True):
        assert abs(got - want) < 1e-5, (translation, expected["translation_m"])
    print(out, end="")
