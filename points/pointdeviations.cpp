#include "points/pointdeviations.h"

#include "base/decimalseparator.h"
#include "base/error.h"
#include "base/texts.h"
#include "points/pointstexts.h"
#include "points/recordfile.h"

namespace orthavion {

namespace {

/// The fields of a line of the deviation file.
constexpr std::string_view kDeviationFields[] = {"PNR", "sX", "sY", "sZ", "sX'", "sY'", "sZ'"};

/// Takes σ of X, Y, Z [m] off `rest`, the record's fields `first` to
/// `first + 2` of the line last read from `file`, each number read with the
/// decimal separator its own field shows (the protocol's is left alone). A
/// field that is missing or no number, a deviation that is negative or
/// beyond the largest double, and with `target` one of 0: `Error` naming
/// the line and the file.
std::array<double, 3> TakeDeviations(const RecordFile& file, std::string_view& rest, int first,
                                     bool target) {
  std::array<double, 3> sigma{};
  for (int k = 0; k < 3; ++k) {
    const std::string_view field = file.Field(rest, first + k);
    const NumberForm form = MatchNumberField(field, FieldSeparator(field));
    if (!form.valid)
      throw Error(texts::NotANumberText(file.Line(), file.ShownName(), ShortenedText(field)));
    std::string_view problem;
    try {
      sigma[k] = ConvertNumberField(field, form);
      if (sigma[k] < 0.0)
        problem = texts::kDeviationNegative;
      else if (target && sigma[k] == 0.0)
        problem = texts::kTargetDeviationZero;
    } catch (const Error&) {  // the overflow of a number beyond the largest double
      problem = texts::kDeviationTooLarge;
    }
    if (!problem.empty())
      throw Error(texts::BadDeviationText(file.Line(), file.ShownName(), file.FieldName(first + k),
                                          ShortenedText(field), problem));
  }
  return sigma;
}

/// Reads columns 6 to 8 of the point file `fileName` (`role` "Startsystem"
/// or "Zielsystem") into the deviations `system` of `table`.
void ReadColumns(PointDeviationTable& table, const std::string& fileName, std::string_view role,
                 std::optional<std::array<double, 3>> PointDeviations::*system, bool target) {
  RecordFile file(fileName, role, kPointFieldsWithDeviations);
  PointRecord r;
  while (file.ReadLine()) {
    if (!file.HoldsRecord()) continue;
    std::string_view rest = file.Fields();
    TakePointRecord(file, rest, r);
    table[r.NR].*system = TakeDeviations(file, rest, 5, target);
  }
}

}  // namespace

PointDeviationTable ReadDeviationFile(const std::string& fileName) {
  RecordFile file(fileName, texts::kRoleDeviationFile, kDeviationFields);
  PointDeviationTable table;
  while (file.ReadLine()) {
    if (!file.HoldsRecord()) continue;
    std::string_view rest = file.Fields();
    std::string nr(TakeField(rest));
    PointDeviations d;
    d.start = TakeDeviations(file, rest, 1, false);
    d.target = TakeDeviations(file, rest, 4, true);
    table.insert_or_assign(std::move(nr), d);
  }
  return table;
}

PointDeviationTable ReadDeviationColumns(const std::string& startFile,
                                         const std::string& targetFile) {
  DecimalSeparatorKept kept;  // the coordinates, read again, set it
  PointDeviationTable table;
  ReadColumns(table, startFile, texts::kRoleStartFile, &PointDeviations::start, false);
  ReadColumns(table, targetFile, texts::kRoleTargetFile, &PointDeviations::target, true);
  return table;
}

}  // namespace orthavion
