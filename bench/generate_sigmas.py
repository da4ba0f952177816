#!/usr/bin/env python3
"""Writes the a-priori deviations of the points of generate_points.py.

generate_sigmas.py DIR N: DIR/sigmas.txt holds a line "PNR sX sY sZ sX' sY'
sZ'" [m] for each of the points P1 to PN, the start system's between 1 and 3
mm, the target system's between 2 and 4 mm in position and 3 to 6 mm in
height (the noise of the generated target coordinates).
"""
import random
import sys

folder, n = sys.argv[1], int(sys.argv[2])
rnd = random.Random(7)
with open(f"{folder}/sigmas.txt", "w") as sigmas:
    for i in range(1, n + 1):
        s = rnd.uniform(0.001, 0.003)
        t = rnd.uniform(0.002, 0.004)
        h = rnd.uniform(0.003, 0.006)
        sigmas.write(f"P{i} {s:.4f} {s:.4f} {s:.4f} {t:.4f} {t:.4f} {h:.4f}\n")
