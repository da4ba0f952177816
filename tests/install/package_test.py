"""cpack -G DEB in the build tree, the package unpacked with dpkg-deb -x into
a temporary root, and its programs and Python module run from there.

package_test.py BUILD_DIR SOURCE_DIR VERSION"""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

build, source = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
version = sys.argv[3]
arch = subprocess.run(["dpkg", "--print-architecture"], check=True, capture_output=True,
                      text=True).stdout.strip()

with tempfile.TemporaryDirectory() as tmp:
    tmp = pathlib.Path(tmp)
    subprocess.run(["cpack", "-G", "DEB", "-B", tmp / "out"], cwd=build, check=True,
                   stdout=subprocess.DEVNULL)
    deb = tmp / "out" / f"orthavion_{version}_{arch}.deb"
    assert deb.is_file(), sorted(p.name for p in (tmp / "out").iterdir())

    # dpkg-shlibdeps named the packages of the shared libraries.
    depends = subprocess.run(["dpkg-deb", "-f", deb, "Depends"], check=True,
                             capture_output=True, text=True).stdout
    for package in ("libc6", "libstdc++6", "libproj25", "libqt6widgets6"):
        assert package in depends, depends

    root = tmp / "root"
    subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
    usr = root / "usr"
    for path in ("bin/orthavion", "bin/orthavion-batch",
                 "share/applications/orthavion.desktop",
                 "share/icons/hicolor/64x64/apps/orthavion.png",
                 "share/metainfo/orthavion.metainfo.xml",
                 "share/man/man1/orthavion.1.gz", "share/man/man1/orthavion-batch.1.gz",
                 "lib/python3/dist-packages/orthavion.pyi"):
        assert (usr / path).is_file(), path
    # The C++ core is for cmake --install, not for the package.
    assert not (usr / "include").exists() and not (usr / "lib/cmake").exists()

    batch = usr / "bin/orthavion-batch"
    out = subprocess.run([batch, "--version"], check=True, capture_output=True,
                         text=True).stdout
    assert version in out, out

    for name in ("startsystem.txt", "zielsystem.txt"):
        shutil.copy(source / "examples" / name, tmp / name)
    protocol = subprocess.run([batch, tmp / "startsystem.txt", tmp / "zielsystem.txt"],
                              check=True, capture_output=True, text=True).stdout
    assert "Maßstab" in protocol and (tmp / "Trafoprotokoll.txt").is_file(), protocol

    modules = usr / "lib/python3/dist-packages"
    env = dict(os.environ, PYTHONPATH=str(modules))
    where = subprocess.run(["/usr/bin/python3", "-c",
                            "import orthavion; print(orthavion.__file__)"],
                           check=True, capture_output=True, text=True, env=env).stdout
    assert pathlib.Path(where.strip()).parent == modules, where
