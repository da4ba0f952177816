#include "result/resultreader.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "base/error.h"
#include "base/fpcheck.h"
#include "base/texts.h"
#include "text/fileerror.h"
#include "text/textfile.h"

namespace orthavion {

namespace {

using nlohmann::json;

[[noreturn]] void Invalid(std::string_view key, std::string_view problem) {
  throw Error(texts::InvalidResultKeyText(key, problem));
}

// The reader never builds the document: a result of a million points is
// hundreds of megabytes, and a hostile one can be made of millions of empty
// values that would each cost a node. The parser hands over one value at a
// time; of the top-level object only the keys the transformation needs are
// kept, and of each only what its checks look at (its kind, a number, the
// first three elements of an array and of each of those). Everything else
// is read and forgotten.

enum class Kind { Null, Boolean, Integer, Float, String, Array, Object, Binary };

/// One value as the checks see it: its kind and, for a number, its value.
struct Scalar {
  Kind kind = Kind::Null;
  double number = 0;         // a number as a double
  std::int64_t integer = 0;  // an integer as a 64-bit integer
};

/// A value with the first three of its elements, when it is an array.
struct Row {
  Scalar self;
  std::size_t count = 0;  // the elements of an array
  std::array<Scalar, 3> item{};
};

/// A key of the result the transformation needs, as far as it was read.
struct Field {
  bool present = false;
  Scalar self;
  bool isResultFormat = false;  // a text that is "orthavion-result"
  std::optional<Model> model;   // the model a text names
  std::size_t count = 0;        // the elements of an array
  std::array<Row, 3> item{};
};

/// The keys of the result that make the transformation.
struct Fields {
  bool topIsObject = false;
  Field format, version, model, startCentroid, targetCentroid, rotation, scale;
};

/// The parser's events, kept as `Fields`. A key that occurs twice counts
/// with its last value, as in a document built by the library. The first
/// error is kept in `error` and ends the parse.
class ResultHandler : public nlohmann::json_sax<json> {
public:
  explicit ResultHandler(Fields& fields) : fields_(fields) {}

  std::optional<std::string> error;

  bool null() override { return Value({Kind::Null}); }
  bool boolean(bool) override { return Value({Kind::Boolean}); }
  bool number_integer(number_integer_t v) override {
    return Value({Kind::Integer, static_cast<double>(v), v});
  }
  bool number_unsigned(number_unsigned_t v) override {
    return Value({Kind::Integer, static_cast<double>(v), static_cast<std::int64_t>(v)});
  }
  bool number_float(number_float_t v, const string_t&) override {
    return Value({Kind::Float, v, 0});
  }
  bool string(string_t& s) override {
    if (depth_ == 1 && field_ == &fields_.format) field_->isResultFormat = s == "orthavion-result";
    if (depth_ == 1 && field_ == &fields_.model) field_->model = ParseModel(s);
    return Value({Kind::String});
  }
  bool binary(binary_t&) override { return Value({Kind::Binary}); }

  bool start_object(std::size_t) override {
    Value({Kind::Object});
    ++depth_;
    return true;
  }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override {
    Value({Kind::Array});
    ++depth_;
    return true;
  }
  bool end_array() override {
    --depth_;
    return true;
  }

  bool key(string_t& k) override {
    if (depth_ != 1 || !fields_.topIsObject) return true;
    key_ = k;
    field_ = FieldNamed(k);
    if (field_) {
      *field_ = Field{};
      field_->present = true;
    }
    return true;
  }

  bool parse_error(std::size_t position, const std::string& /*token*/,
                   const nlohmann::detail::exception& e) override {
    if (e.id == 406)  // a number too large for a double
      error = fields_.topIsObject ? texts::InvalidResultKeyText(key_, texts::kKeyNotFinite)
                                  : texts::InvalidResultKeyText("format", texts::kKeyMissing);
    else
      error = texts::ResultNotJsonText(position);
    return false;
  }

private:
  Field* FieldNamed(const std::string& k) {
    if (k == "format") return &fields_.format;
    if (k == "version") return &fields_.version;
    if (k == "model") return &fields_.model;
    if (k == "start_centroid_m") return &fields_.startCentroid;
    if (k == "target_centroid_m") return &fields_.targetCentroid;
    if (k == "rotation_matrix") return &fields_.rotation;
    if (k == "scale") return &fields_.scale;
    return nullptr;
  }

  /// A value (or the start of an array or object) at the present depth.
  bool Value(const Scalar& v) {
    if (depth_ == 0) {
      fields_.topIsObject = v.kind == Kind::Object;
      return true;
    }
    if (!field_) return true;
    Field& f = *field_;
    if (depth_ == 1) {
      f.self = v;
    } else if (f.self.kind == Kind::Array) {
      if (depth_ == 2) {
        if (f.count < 3) f.item[f.count].self = v;
        ++f.count;
      } else if (depth_ == 3 && f.count <= 3) {
        Row& row = f.item[f.count - 1];
        if (row.self.kind == Kind::Array) {
          if (row.count < 3) row.item[row.count] = v;
          ++row.count;
        }
      }
    }
    return true;
  }

  Fields& fields_;
  std::size_t depth_ = 0;      // the arrays and objects open
  Field* field_ = nullptr;     // the needed key whose value is being read
  std::string key_;            // the last key of the top-level object
};

bool IsNumber(const Scalar& v) { return v.kind == Kind::Integer || v.kind == Kind::Float; }

const Field& Member(const Field& field, const char* key) {
  if (!field.present) Invalid(key, texts::kKeyMissing);
  return field;
}

double Number(const Scalar& value, const char* key) {
  if (!IsNumber(value)) Invalid(key, texts::kKeyWrongType);
  if (!std::isfinite(value.number)) Invalid(key, texts::kKeyNotFinite);
  return value.number;
}

std::array<double, 3> Triple(Kind kind, std::size_t count, const std::array<Scalar, 3>& item,
                             const char* key) {
  if (kind != Kind::Array || count != 3) Invalid(key, texts::kKeyWrongType);
  return {Number(item[0], key), Number(item[1], key), Number(item[2], key)};
}

std::array<double, 3> Triple(const Field& field, const char* key) {
  return Triple(field.self.kind, field.count,
                {field.item[0].self, field.item[1].self, field.item[2].self}, key);
}

Model ModelOf(const Field& field) {
  if (field.self.kind != Kind::String) Invalid("model", texts::kKeyWrongType);
  if (!field.model) Invalid("model", texts::kKeyUnknownValue);
  return *field.model;
}

/// True when R is a rotation: RᵀR = I within 1e-9 in every element and
/// det R > 0 (an orthonormal matrix with det −1 is a reflection).
bool IsRotation(const std::array<std::array<double, 3>, 3>& R) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const double dot = R[0][i] * R[0][j] + R[1][i] * R[1][j] + R[2][i] * R[2][j];
      if (!(std::fabs(dot - (i == j ? 1.0 : 0.0)) <= 1e-9)) return false;
    }
  const double det = R[0][0] * (R[1][1] * R[2][2] - R[1][2] * R[2][1]) -
                     R[0][1] * (R[1][0] * R[2][2] - R[1][2] * R[2][0]) +
                     R[0][2] * (R[1][0] * R[2][1] - R[1][1] * R[2][0]);
  return det > 0;
}

Transformation FromFields(const Fields& j) {
  if (!j.topIsObject) Invalid("format", texts::kKeyMissing);
  const Field& format = Member(j.format, "format");
  if (format.self.kind != Kind::String) Invalid("format", texts::kKeyWrongType);
  if (!format.isResultFormat) Invalid("format", texts::kKeyUnknownValue);
  const Field& version = Member(j.version, "version");
  if (version.self.kind != Kind::Integer) Invalid("version", texts::kKeyWrongType);
  if (version.self.integer != 1) Invalid("version", texts::kKeyUnknownValue);

  Transformation t;
  t.model = ModelOf(Member(j.model, "model"));
  t.startCentroid = Triple(Member(j.startCentroid, "start_centroid_m"), "start_centroid_m");
  t.targetCentroid = Triple(Member(j.targetCentroid, "target_centroid_m"), "target_centroid_m");
  const Field& rows = Member(j.rotation, "rotation_matrix");
  if (rows.self.kind != Kind::Array || rows.count != 3)
    Invalid("rotation_matrix", texts::kKeyWrongType);
  for (int i = 0; i < 3; ++i) {
    const Row& row = rows.item[i];
    t.R[i] = Triple(row.self.kind, row.count, row.item, "rotation_matrix");
  }
  if (!IsRotation(t.R)) Invalid("rotation_matrix", texts::kKeyNotRotation);
  t.scale = Number(Member(j.scale, "scale").self, "scale");
  if (!(t.scale > 0)) Invalid("scale", texts::kKeyUnknownValue);

  switch (t.model) {
    case Model::Similarity7:
      t.rowScale = {t.scale, t.scale, t.scale};
      break;
    case Model::Rigid6:
      if (t.scale != 1.0) Invalid("scale", texts::kKeyNotModel);
      t.rowScale = {1.0, 1.0, 1.0};
      break;
    case Model::Horizontal5:
      // A turn about the vertical only: the height row and column are exact.
      if (t.R[0][2] != 0.0 || t.R[1][2] != 0.0 || t.R[2][0] != 0.0 || t.R[2][1] != 0.0 ||
          t.R[2][2] != 1.0)
        Invalid("rotation_matrix", texts::kKeyNotModel);
      t.rowScale = {t.scale, t.scale, 1.0};
      break;
  }
  return t;
}

/// Runs `parse` (a call of the library's SAX parser with the handler given
/// to it) and checks what it kept.
template <class Parse>
Transformation ParseWith(const Parse& parse) {
  Fields fields;
  ResultHandler handler(fields);
  {
    // The library's number parser raises flags (an overflow, an inexact
    // result) that are not a command's arithmetic.
    FpFlagsKept keep;
    parse(handler);
  }
  if (handler.error) throw Error(*handler.error);
  return FromFields(fields);
}

/// A result file read a block at a time, as the input iterator the parser
/// reads from; closes the file when it is destroyed. An error in opening or
/// reading it names the file on a second line.
class FileBytes {
public:
  explicit FileBytes(const std::string& fileName)
      : fileName_(fileName),
        fd_(NamingFile(fileName, texts::kRoleResultFile,
                       [&fileName] { return OpenRegularFile(fileName); })),
        buffer_(kBlock) {}
  ~FileBytes() { ::close(fd_); }
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  class Iterator {
  public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    Iterator() = default;  // the end
    explicit Iterator(FileBytes* bytes) : bytes_(bytes) {}

    reference operator*() const { return bytes_->buffer_[bytes_->pos_]; }
    Iterator& operator++() {
      ++bytes_->pos_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.AtEnd() == b.AtEnd(); }

  private:
    bool AtEnd() const { return !bytes_ || bytes_->AtEnd(); }
    FileBytes* bytes_ = nullptr;
  };

  Iterator begin() { return Iterator(this); }
  Iterator end() { return Iterator(); }

private:
  static constexpr std::size_t kBlock = 1 << 16;

  bool AtEnd() { return pos_ == end_ && !Fill(); }

  /// Reads the next block; false at the end of the file.
  bool Fill() {
    ssize_t got;
    do {
      got = ::read(fd_, buffer_.data(), buffer_.size());
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
      const int err = errno;
      NamingFile(fileName_, texts::kRoleResultFile, [err] { RaiseIoError(err); });
    }
    pos_ = 0;
    end_ = static_cast<std::size_t>(got);
    return end_ > 0;
  }

  const std::string& fileName_;
  int fd_;
  std::vector<char> buffer_;
  std::size_t pos_ = 0, end_ = 0;
};

}  // namespace

Transformation ParseResultTransformation(std::string_view text) {
  return ParseWith([text](ResultHandler& handler) { json::sax_parse(text, &handler); });
}

Transformation ReadResultTransformation(const std::string& fileName) {
  FileBytes bytes(fileName);
  return ParseWith([&bytes](ResultHandler& handler) {
    json::sax_parse(bytes.begin(), bytes.end(), &handler);
  });
}

}  // namespace orthavion
