"""Orthavion: the 7-parameter Helmert transformation (and the rigid6 and
horizontal5 models) estimated from control points, with its statistics,
German protocol, JSON result and PROJ strings, and the carrying of models,
point files, point clouds and LAS and PLY scans into the target system."""

import os
from typing import Any, Sequence, Tuple, Union

import numpy as np
import numpy.typing as npt

FileName = Union[str, bytes, os.PathLike[str], os.PathLike[bytes]]
Points = Tuple[Sequence[str], npt.ArrayLike]
Array = npt.NDArray[np.float64]

class Error(Exception):
    """An error of Orthavion; its message is the system's German text, a
    second line naming the file or line it concerns where there is one."""

class Result:
    """The result of an estimation, or a transformation read back from a JSON
    result (from_json): then only the transformation and its JSON are known
    and the statistics are None. It pickles as its JSON result, so a result
    unpickled (on another process, as Dask's workers do) is one read back:
    the same transformation, without statistics."""

    @staticmethod
    def from_json(text: str) -> Result:
        """The transformation of a JSON result (as written by to_json or
        orthavion-batch --json), checked as orthavion-batch --apply checks it."""
    def to_json(self) -> str:
        """The JSON result, the bytes orthavion-batch --json writes (a result
        read back: the text it was read from)."""
    def __getstate__(self) -> str:
        """The JSON result (to_json), what a pickle holds."""
    def __setstate__(self, state: str) -> None:
        """Becomes the result read back from the JSON result `state`."""
    def protocol(self) -> str | None:
        """The protocol's lines, each ended by a line break; None for a result
        read back."""
    def proj(self) -> Tuple[str, str]:
        """The forward and the inverse PROJ operation."""
    def apply(self, xyz: npt.ArrayLike) -> Array:
        """The n x 3 float64 coordinates `xyz` carried into the target system,
        as a new array, in the order of evaluation of the carrying commands."""
    @property
    def model(self) -> str:
        """"similarity7", "rigid6" or "horizontal5"."""
    @property
    def R(self) -> Array:
        """The rotation matrix (3 x 3)."""
    @property
    def scale(self) -> float:
        """The scale factor m (rigid6: 1)."""
    @property
    def row_scale(self) -> Array:
        """The scale of each row: m, m, m (horizontal5: m, m, 1)."""
    @property
    def translation(self) -> Array:
        """t of target = t + m·R·start [m]."""
    @property
    def start_centroid(self) -> Array:
        """The centroid of the used control points in the start system [m]."""
    @property
    def target_centroid(self) -> Array:
        """The centroid of the used control points in the target system [m]."""
    @property
    def rotation_gon(self) -> Array | None:
        """rX, rY, rZ [gon] (horizontal5: 0, 0, rZ)."""
    @property
    def sigma_translation(self) -> Array | None:
        """σ of tx, ty, tz [m]."""
    @property
    def sigma_rotation_gon(self) -> Array | None:
        """σ of rX, rY, rZ [gon] (angles not estimated: 0)."""
    @property
    def sigma_scale_ppm(self) -> float | None:
        """σ of the scale [ppm] (rigid6: 0)."""
    @property
    def parameter_order(self) -> list[str] | None:
        """The estimated parameters in the order of the correlation matrix."""
    @property
    def correlation(self) -> Array | None:
        """The correlation matrix of the parameters (u x u)."""
    @property
    def sigma0(self) -> float | None:
        """The a-priori σ0 [m], or None."""
    @property
    def m0(self) -> float | None:
        """√(vᵀv / f) [m]."""
    @property
    def vv(self) -> float | None:
        """vᵀv [m²]."""
    @property
    def degrees_of_freedom(self) -> int | None:
        """f = 3n − u."""
    @property
    def test(self) -> str | None:
        """"w" (Baarda's w-test, with σ0) or "tau" (Pope's τ-test)."""
    @property
    def critical_value(self) -> float | None:
        """The critical value of the test values (α = 0.001)."""
    @property
    def global_test(self) -> Tuple[float, float, bool] | None:
        """(vᵀv/σ0², χ² quantile, accepted) with σ0, else None."""
    @property
    def ids(self) -> list[str] | None:
        """The control points' numbers, check points (excluded) among them, in
        table order."""
    @property
    def used(self) -> npt.NDArray[np.bool_] | None:
        """Per control point: used in the estimation (False: a check point)."""
    @property
    def flagged(self) -> npt.NDArray[np.bool_] | None:
        """Per control point: some |test value| exceeds the critical value."""
    @property
    def residuals(self) -> Array | None:
        """Per control point the residual transformed − target (n x 3) [m]."""
    @property
    def redundancy(self) -> Array | None:
        """Per control point the redundancy numbers (n x 3); 0 for check points."""
    @property
    def test_values(self) -> Array | None:
        """Per control point the test values w or τ (n x 3); NaN where none."""
    @property
    def mdb(self) -> Array | None:
        """Per control point the minimal detectable bias (n x 3) [m]; NaN where
        none."""
    @property
    def snooping(self) -> list[Tuple[str, float]] | None:
        """The points data snooping excluded, in order, each with its test value."""
    @property
    def new_ids(self) -> list[str] | None:
        """The new points' numbers, in table order."""
    @property
    def new_points(self) -> Array | None:
        """The new points transformed (n x 3) [m]."""
    @property
    def new_sigma(self) -> Array | None:
        """The σ of the transformed new points (n x 3) [m]."""
    @property
    def s0(self) -> float | None:
        """√(vᵀPv / f), the a-posteriori σ of unit weight [1]; None unless
        weighted."""
    @property
    def vtpv(self) -> float | None:
        """vᵀPv [1]; None unless weighted."""
    @property
    def weighted(self) -> dict[str, Any] | None:
        """The weighted adjustment: model ("gauss-helmert" or "gauss-markov"),
        iterations, tolerance [m], vtpv, s0, the parameters' a-priori σ
        (sigma_apriori_translation [m], sigma_apriori_rotation_gon,
        sigma_apriori_scale_ppm), variance_components ({"start", "target":
        (factor, redundancy)} or None), robust ("huber", "danish" or None),
        robust_iterations, suspected; None unless weighted."""
    @property
    def start_residual(self) -> Array | None:
        """Per control point the start coordinates' residual x̂ − x (n x 3) [m];
        None unless weighted."""
    @property
    def start_redundancy(self) -> Array | None:
        """Per control point the start coordinates' redundancy numbers (n x 3);
        None unless weighted."""
    @property
    def start_test_value(self) -> Array | None:
        """Per control point the start coordinates' w (n x 3); NaN where none;
        None unless weighted."""
    @property
    def start_mdb(self) -> Array | None:
        """Per control point the start coordinates' MDB (n x 3) [m]; NaN where
        none; None unless weighted."""
    @property
    def sigma_start(self) -> Array | None:
        """Per control point the a-priori σ of the start coordinates in force
        (n x 3) [m] (0: error-free; check points 0); None unless weighted."""
    @property
    def sigma_target(self) -> Array | None:
        """Per control point the a-priori σ of the target coordinates in force
        (n x 3) [m] (check points 0); None unless weighted."""
    @property
    def robust_weight(self) -> Array | None:
        """Per control point the robust estimate's weight factor (n); NaN where
        none; None unless weighted."""

def read_points(path: FileName) -> Tuple[list[str], Array]:
    """The points of a point file (PNR NIV X Y Z per line): (point numbers,
    n x 3 float64 coordinates), a number that occurs twice with its last
    record."""

def estimate(
    start: Union[FileName, Points],
    target: Union[FileName, Points],
    model: str = "similarity7",
    exclude: Sequence[str] = (),
    sigma0: float | None = None,
    snooping: bool = False,
    statistics: bool = False,
    sigma_start: float | None = None,
    sigma_target: float | None = None,
    sigmas: FileName | None = None,
    sigma_columns: bool = False,
    variance_components: bool = False,
    robust: str | None = None,
) -> Result:
    """The adjustment of orthavion-batch START TARGET --model ... --exclude ...
    --sigma0 ... --snooping --statistics: start and target are both point file
    names (the protocol then lists them) or both (point numbers, n x 3
    coordinates) pairs. No file is written.
    A-priori standard deviations make the adjustment weighted: sigma_start and
    sigma_target for every start and target coordinate [m] (sigma_start 0:
    error-free), sigmas a file of "PNR sX sY sZ sX' sY' sZ'" lines,
    sigma_columns columns 6 to 8 of both point files (sigmas and sigma_columns
    with point file names only); not with sigma0. variance_components
    estimates one variance factor per system; robust ("huber" or "danish") a
    robust estimate."""

def carry(
    result: Result,
    input: FileName,
    output: FileName,
    format: str = "obj",
    shorten: bool = False,
    target_epsg: int | None = None,
    double: bool = False,
) -> list[str]:
    """Carries the file `input` into the target system and writes `output`,
    the bytes of orthavion-batch --apply RESULT --obj|--points|--xyz|--las|--ply
    IN OUT; format is "obj", "points", "xyz", "las" or "ply". shorten answers
    "Koordinaten kürzen?" of a model or PLY file (--shorten); target_epsg
    writes EPSG:target_epsg into a LAS file as the target's coordinate system
    (--target-crs, else none); double writes a PLY file's x, y, z as double
    (--double). Returns the status texts."""
