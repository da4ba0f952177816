#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "carry/frame.h"
#include "carry/plyheader.h"
#include "carry/plyreader.h"
#include "carry/plyvertex.h"
#include "carry/recordformat.h"

namespace orthavion {

/// The parts of a PLY file around its vertices: the header (x, y, z
/// declared double with `toDouble`), the elements before the vertex element
/// and those after it, each copied record by record as it is, and anything
/// after the last element.
class PlyFrame {
public:
  PlyFrame(BlockReader& in, ReplacingFile& out) : reader_(in), out_(out) {}

  /// Reads the header and writes it; copies the elements before the
  /// vertices. Throws `Error` for a header that cannot be carried
  /// (`ReadPlyHeader`, `FindPlyVertexFields`) and for elements that the
  /// file does not hold as the header says.
  void Head(bool toDouble);
  /// Copies the elements after the vertices and what follows them.
  void Tail();

  const PlyHeader& Header() const { return header_; }
  const PlyElement& Vertex() const { return header_.elements[vertex_]; }
  const PlyVertexFields& Fields() const { return fields_; }
  PlyReader& Reader() { return reader_; }

private:
  void CopyElement(const PlyElement& element);

  PlyReader reader_;
  ReplacingFile& out_;
  PlyHeader header_;
  std::size_t vertex_ = 0;
  PlyVertexFields fields_;
};

/// The vertices of a PLY file on the pipeline after `frame.Head`: binary
/// ones as fixed-size records, ascii ones as lines as they are (at most
/// `PlyReader::kLineLimit` bytes each).
class PlyVertexFormat final : public RecordFormat {
public:
  PlyVertexFormat(const Transformation& t, PlyFrame& frame);

  /// Hands the bytes the frame read ahead back to `in`; the vertices follow.
  RecordLayout Begin(BlockReader& in, ReplacingFile& out) override;
  const RecordRule& Rule() const override { return *rule_; }
  /// Checks that every vertex was there and copies the rest (`PlyFrame::Tail`).
  void End(const RecordTally& total, ReplacingFile& out) override;

private:
  PlyFrame& frame_;
  std::unique_ptr<RecordRule> rule_;
};

/// Reads the header of the open PLY file `fd` with positioned reads and
/// returns its number of vertices. Throws `Error` as `ReadPlyHeader` does,
/// for a file without vertices, and for a binary file too short for the
/// elements up to its vertices (when they have no lists).
std::int64_t CountPlyVertices(int fd);

}  // namespace orthavion
