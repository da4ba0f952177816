"""examples/dask_carry.py on a cluster of two worker processes: a cloud carried
in partitions and LAS tiles carried one task each equal, bit for bit and
byte for byte, what one process carries."""

import os
import shutil
import sys

import numpy as np
import pytest

import orthavion

SOURCE = os.environ["ORTHAVION_SOURCE_DIR"]
sys.path.insert(0, os.path.join(SOURCE, "examples"))

import dask_carry  # noqa: E402  (found through the path above)
from distributed import Client  # noqa: E402


@pytest.fixture(scope="module")
def client():
    """A client of the example's cluster on this machine, for all the tests."""
    with dask_carry.local_cluster() as cluster, Client(cluster) as c:
        yield c


@pytest.fixture(scope="module")
def result():
    """The estimate of the example's point files (it reaches the workers
    pickled, as its JSON result)."""
    return orthavion.estimate(*(os.path.join(SOURCE, "examples", name)
                                for name in ("startsystem.txt", "zielsystem.txt")))


def test_the_cluster_has_two_worker_processes_of_one_thread(client):
    workers = client.scheduler_info()["workers"].values()
    assert sorted(w["nthreads"] for w in workers) == [1, 1]
    pids = set(client.run(os.getpid).values())
    assert len(pids) == 2 and os.getpid() not in pids


@pytest.mark.parametrize("rows", [1000, 137])
def test_a_cloud_carried_in_partitions_equals_one_apply(client, result, rows):
    k = np.arange(1000, dtype=np.float64)
    xyz = np.column_stack([4513000.0 + 0.37 * k, 5625000.0 - 1.13 * k, 400.0 + (k % 13) * 0.01])
    carried = dask_carry.apply_partitioned(client, result, xyz, rows)
    assert carried.dtype == np.float64 and carried.shape == xyz.shape
    assert np.array_equal(carried, result.apply(xyz))
    assert carried.tobytes() == result.apply(xyz).tobytes()


@pytest.mark.parametrize("keywords", [{}, {"target_epsg": 31467}], ids=["plain", "target_epsg"])
def test_tiles_carried_on_the_workers_equal_one_process(client, result, tmp_path, keywords):
    scans = os.path.join(SOURCE, "tests", "data", "scans")
    tiles = tmp_path / "kacheln"
    tiles.mkdir()
    # Two tiles alike and one of its own, so that a tile written under
    # another's name shows.
    for name, sample in (("a.las", "simple.las"), ("b.las", "simple.las"), ("c.las", "test1_4.las")):
        shutil.copy(os.path.join(scans, sample), tiles / name)
    statuses = dask_carry.carry_tiles(client, result, tiles, tmp_path / "ziel", **keywords)
    assert sorted(statuses) == ["a.las", "b.las", "c.las"]
    (tmp_path / "allein").mkdir()
    for name in statuses:
        alone = tmp_path / "allein" / name
        assert statuses[name] == orthavion.carry(result, tiles / name, alone, "las", **keywords)
        assert (tmp_path / "ziel" / name).read_bytes() == alone.read_bytes(), name
