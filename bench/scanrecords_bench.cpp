// Single-thread cost of a LAS point record (point format 3) and of a binary
// PLY vertex with normals and colours: record by record through `Rewrite`,
// the floating-point flags checked for each, against one pass over a run of
// records as the pipeline hands them over.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "carry/byteorder.h"
#include "carry/lasrule.h"
#include "carry/plyvertex.h"
#include "support/random.h"

namespace {

using namespace orthavion;

constexpr std::size_t kRecords = 2048;  // a run of about 64 KiB of LAS records
constexpr std::size_t kLasRecord = 34, kPlyRecord = 27;

Transformation Parameters() {
  Transformation t;
  const double a = 0.61;
  t.startCentroid = {1250.0, 2250.0, 120.0};
  t.R[0] = {std::cos(a), -std::sin(a), 0.0};
  t.R[1] = {std::sin(a), std::cos(a), 0.0};
  t.R[2] = {0.0, 0.0, 1.0};
  t.scale = 1.0000123;
  t.rowScale = {t.scale, t.scale, t.scale};
  t.targetCentroid = {4512345.678, 5623456.789, 312.3};
  return t;
}

std::string LasRecords() {
  std::mt19937 engine(7);
  std::string records(kRecords * kLasRecord, '\0');
  for (std::size_t i = 0; i < kRecords; ++i)
    for (int k = 0; k < 3; ++k)
      Store(records.data() + i * kLasRecord + 4 * k, testsupport::Integer(engine, 0, 5000000));
  return records;
}

LasPointRule LasRule() {
  LasCoordinates c;
  c.scale = {0.001, 0.001, 0.001};
  c.offset = {0.0, 0.0, 0.0};
  c.newOffset = LasCarriedOffset(Parameters(), {0, 0, 0}, {5000, 5000, 5000}, c.scale);
  return LasPointRule(Parameters(), c);
}

PlyElement PlyVertex() {
  PlyElement vertex{"vertex", kRecords, {}};
  for (const char* name : {"x", "y", "z", "nx", "ny", "nz"}) vertex.properties.push_back({name, PlyType::Float32});
  for (const char* name : {"red", "green", "blue"}) vertex.properties.push_back({name, PlyType::UInt8});
  return vertex;
}

std::string PlyRecords() {
  std::mt19937 engine(7);
  std::string records(kRecords * kPlyRecord, '\0');
  for (std::size_t i = 0; i < kRecords; ++i) {
    char* p = records.data() + i * kPlyRecord;
    for (int k = 0; k < 3; ++k) Store(p + 4 * k, static_cast<float>(testsupport::Uniform(engine, 0.0, 5000.0)));
    for (int k = 0; k < 3; ++k) Store(p + 12 + 4 * k, static_cast<float>(testsupport::Uniform(engine, -1.0, 1.0)));
  }
  return records;
}

/// Runs `rule` over `records` per iteration: range(0) 1 by `RewriteFixed`,
/// 0 record by record.
void Carry(benchmark::State& state, const RecordRule& rule, const std::string& records,
           std::size_t recordBytes) {
  ByteBuffer out;
  for (auto _ : state) {
    out.Clear();
    RecordTally tally;
    if (state.range(0) == 1) {
      rule.RewriteFixed(records, recordBytes, out, tally);
    } else {
      rule.RecordRule::RewriteFixed(records, recordBytes, out, tally);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRecords));
}

void BM_LasRecords(benchmark::State& state) { Carry(state, LasRule(), LasRecords(), kLasRecord); }
BENCHMARK(BM_LasRecords)->Arg(0)->Arg(1);

void BM_PlyVertices(benchmark::State& state) {
  const PlyElement vertex = PlyVertex();
  const PlyBinaryVertexRule rule(Parameters(), vertex, FindPlyVertexFields(vertex, false), ByteOrder::Little);
  Carry(state, rule, PlyRecords(), kPlyRecord);
}
BENCHMARK(BM_PlyVertices)->Arg(0)->Arg(1);

}  // namespace
