/*
 * Carries a point file through `PointFileRule` with `CarryLines`; the closing status weighs the
 * rewritten points against all records read.
 */
#include "carry/pointfile.h"

#include "base/texts.h"
#include "carry/frame.h"
#include "carry/pointfilerule.h"

namespace orthavion {

void TransformPointFile(const Transformation& transformation, const std::string& inFile,
                        const std::string& outFile, const CommandView& view, const PipelineShape& shape) {
  CarryLines(inFile, outFile, view, PointFileRule(transformation), shape, [](const RecordTally& carried) {
    return texts::PointFileDoneText(carried.rewritten, carried.records);
  });
}

}  // namespace orthavion
