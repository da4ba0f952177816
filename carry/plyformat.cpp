/*
 * Copies the parts of a PLY file that are not vertices and fits the vertices to the record
 * pipeline. PlyFrame::Head parses the header from the first bytes and writes its lines, with
 * coordinate lines turned into double when asked. It then copies the elements before the vertex
 * element. PlyVertexFormat::Begin hands PlyReader's read-ahead back to the block reader, so the
 * pipeline sees the vertices next. End checks their number and calls Tail for the remaining
 * elements and bytes. CountPlyVertices reads the header separately with positioned reads and
 * checks the file size of binary files.
 */
#include "carry/plyformat.h"

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>

#include "base/error.h"
#include "carry/carrytexts.h"
#include "text/fileerror.h"

namespace orthavion {

namespace {

// Copied bytes are gathered up to 1 MiB before a write, and list items are taken in pieces no
// larger than this.
constexpr std::size_t kWriteBlock = std::size_t{1} << 20;

void Write(ReplacingFile& out, std::string_view bytes) {
  if (const int err = out.Write(bytes)) RaiseIoError(err);
}

/// Writes `block` once it holds `least` bytes or more.
void Flush(ReplacingFile& out, ByteBuffer& block, std::size_t least = 0) {
  // An empty block is never written, even when least is 0, so the final Flush after an empty
  // element writes nothing.
  if (block.size() < least || block.size() == 0) return;
  Write(out, block.view());
  block.Clear();
}

// The first element named vertex is the one carried; a header without one ends the command.
std::size_t VertexIndex(const PlyHeader& h) {
  for (std::size_t i = 0; i < h.elements.size(); ++i)
    if (h.elements[i].name == "vertex") return i;
  throw Error(texts::kPlyNoVertex);
}

/// A list's length stored at `p`, -1 for a negative one.
long long ListLength(const char* p, PlyType type, ByteOrder order) {
  // Any count type other than the five listed is read as uint32, since ReadPlyHeader refuses float
  // count types; only the signed types can give a negative length.
  switch (type) {
    case PlyType::Int8: return Load<std::int8_t>(p, order);
    case PlyType::UInt8: return Load<std::uint8_t>(p, order);
    case PlyType::Int16: return Load<std::int16_t>(p, order);
    case PlyType::UInt16: return Load<std::uint16_t>(p, order);
    case PlyType::Int32: return Load<std::int32_t>(p, order);
    default: return Load<std::uint32_t>(p, order);
  }
}

// Counts beyond the range of int64 are capped at its maximum, because the layout and the return
// value are signed 64-bit.
std::int64_t Clamped(std::uint64_t n) {
  return static_cast<std::int64_t>(std::min<std::uint64_t>(n, std::numeric_limits<std::int64_t>::max()));
}

}  // namespace

void PlyFrame::Head(bool toDouble) {
  // For a short file Ensure makes only the bytes that exist available; ReadPlyHeader then throws
  // if end_header is not among them.
  reader_.Ensure(kPlyHeaderLimit);
  header_ = ReadPlyHeader(std::string_view(reader_.Data(), reader_.Available()));
  reader_.Take(header_.bytes);
  vertex_ = VertexIndex(header_);
  fields_ = FindPlyVertexFields(Vertex(), toDouble);

  // A copy, so that header_.lines stays as it was read and only the written coordinate lines
  // change.
  std::vector<std::string> lines = header_.lines;
  if (toDouble)
    for (const std::size_t k : fields_.coordinate) {
      const PlyProperty& p = Vertex().properties[k];
      lines[p.line] = PlyDoubleLine(lines[p.line], p.name);
    }
  for (const std::string& line : lines) Write(out_, line);
  // Copying the leading elements leaves the reader at the first vertex.
  for (std::size_t i = 0; i < vertex_; ++i) CopyElement(header_.elements[i]);
}

// Runs after the pipeline has taken the vertices, so reader_ continues from the block reader's
// position after them; every byte after the last element is then copied unchanged.
void PlyFrame::Tail() {
  for (std::size_t i = vertex_ + 1; i < header_.elements.size(); ++i) CopyElement(header_.elements[i]);
  while (reader_.Ensure(1)) Write(out_, reader_.Take(reader_.Available()));
}

void PlyFrame::CopyElement(const PlyElement& element) {
  ByteBuffer block;
  // The error names r, the number of complete records of the element found before the file ended.
  const auto missing = [&element](std::uint64_t found) {
    return Error(texts::PlyRecordsMissingText(found, element.count, element.name));
  };
  for (std::uint64_t r = 0; r < element.count; ++r) {
    // An ascii record is one line; an empty result from NextLine means the file ended.
    if (header_.ascii) {
      const std::string_view line = reader_.NextLine();
      if (line.empty()) throw missing(r);
      block.Append(line);
    } else {
      for (const PlyProperty& p : element.properties) {
        // For a list, the bytes needed first are those of its length field.
        const std::size_t size = PlySize(p.list ? p.countType : p.type);
        if (!reader_.Ensure(size)) throw missing(r);
        std::uint64_t items = 1;
        if (p.list) {
          // The length is read before Take, while Data still points at the bytes that Ensure made
          // available.
          const long long length = ListLength(reader_.Data(), p.countType, header_.order);
          if (length < 0) throw Error(texts::PlyListLengthText(length, element.name));
          block.Append(reader_.Take(size));
          items = static_cast<std::uint64_t>(length);
        }
        // The items, piece by piece: a list may be longer than memory.
        for (std::uint64_t left = items * PlySize(p.type); left > 0;) {
          // Example: 3,000,000 bytes of items go as pieces of 1,048,576, 1,048,576 and 902,848
          // bytes.
          const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(left, kWriteBlock));
          if (!reader_.Ensure(piece)) throw missing(r);
          block.Append(reader_.Take(piece));
          left -= piece;
          Flush(out_, block, kWriteBlock);
        }
      }
    }
    // After each record the block is written once it reaches 1 MiB; what is left goes out after
    // the loop.
    Flush(out_, block, kWriteBlock);
  }
  Flush(out_, block);
}

PlyVertexFormat::PlyVertexFormat(const Transformation& t, PlyFrame& frame) : frame_(frame) {
  // The rule is chosen once from the header's format; the binary rule also needs the byte order.
  if (frame.Header().ascii) {
    rule_ = std::make_unique<PlyAsciiVertexRule>(t, frame.Vertex(), frame.Fields());
  } else {
    rule_ = std::make_unique<PlyBinaryVertexRule>(t, frame.Vertex(), frame.Fields(), frame.Header().order);
  }
}

RecordLayout PlyVertexFormat::Begin(BlockReader&, ReplacingFile&) {
  // Puts back the bytes read past the leading elements, so the block reader delivers the first
  // vertex next.
  frame_.Reader().Release();
  RecordLayout layout;
  if (frame_.Header().ascii) {
    layout.linesAsTheyAre = true;
    // Ascii vertices are passed as lines up to the reader's line limit. Binary ones are passed as
    // records whose size is the sum of all vertex property sizes, because FindPlyVertexFields
    // refuses lists.
    layout.longestLine = PlyReader::kLineLimit;
  } else {
    for (const PlyProperty& p : frame_.Vertex().properties) layout.recordBytes += PlySize(p.type);
  }
  layout.records = Clamped(frame_.Vertex().count);
  layout.following = 0;
  return layout;
}

void PlyVertexFormat::End(const RecordTally& total, ReplacingFile&) {
  const PlyElement& vertex = frame_.Vertex();
  // A file with a different number of vertices than the header declares ends here, before anything
  // after the vertices is copied.
  if (static_cast<std::uint64_t>(total.records) != vertex.count)
    throw Error(texts::PlyRecordsMissingText(static_cast<std::uint64_t>(total.records), vertex.count, vertex.name));
  frame_.Tail();
}

std::int64_t CountPlyVertices(int fd) {
  // Reads up to 1 MiB from offset 0; pread leaves the descriptor's position as it was, and an
  // interrupted read is retried.
  std::string bytes(kPlyHeaderLimit, '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) RaiseIoError(errno);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  const PlyHeader h = ReadPlyHeader(bytes);
  const std::size_t vertex = VertexIndex(h);
  // A binary file whose elements up to the vertices have no lists holds
  // them in a length the header tells.
  struct stat st {};
  if (::fstat(fd, &st) != 0) RaiseIoError(errno);
  // Kept in 128 bits so that record size times count cannot wrap. Example: a 200-byte header, an
  // element of 10 records of 12 bytes, then 5 vertices of 16 bytes give an end of 200 + 120 + 80 =
  // 400, which must not exceed the file size.
  unsigned __int128 end = h.bytes;
  // Ascii files skip the check. The loop stops at the first element with a list, whose length the
  // header does not tell.
  for (std::size_t i = 0; !h.ascii && i <= vertex; ++i) {
    const PlyElement& e = h.elements[i];
    std::uint64_t recordBytes = 0;
    for (const PlyProperty& p : e.properties) recordBytes += p.list ? 0 : PlySize(p.type);
    if (std::any_of(e.properties.begin(), e.properties.end(), [](const PlyProperty& p) { return p.list; }))
      break;
    const unsigned __int128 start = end;
    end += static_cast<unsigned __int128>(recordBytes) * e.count;
    if (end > static_cast<unsigned __int128>(st.st_size)) {
      // found is the number of whole records that fit between the element's start and the end of
      // the file.
      const std::uint64_t found = recordBytes == 0 ? 0 : static_cast<std::uint64_t>((st.st_size - start) / recordBytes);
      throw Error(texts::PlyRecordsMissingText(found, e.count, e.name));
    }
  }
  return Clamped(h.elements[vertex].count);
}

}  // namespace orthavion
