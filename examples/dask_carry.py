#!/usr/bin/python3
"""Carries a point cloud and a folder of LAS tiles into the target system on
the workers of a Dask cluster, with the Python module `orthavion`.

The transformation is a JSON result written earlier (orthavion-batch --json,
or Result.to_json) or is estimated here from a start and a target point file.
The cloud, an n x 3 float64 array in a .npy file, is cut into partitions of
rows (a dask.array with chunks) and each partition is carried on a worker
with Result.apply; the carried cloud is the same, bit for bit, as one
Result.apply of the whole array. Each LAS tile of the folder is one task
that runs orthavion.carry on a worker and writes the tile of the same name
into the output folder, the bytes of orthavion-batch --apply RESULT --las.

Without --scheduler the example starts a cluster on this machine: two worker
processes of one thread each. With --scheduler ADDRESS it uses a running
cluster instead (dask scheduler / dask worker on many machines); every
worker must then import `orthavion`, and the files must lie where every
worker reads and writes them (a shared folder).

    PYTHONPATH=build/release/python /usr/bin/python3 examples/dask_carry.py \\
        --result ergebnis.json --cloud wolke.npy wolke-ziel.npy --tiles kacheln/ ziel/

A Result reaches the workers pickled: it pickles as its JSON result.
"""

import argparse
import contextlib
import os
import sys

import cloudpickle
import dask.array as da
import numpy as np
import orthavion
from distributed import Client, LocalCluster

# The functions of `orthavion` are built-ins that pickle cannot name, so a
# task calls them from a function of this file; those go to the workers by
# value, and a worker needs `orthavion` only, not this file.
cloudpickle.register_pickle_by_value(sys.modules[__name__])


def local_cluster(workers=2):
    """A cluster on this machine of `workers` processes with one thread each.

    The workers are new interpreters: PYTHONPATH is set to find `orthavion`
    where this process found it, before they start."""
    folder = os.path.dirname(orthavion.__file__)
    paths = [folder, *filter(None, os.environ.get("PYTHONPATH", "").split(os.pathsep))]
    os.environ["PYTHONPATH"] = os.pathsep.join(dict.fromkeys(paths))
    return LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                        dashboard_address=None)


def apply_partitioned(client, result, xyz, rows):
    """The n x 3 coordinates `xyz` carried with `result`, partitions of `rows`
    rows each carried by Result.apply on the workers of `client`."""
    cloud = da.from_array(np.asarray(xyz, dtype=np.float64), chunks=(rows, 3))
    carried = cloud.map_blocks(result.apply, meta=np.empty((0, 3), dtype=np.float64))
    return client.compute(carried).result()


def carry_tile(result, tile, out, options):
    """orthavion.carry of the LAS tile `tile` to `out`: a task on a worker."""
    return orthavion.carry(result, tile, out, format="las", **options)


def carry_tiles(client, result, folder, out_folder, **options):
    """Carries every LAS tile (*.las) of `folder` into `out_folder`, under its
    own name, one task per tile on the workers of `client`; `options` are
    orthavion.carry's (target_epsg). Returns each tile's status texts by its
    name."""
    names = sorted(n for n in os.listdir(folder) if n.lower().endswith(".las"))
    os.makedirs(out_folder, exist_ok=True)
    tasks = [client.submit(carry_tile, result, os.path.join(folder, name),
                           os.path.join(out_folder, name), options, pure=False)
             for name in names]
    return dict(zip(names, client.gather(tasks)))


def read_result(args):
    """The transformation of --result, or the estimate of --start/--target."""
    if args.result:
        with open(args.result, encoding="utf-8") as f:
            return orthavion.Result.from_json(f.read())
    return orthavion.estimate(args.start, args.target)


def main(argv):
    """The command line: see the text at the top."""
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    source = parser.add_mutually_exclusive_group(required=True)
    source.add_argument("--result", help="a JSON result (orthavion-batch --json)")
    source.add_argument("--start", help="the start system's point file (with --target)")
    parser.add_argument("--target", help="the target system's point file (with --start)")
    parser.add_argument("--cloud", nargs=2, metavar=("IN.npy", "OUT.npy"),
                        help="an n x 3 float64 cloud, carried in partitions")
    parser.add_argument("--rows", type=int, default=1_000_000, help="rows of a partition")
    parser.add_argument("--tiles", nargs=2, metavar=("FOLDER", "OUT_FOLDER"),
                        help="a folder of LAS tiles, one task each")
    parser.add_argument("--target-epsg", type=int, help="the tiles' target coordinate system")
    parser.add_argument("--scheduler", help="the address of a running cluster's scheduler")
    args = parser.parse_args(argv)
    if bool(args.start) != bool(args.target):
        parser.error("--start and --target go together")
    result = read_result(args)
    cluster = contextlib.nullcontext(args.scheduler) if args.scheduler else local_cluster()
    with cluster as address, Client(address) as client:
        if args.cloud:
            np.save(args.cloud[1], apply_partitioned(client, result, np.load(args.cloud[0]), args.rows))
        if args.tiles:
            for name, statuses in carry_tiles(client, result, *args.tiles,
                                              target_epsg=args.target_epsg).items():
                print(f"{name}: {statuses[-1]}")


if __name__ == "__main__":
    main(sys.argv[1:])
