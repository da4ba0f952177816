// The Python module `orthavion`: the core's estimation, its JSON result, the
// PROJ strings, the transformation of coordinates and the carrying of files,
// for Python programs. Each call converts its arguments, lets go of the
// interpreter's lock while the core works (python/binding.h) and converts
// the answer; the core's errors become `orthavion.Error` with their text.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cmath>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/error.h"
#include "batch/batchtexts.h"
#include "export/projexport.h"
#include "python/binding.h"
#include "result/resultreader.h"
#include "statistics/optionconflict.h"

namespace py = pybind11;

namespace orthavion::python {
namespace {

using Array = py::array_t<double, py::array::c_style | py::array::forcecast>;

/// The exception class `orthavion.Error`, owned by the module.
py::handle errorType;

/// What `orthavion.Result` holds: an estimate with its statistics and
/// protocol, or a transformation read back from a JSON result (then only
/// the transformation and the text it was read from).
struct Result {
  // Always set: copied from the estimate's result, or parsed from JSON for a result read back.
  Transformation transformation;
  // Empty for a result read back; every statistics accessor answers None in that case.
  std::optional<Estimated> estimated;
  // ToJson returns this text unchanged when `estimated` is empty.
  std::string json;  ///< the text read (a result read back), else empty
};

/// A file name as Python hands it over: a str, bytes or an os.PathLike.
std::string FileName(const py::object& name) {
  // os.fspath accepts str, bytes or an os.PathLike and raises TypeError for anything else; the
  // cast to std::string takes either str or bytes.
  return py::module_::import("os").attr("fspath")(name).cast<std::string>();
}

// Decides whether estimate was given file names or (ids, xyz) pairs.
bool IsFileName(const py::object& value) {
  return py::isinstance<py::str>(value) || py::isinstance<py::bytes>(value) ||
         py::isinstance(value, py::module_::import("os").attr("PathLike"));
}

/// An n × 3 array of doubles from `value` (converted when it is another
/// kind of array or a nested sequence).
Array Coordinates(const py::object& value) {
  // ensure converts lists, other dtypes and non-contiguous arrays into a C-contiguous float64
  // array, and gives an empty handle when it cannot. An empty handle, a wrong rank, or a second
  // dimension other than 3 all raise ValueError.
  Array a = Array::ensure(value);
  if (!a || a.ndim() != 2 || a.shape(1) != 3)
    throw py::value_error("coordinates must be an n x 3 array of float64");
  return a;
}

/// An n × 3 array of float64, to be filled.
Array NewCoordinates(std::size_t n) {
  // The contents start uninitialised; every caller writes every element.
  return Array({static_cast<py::ssize_t>(n), static_cast<py::ssize_t>(3)});
}

/// `v` as a numpy array of 3.
py::array_t<double> Vector(const Vec3& v) {
  py::array_t<double> a(3);
  for (std::size_t i = 0; i < 3; ++i) a.mutable_at(i) = v[i];
  return a;
}

/// `m` as a 3 × 3 numpy array.
py::array_t<double> Matrix(const Mat3& m) {
  // A 3 × 3 matrix is just the n × 3 case with n = 3.
  Array a = NewCoordinates(3);
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 0; j < 3; ++j) a.mutable_at(i, j) = m[i][j];
  return a;
}

/// The points of a pair (point numbers, n × 3 coordinates).
PointSet Points(const py::object& pair) {
  // Any two-element sequence is unpacked. The ids must cast to a list of strings.
  const auto [idsObject, xyzObject] = pair.cast<std::pair<py::object, py::object>>();
  PointSet points;
  points.ids = idsObject.cast<std::vector<std::string>>();
  const Array xyz = Coordinates(xyzObject);
  // Four numbers with a 3 × 3 array, for example, are refused here, before any row is copied.
  if (static_cast<std::size_t>(xyz.shape(0)) != points.ids.size())
    throw py::value_error("as many point numbers as rows of coordinates are needed");
  // Unchecked access skips bounds checks; the shape was verified just above.
  const auto c = xyz.unchecked<2>();
  for (py::ssize_t k = 0; k < c.shape(0); ++k) points.xyz.push_back({c(k, 0), c(k, 1), c(k, 2)});
  return points;
}

/// The a-priori standard deviations and what a weighted adjustment estimates
/// besides the parameters, as orthavion.estimate takes them.
struct WeightArguments {
  // sigmaStart may be 0 (error-free start coordinates); sigmaTarget must be above 0.
  std::optional<double> sigmaStart, sigmaTarget;  ///< [m]
  std::optional<std::string> sigmas;              ///< a deviation file
  bool sigmaColumns = false;
  bool varianceComponents = false;
  std::optional<std::string> robust;  ///< "huber", "danish"
};

/// The options of orthavion-batch's adjustment; a wrong model or σ0 raises
/// the batch program's text, arguments that do not go together ValueError.
AdjustmentOptions Options(const std::string& model, const std::vector<std::string>& exclude,
                          const std::optional<double>& sigma0, bool snooping, bool statistics,
                          const WeightArguments& weights) {
  AdjustmentOptions options;
  const std::optional<Model> parsed = ParseModel(model);
  // An unknown model raises orthavion.Error with the batch program's text (through
  // TranslateErrors), not ValueError.
  if (!parsed) throw Error(texts::UnknownModelText(model));
  options.model = *parsed;
  options.exclude = exclude;
  // Refuses NaN, infinities, zero and negative values. The value is shown as Python's str would
  // print it, so -0.5 appears as "-0.5". This runs while the lock is held, which py::str requires.
  if (sigma0 && !(std::isfinite(*sigma0) && *sigma0 > 0.0))
    throw Error(texts::BadSigma0Text(py::str(py::float_(*sigma0)).cast<std::string>()));
  options.sigma0 = sigma0;
  options.snooping = snooping;
  options.statistics = statistics;

  if (weights.sigmaStart && !(std::isfinite(*weights.sigmaStart) && *weights.sigmaStart >= 0.0))
    throw py::value_error("sigma_start must be a finite number >= 0 [m]");
  if (weights.sigmaTarget && !(std::isfinite(*weights.sigmaTarget) && *weights.sigmaTarget > 0.0))
    throw py::value_error("sigma_target must be a finite number > 0 [m]");
  options.deviations.start = weights.sigmaStart;
  options.deviations.target = weights.sigmaTarget;
  options.deviations.file = weights.sigmas;
  options.deviations.columns = weights.sigmaColumns;
  options.varianceComponents = weights.varianceComponents;
  // The rule the batch program and the window apply, named by the arguments.
  constexpr OptionNames kNames{"sigma0",  "sigma_start",   "sigma_target",
                               "sigmas", "sigma_columns", "variance_components"};
  // Runs after every deviation field is filled, because the rule inspects the finished options.
  // kNames makes the message use the Python argument names.
  if (const std::optional<std::string> conflict = OptionConflict(options, kNames))
    throw py::value_error(*conflict);
  // Parsed only after the conflict check. With None, options.robust keeps its default.
  if (weights.robust) {
    if (*weights.robust == "huber")
      options.robust = RobustKind::Huber;
    else if (*weights.robust == "danish")
      options.robust = RobustKind::Danish;
    else
      throw py::value_error("robust must be \"huber\", \"danish\" or None");
  }
  return options;
}

/// orthavion.estimate: both point files, or both (ids, xyz) pairs.
Result Estimate(const py::object& start, const py::object& target, const std::string& model,
                const std::vector<std::string>& exclude, const std::optional<double>& sigma0,
                bool snooping, bool statistics, const std::optional<double>& sigmaStart,
                const std::optional<double>& sigmaTarget, const std::optional<py::object>& sigmas,
                bool sigmaColumns, bool varianceComponents,
                const std::optional<std::string>& robust) {
  // The sigmas path is converted while the lock is still held, so a bad path object fails before
  // any work starts.
  const WeightArguments weights{sigmaStart, sigmaTarget,
                                sigmas ? std::optional(FileName(*sigmas)) : std::nullopt,
                                sigmaColumns, varianceComponents, robust};
  // Options are validated before start and target are examined, so a wrong model is reported
  // whatever the inputs.
  const AdjustmentOptions options = Options(model, exclude, sigma0, snooping, statistics, weights);
  Result r;
  if (IsFileName(start) && IsFileName(target)) {
    const std::string startFile = FileName(start), targetFile = FileName(target);
    // The lock is released only after every Python object has become a C++ value. Nothing until
    // the end of the block touches Python.
    py::gil_scoped_release free;
    r.estimated = EstimateFromFiles(startFile, targetFile, options);
  } else if (!IsFileName(start) && !IsFileName(target)) {
    // The deviations of a file are read with the point files.
    if (sigmas || sigmaColumns)
      throw py::value_error("sigmas and sigma_columns go with point file names only");
    // Points reads Python objects, so the conversion happens before the lock is released.
    const PointSet startPoints = Points(start), targetPoints = Points(target);
    py::gil_scoped_release free;
    r.estimated = EstimateFromPoints(startPoints, targetPoints, options);
  } else {
    // Mixing a file name with a pair is a TypeError.
    throw py::type_error("start and target must both be file names or both (ids, xyz) pairs");
  }
  // Copied out so that the transformation properties read `transformation` the same way for
  // estimates and for results read back.
  r.transformation = r.estimated->result.transformation;
  return r;
}

/// orthavion.read_points: (point numbers, n × 3 coordinates).
py::tuple ReadPoints(const py::object& path) {
  const std::string fileName = FileName(path);
  PointSet points;
  {
    py::gil_scoped_release free;
    // `points` is declared outside the block so it outlives the released-lock scope.
    points = ReadPointSet(fileName);
  }
  // The numpy array is created after the lock is taken back, since creating it needs the
  // interpreter.
  Array xyz = NewCoordinates(points.xyz.size());
  auto c = xyz.mutable_unchecked<2>();
  for (std::size_t k = 0; k < points.xyz.size(); ++k)
    for (std::size_t j = 0; j < 3; ++j) c(static_cast<py::ssize_t>(k), static_cast<py::ssize_t>(j)) = points.xyz[k][j];
  return py::make_tuple(points.ids, xyz);
}

/// The statistics of an estimate; nothing for a result read back.
const AdjustmentResult* Statistics(const Result& r) {
  // This single test is what makes every statistic None for a result read back.
  return r.estimated ? &r.estimated->result : nullptr;
}

/// The n × 3 array of `field` over the control points of `a`; a missing
/// value (no test value where nothing checks the coordinate) is NaN.
template <typename Field>
py::object PerControlPoint(const Result& r, Field field) {
  // `field` yields three values per point, as doubles or as optional doubles. The if constexpr
  // below picks the conversion at compile time, and an empty optional becomes NaN. For example,
  // {1.2, empty, 0.4} becomes the row [1.2, nan, 0.4].
  const AdjustmentResult* a = Statistics(r);
  if (!a) return py::none();
  // Row k is controlPoints[k], the same order as ids, used and flagged.
  Array out = NewCoordinates(a->controlPoints.size());
  auto c = out.mutable_unchecked<2>();
  for (std::size_t k = 0; k < a->controlPoints.size(); ++k) {
    const auto row = field(a->controlPoints[k]);
    for (std::size_t j = 0; j < 3; ++j) {
      const auto& v = row[j];
      double value;
      if constexpr (std::is_same_v<std::decay_t<decltype(v)>, double>)
        value = v;
      else
        value = v ? *v : std::nan("");
      c(static_cast<py::ssize_t>(k), static_cast<py::ssize_t>(j)) = value;
    }
  }
  return out;
}

/// The weighted summary of an estimate, or nothing (unweighted, or a result
/// read back).
const WeightedSummary* WeightedOf(const Result& r) {
  const AdjustmentResult* a = Statistics(r);
  // Null both for a result read back and for an estimate whose weighted summary is empty.
  return a && a->weighted ? &*a->weighted : nullptr;
}

/// `PerControlPoint` of a weighted estimate, else None.
template <typename Field>
py::object PerWeightedPoint(const Result& r, Field field) {
  // Checking weighting first makes an unweighted estimate give None rather than an array.
  if (!WeightedOf(r)) return py::none();
  return PerControlPoint(r, field);
}

/// The weighted summary as a dict, or None.
py::object WeightedDict(const Result& r) {
  const WeightedSummary* w = WeightedOf(r);
  if (!w) return py::none();
  py::dict d;
  // The label follows startObserved: observed start coordinates give "gauss-helmert", otherwise
  // "gauss-markov".
  d["model"] = w->startObserved ? "gauss-helmert" : "gauss-markov";
  d["iterations"] = w->iterations;
  d["tolerance"] = w->tolerance;
  d["vtpv"] = w->vtpv;
  d["s0"] = w->s0;
  d["sigma_apriori_translation"] = Vector(w->sigmaAprioriTranslation);
  d["sigma_apriori_rotation_gon"] = Vector(w->sigmaAprioriRotationGon);
  d["sigma_apriori_scale_ppm"] = w->sigmaAprioriScalePpm;
  if (w->varianceComponents) {
    py::dict components;
    // Index 0 of varianceComponents is reported as "start" and index 1 as "target"; each maps to a
    // (factor, redundancy) tuple.
    const char* const groups[2] = {"start", "target"};
    for (std::size_t g = 0; g < 2; ++g)
      components[groups[g]] = py::make_tuple((*w->varianceComponents)[g].factor,
                                             (*w->varianceComponents)[g].redundancy);
    d["variance_components"] = components;
  } else {
    d["variance_components"] = py::none();
  }
  if (w->robust)
    d["robust"] = *w->robust == RobustKind::Huber ? "huber" : "danish";
  else
    d["robust"] = py::none();
  // These two keys are filled even when robust is None.
  d["robust_iterations"] = w->robustIterations;
  d["suspected"] = w->suspected;
  return d;
}

/// Per control point the robust weight factor (NaN where none), or None
/// for an unweighted result.
py::object RobustWeights(const Result& r) {
  // WeightedOf is non-null only for an estimate, so Statistics(r) is non-null on the line below.
  if (!WeightedOf(r)) return py::none();
  const AdjustmentResult& a = *Statistics(r);
  py::array_t<double> weights(static_cast<py::ssize_t>(a.controlPoints.size()));
  for (std::size_t k = 0; k < a.controlPoints.size(); ++k)
    weights.mutable_at(k) = a.controlPoints[k].robustWeight.value_or(std::nan(""));
  return weights;
}

/// A statistic of an estimate, or None for a result read back.
template <typename Get>
auto Statistic(Get get) {
  // Turns `get` into a property getter that gives None for a result read back. A value that is
  // already a Python object (arrays, tuples, None) is returned as is. Anything else goes through
  // py::cast: a double becomes a float, and a vector of (string, double) pairs becomes a list of
  // tuples.
  return [get](const Result& r) -> py::object {
    const AdjustmentResult* a = Statistics(r);
    if (!a) return py::none();
    auto value = get(*a);
    if constexpr (std::is_base_of_v<py::handle, decltype(value)>)
      return value;
    else
      return py::cast(std::move(value));
  };
}

/// Result.apply: a new n × 3 array.
py::array_t<double> Apply(const Result& r, const py::object& xyzObject) {
  // The input is converted, and copied if needed, to C-contiguous float64 before data() is taken.
  // `in` therefore points at n·3 doubles in row order.
  const Array xyz = Coordinates(xyzObject);
  const std::size_t n = static_cast<std::size_t>(xyz.shape(0));
  Array out = NewCoordinates(n);
  const double* in = xyz.data();
  // A new array is always returned; the caller's array is never written, even though ApplyTo would
  // allow aliasing.
  double* to = out.mutable_data();
  {
    py::gil_scoped_release free;
    // Both pointers stay valid without the lock because `xyz` and `out` are held by this frame.
    ApplyTo(r.transformation, in, to, n);
  }
  return out;
}

/// orthavion.carry: the status texts. The options that go with one format
/// only are refused with another, as orthavion-batch refuses them.
std::vector<std::string> CarryFile(const Result& r, const py::object& in, const py::object& out,
                                   const std::string& format, bool shorten,
                                   const std::optional<int>& targetEpsg, bool toDouble) {
  const std::optional<CarryFormat> parsed = ParseCarryFormat(format);
  // Every option check comes before the file names are converted and before the lock is released,
  // so a bad option touches no file.
  if (!parsed) throw py::value_error("format must be \"obj\", \"points\", \"xyz\", \"las\" or \"ply\"");
  if (targetEpsg && *parsed != CarryFormat::Las)
    throw py::value_error("target_epsg goes with format \"las\" only");
  // Refuses 0 and negative codes.
  if (targetEpsg && *targetEpsg <= 0) throw py::value_error("target_epsg must be a positive EPSG code");
  if (toDouble && *parsed != CarryFormat::Ply) throw py::value_error("double goes with format \"ply\" only");
  const CarryOptions options{.shorten = shorten, .targetEpsg = targetEpsg, .toDouble = toDouble};
  const std::string inFile = FileName(in), outFile = FileName(out);
  // Held released until return. pybind11 converts the returned vector to a list after it has taken
  // the lock back.
  py::gil_scoped_release free;
  return Carry(r.transformation, *parsed, inFile, outFile, options);
}

/// A Result read back from its JSON text, as Result.from_json.
Result FromJson(const std::string& text) {
  Result r;
  // If parsing throws, no Result is made and the exception becomes orthavion.Error.
  r.transformation = ParseResultTransformation(text);
  r.json = text;
  return r;
}

/// Result.to_json.
std::string ToJson(const Result& r) {
  // A result read back returns exactly the text it was read from, so pickling and unpickling it
  // reproduces the same bytes.
  if (!r.estimated) return r.json;
  py::gil_scoped_release free;
  // Only the serialisation of an estimate runs without the lock.
  return ResultJsonText(r.estimated->result);
}

/// Turns every exception of the core into `orthavion.Error` with the text
/// a command's caller shows; pybind11's own exceptions pass on. Registered
/// for this module only, so other modules' exceptions stay theirs.
void TranslateErrors(std::exception_ptr p) {
  try {
    std::rethrow_exception(p);
  } catch (const py::builtin_exception&) {
    throw;
  } catch (const py::error_already_set&) {
    // A Python error already set is passed through as it is.
    throw;
  } catch (const std::exception& e) {
    // Any other standard exception, Error included, becomes orthavion.Error with
    // CommandErrorText's text. An exception not derived from std::exception leaves this translator
    // unhandled and goes on to pybind11's others.
    PyErr_SetString(errorType.ptr(), CommandErrorText(e).c_str());
  }
}

}  // namespace
}  // namespace orthavion::python

PYBIND11_MODULE(orthavion, m) {
  using namespace orthavion::python;
  using orthavion::AdjustmentResult;
  using orthavion::ControlPointResult;
  using orthavion::Vec3;
  namespace o = orthavion;

  m.doc() =
      "Orthavion: the 7-parameter Helmert transformation (and the rigid6 and horizontal5 models)\n"
      "estimated from control points, with its statistics, German protocol, JSON result and\n"
      "PROJ strings, and the carrying of models, point files, point clouds and LAS and PLY scans.";

  // The exception type is created before anything that may throw and kept in errorType, which
  // TranslateErrors reads.
  errorType = py::exception<o::Error>(m, "Error");
  m.attr("Error").attr("__doc__") =
      "An error of Orthavion; its message is the system's German text, a second line naming the\n"
      "file or line it concerns where there is one.";
  // Local registration: only exceptions from this module's functions pass through TranslateErrors.
  py::register_local_exception_translator(&TranslateErrors);

  py::class_<Result>(m, "Result",
                     "The result of an estimation, or a transformation read back from a JSON result\n"
                     "(from_json): then only the transformation and its JSON are known and the\n"
                     "statistics are None. It pickles as its JSON result, so a result unpickled (on\n"
                     "another process, as Dask's workers do) is one read back: the same transformation,\n"
                     "without statistics.")
      .def_static("from_json", &FromJson, py::arg("text"),
                  "The transformation of a JSON result (as written by to_json or orthavion-batch --json),\n"
                  "checked as orthavion-batch --apply checks it.")
      .def("to_json", &ToJson,
           "The JSON result, the bytes orthavion-batch --json writes (a result read back: the text\n"
           "it was read from).")
      // Pickled as its JSON result, unpickled as a result read back.
      .def(py::pickle([](const Result& r) { return ToJson(r); },
                      [](const std::string& text) { return FromJson(text); }))
      .def("protocol",
           [](const Result& r) -> py::object {
             // A result read back has no protocol.
             if (!r.estimated) return py::none();
             return py::str(r.estimated->protocol);
           },
           "The protocol's lines, each ended by a line break; None for a result read back.")
      .def("proj",
           [](const Result& r) {
             // Works for both kinds of Result, since it needs only the transformation.
             const o::ProjStrings s = o::ProjStringsOf(r.transformation);
             // Reaches Python as a (forward, inverse) tuple of strings.
             return std::make_pair(s.forward, s.inverse);
           },
           "The forward and the inverse PROJ operation.")
      .def("apply", &Apply, py::arg("xyz"),
           "The n x 3 float64 coordinates `xyz` carried into the target system, as a new array,\n"
           "in the order of evaluation of the carrying commands.")
      .def_property_readonly(
          "model", [](const Result& r) { return std::string(o::ModelName(r.transformation.model)); },
          "\"similarity7\", \"rigid6\" or \"horizontal5\".")
      .def_property_readonly(
          "R", [](const Result& r) { return Matrix(r.transformation.R); }, "The rotation matrix (3 x 3).")
      .def_property_readonly(
          "scale", [](const Result& r) { return r.transformation.scale; }, "The scale factor m (rigid6: 1).")
      .def_property_readonly(
          "row_scale", [](const Result& r) { return Vector(r.transformation.rowScale); },
          "The scale of each row: m, m, m (horizontal5: m, m, 1).")
      .def_property_readonly(
          "translation", [](const Result& r) { return Vector(r.transformation.Translation()); },
          "t of target = t + m·R·start [m].")
      .def_property_readonly(
          "start_centroid", [](const Result& r) { return Vector(r.transformation.startCentroid); },
          "The centroid of the used control points in the start system [m].")
      .def_property_readonly(
          "target_centroid", [](const Result& r) { return Vector(r.transformation.targetCentroid); },
          "The centroid of the used control points in the target system [m].")
      .def_property_readonly(
          "rotation_gon", Statistic([](const AdjustmentResult& a) { return Vector(a.rotationGon); }),
          "rX, rY, rZ [gon] (horizontal5: 0, 0, rZ).")
      .def_property_readonly(
          "sigma_translation", Statistic([](const AdjustmentResult& a) { return Vector(a.sigmaTranslation); }),
          "σ of tx, ty, tz [m].")
      .def_property_readonly(
          "sigma_rotation_gon", Statistic([](const AdjustmentResult& a) { return Vector(a.sigmaRotationGon); }),
          "σ of rX, rY, rZ [gon] (angles not estimated: 0).")
      .def_property_readonly(
          "sigma_scale_ppm", Statistic([](const AdjustmentResult& a) { return a.sigmaScalePpm; }),
          "σ of the scale [ppm] (rigid6: 0).")
      .def_property_readonly(
          "parameter_order", Statistic([](const AdjustmentResult& a) { return a.parameterOrder; }),
          "The estimated parameters in the order of the correlation matrix.")
      .def_property_readonly(
          "correlation",
          Statistic([](const AdjustmentResult& a) {
            // u is taken from the outer size, and each inner row must hold at least u entries.
            // Rows and columns follow parameter_order.
            const std::size_t u = a.correlation.size();
            // A fresh u × u array; u = 0 gives a 0 × 0 array.
            py::array_t<double> c(std::vector<py::ssize_t>{static_cast<py::ssize_t>(u), static_cast<py::ssize_t>(u)});
            for (std::size_t i = 0; i < u; ++i)
              for (std::size_t j = 0; j < u; ++j) c.mutable_at(i, j) = a.correlation[i][j];
            return c;
          }),
          "The correlation matrix of the parameters (u x u).")
      .def_property_readonly(
          "sigma0", Statistic([](const AdjustmentResult& a) { return a.sigma0; }),
          "The a-priori σ0 [m], or None.")
      .def_property_readonly(
          "m0", Statistic([](const AdjustmentResult& a) { return a.m0; }), "√(vᵀv / f) [m].")
      .def_property_readonly(
          "vv", Statistic([](const AdjustmentResult& a) { return a.vv; }), "vᵀv [m²].")
      .def_property_readonly(
          "degrees_of_freedom", Statistic([](const AdjustmentResult& a) { return a.degreesOfFreedom; }),
          "f = 3n − u.")
      .def_property_readonly(
          "test", Statistic([](const AdjustmentResult& a) { return a.testKind == o::TestKind::W ? "w" : "tau"; }),
          "\"w\" (Baarda's w-test, with σ0) or \"tau\" (Pope's τ-test).")
      .def_property_readonly(
          "critical_value", Statistic([](const AdjustmentResult& a) { return a.criticalValue; }),
          "The critical value of the test values (α = 0.001).")
      .def_property_readonly(
          "global_test",
          Statistic([](const AdjustmentResult& a) -> py::object {
            // None when globalTest is empty, which the docstring ties to σ0 not being given.
            if (!a.globalTest) return py::none();
            return py::make_tuple(a.globalTest->statistic, a.globalTest->quantile, a.globalTest->accepted);
          }),
          "(vᵀv/σ0², χ² quantile, accepted) with σ0, else None.")
      .def_property_readonly(
          "ids",
          Statistic([](const AdjustmentResult& a) {
            // Row k here is the same point as row k of residuals, used, flagged and the other
            // per-point arrays.
            std::vector<std::string> ids;
            for (const ControlPointResult& p : a.controlPoints) ids.push_back(p.id);
            return ids;
          }),
          "The control points' numbers, check points (excluded) among them, in table order.")
      .def_property_readonly(
          "used",
          Statistic([](const AdjustmentResult& a) {
            // A numpy bool array, one element per control point.
            py::array_t<bool> used(static_cast<py::ssize_t>(a.controlPoints.size()));
            for (std::size_t k = 0; k < a.controlPoints.size(); ++k) used.mutable_at(k) = a.controlPoints[k].used;
            return used;
          }),
          "Per control point: used in the estimation (False: a check point).")
      .def_property_readonly(
          "flagged",
          Statistic([](const AdjustmentResult& a) {
            py::array_t<bool> flagged(static_cast<py::ssize_t>(a.controlPoints.size()));
            for (std::size_t k = 0; k < a.controlPoints.size(); ++k)
              flagged.mutable_at(k) = a.controlPoints[k].flagged;
            return flagged;
          }),
          "Per control point: some |test value| exceeds the critical value.")
      .def_property_readonly(
          "residuals", [](const Result& r) { return PerControlPoint(r, [](const ControlPointResult& p) { return p.residual; }); },
          "Per control point the residual transformed − target (n x 3) [m].")
      .def_property_readonly(
          "redundancy", [](const Result& r) { return PerControlPoint(r, [](const ControlPointResult& p) { return p.redundancy; }); },
          "Per control point the redundancy numbers (n x 3); 0 for check points.")
      .def_property_readonly(
          "test_values", [](const Result& r) { return PerControlPoint(r, [](const ControlPointResult& p) { return p.testValue; }); },
          "Per control point the test values w or τ (n x 3); NaN where none.")
      .def_property_readonly(
          "mdb", [](const Result& r) { return PerControlPoint(r, [](const ControlPointResult& p) { return p.mdb; }); },
          "Per control point the minimal detectable bias (n x 3) [m]; NaN where none.")
      .def_property_readonly(
          "snooping",
          Statistic([](const AdjustmentResult& a) {
            // Each step becomes an (id, test value) tuple in exclusion order.
            std::vector<std::pair<std::string, double>> steps;
            for (const o::SnoopingStep& s : a.snooping) steps.emplace_back(s.id, s.testValue);
            return steps;
          }),
          "The points data snooping excluded, in order, each with its test value.")
      .def_property_readonly(
          "new_ids",
          Statistic([](const AdjustmentResult& a) {
            // Entry k matches row k of new_points and new_sigma.
            std::vector<std::string> ids;
            for (const o::NewPointResult& p : a.newPoints) ids.push_back(p.id);
            return ids;
          }),
          "The new points' numbers, in table order.")
      .def_property_readonly(
          "new_points",
          Statistic([](const AdjustmentResult& a) {
            // With no new points this is a 0 × 3 array, not None.
            Array xyz = NewCoordinates(a.newPoints.size());
            for (std::size_t k = 0; k < a.newPoints.size(); ++k)
              for (std::size_t j = 0; j < 3; ++j) xyz.mutable_at(k, j) = a.newPoints[k].transformed[j];
            return xyz;
          }),
          "The new points transformed (n x 3) [m].")
      .def_property_readonly(
          "new_sigma",
          Statistic([](const AdjustmentResult& a) {
            Array s = NewCoordinates(a.newPoints.size());
            for (std::size_t k = 0; k < a.newPoints.size(); ++k)
              for (std::size_t j = 0; j < 3; ++j) s.mutable_at(k, j) = a.newPoints[k].sigma[j];
            return s;
          }),
          "The σ of the transformed new points (n x 3) [m].")
      .def_property_readonly(
          "s0", [](const Result& r) -> py::object {
            // Reads the weighted summary directly; both an unweighted estimate and a result read
            // back give None.
            const o::WeightedSummary* w = WeightedOf(r);
            return w ? py::cast(w->s0) : py::none();
          },
          "√(vᵀPv / f), the a-posteriori σ of unit weight [1]; None unless weighted.")
      .def_property_readonly(
          "vtpv", [](const Result& r) -> py::object {
            const o::WeightedSummary* w = WeightedOf(r);
            return w ? py::cast(w->vtpv) : py::none();
          },
          "vᵀPv [1]; None unless weighted.")
      .def_property_readonly(
          "weighted", &WeightedDict,
          "The weighted adjustment: model (\"gauss-helmert\" or \"gauss-markov\"), iterations,\n"
          "tolerance [m], vtpv, s0, the parameters' a-priori σ (sigma_apriori_translation [m],\n"
          "sigma_apriori_rotation_gon, sigma_apriori_scale_ppm), variance_components ({\"start\",\n"
          "\"target\": (factor, redundancy)} or None), robust (\"huber\", \"danish\" or None),\n"
          "robust_iterations, suspected; None unless weighted.")
      .def_property_readonly(
          "start_residual", [](const Result& r) { return PerWeightedPoint(r, [](const ControlPointResult& p) { return p.startResidual; }); },
          "Per control point the start coordinates' residual x̂ − x (n x 3) [m]; None unless weighted.")
      .def_property_readonly(
          "start_redundancy", [](const Result& r) { return PerWeightedPoint(r, [](const ControlPointResult& p) { return p.startRedundancy; }); },
          "Per control point the start coordinates' redundancy numbers (n x 3); None unless weighted.")
      .def_property_readonly(
          "start_test_value", [](const Result& r) { return PerWeightedPoint(r, [](const ControlPointResult& p) { return p.startTestValue; }); },
          "Per control point the start coordinates' w (n x 3); NaN where none; None unless weighted.")
      .def_property_readonly(
          "start_mdb", [](const Result& r) { return PerWeightedPoint(r, [](const ControlPointResult& p) { return p.startMdb; }); },
          "Per control point the start coordinates' MDB (n x 3) [m]; NaN where none; None unless\n"
          "weighted.")
      .def_property_readonly(
          "sigma_start", [](const Result& r) { return PerWeightedPoint(r, [](const ControlPointResult& p) { return p.sigmaStart; }); },
          "Per control point the a-priori σ of the start coordinates in force (n x 3) [m] (0:\n"
          "error-free; check points 0); None unless weighted.")
      .def_property_readonly(
          "sigma_target", [](const Result& r) { return PerWeightedPoint(r, [](const ControlPointResult& p) { return p.sigmaTarget; }); },
          "Per control point the a-priori σ of the target coordinates in force (n x 3) [m] (check\n"
          "points 0); None unless weighted.")
      .def_property_readonly(
          "robust_weight", &RobustWeights,
          "Per control point the robust estimate's weight factor (n); NaN where none; None unless\n"
          "weighted.");

  // `path` may be str, bytes or a PathLike; FileName converts it.
  m.def("read_points", &ReadPoints, py::arg("path"),
        "The points of a point file (PNR NIV X Y Z per line): (point numbers, n x 3 float64\n"
        "coordinates), a number that occurs twice with its last record.");
  // Called with only start and target, this is an unweighted similarity7 adjustment with no
  // exclusions, no snooping, no statistics and no robust estimate.
  m.def("estimate", &Estimate, py::arg("start"), py::arg("target"),
        py::arg("model") = "similarity7", py::arg("exclude") = std::vector<std::string>(),
        py::arg("sigma0") = py::none(), py::arg("snooping") = false, py::arg("statistics") = false,
        py::arg("sigma_start") = py::none(), py::arg("sigma_target") = py::none(),
        py::arg("sigmas") = py::none(), py::arg("sigma_columns") = false,
        py::arg("variance_components") = false, py::arg("robust") = py::none(),
        "The adjustment of orthavion-batch START TARGET --model ... --exclude ... --sigma0 ...\n"
        "--snooping --statistics: start and target are both point file names (the protocol then\n"
        "lists them) or both (point numbers, n x 3 coordinates) pairs. No file is written.\n"
        "A-priori standard deviations make the adjustment weighted: sigma_start and sigma_target\n"
        "for every start and target coordinate [m] (sigma_start 0: error-free), sigmas a file of\n"
        "\"PNR sX sY sZ sX' sY' sZ'\" lines, sigma_columns columns 6 to 8 of both point files\n"
        "(sigmas and sigma_columns with point file names only); not with sigma0.\n"
        "variance_components estimates one variance factor per system; robust (\"huber\" or\n"
        "\"danish\") a robust estimate.");
  // Only the result's transformation is used, so a Result read back or unpickled can carry files
  // as well as a fresh estimate can.
  m.def("carry", &CarryFile, py::arg("result"), py::arg("input"), py::arg("output"),
        py::arg("format") = "obj", py::arg("shorten") = false, py::arg("target_epsg") = py::none(),
        py::arg("double") = false,
        "Carries the file `input` into the target system and writes `output`, the bytes of\n"
        "orthavion-batch --apply RESULT --obj|--points|--xyz|--las|--ply IN OUT; format is \"obj\",\n"
        "\"points\", \"xyz\", \"las\" or \"ply\". shorten answers \"Koordinaten kürzen?\" of a\n"
        "model or PLY file (--shorten); target_epsg writes EPSG:target_epsg into a LAS file as the\n"
        "target's coordinate system (--target-crs, else none); double writes a PLY file's x, y, z\n"
        "as double (--double). Returns the status texts.");
}
