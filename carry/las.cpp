/*
 * Transforms a LAS file inside the shared file frame. The target system is looked up before
 * CarryFile opens anything, so an unknown code fails first. The points are counted by
 * CountLasPoints and carried in LasFormat.
 */
#include "carry/las.h"

#include "base/texts.h"
#include "carry/frame.h"
#include "carry/lascrs.h"
#include "carry/lasformat.h"

namespace orthavion {

void TransformLas(const Transformation& transformation, const std::string& inFile,
                  const std::string& outFile, const CommandView& view, std::optional<int> targetEpsg,
                  const PipelineShape& shape) {
  std::optional<LasCrs> crs;
  if (targetEpsg) crs = LookUpLasCrs(*targetEpsg);
  CarryFile(inFile, outFile, view, CountLasPoints, false, [&](OpenedFiles& files) {
    LasFormat format(transformation, crs ? &*crs : nullptr);
    const RecordTally total = CarryRecords(files, format, shape);
    return texts::LasDoneText(total.rewritten, targetEpsg.value_or(0));
  });
}

}  // namespace orthavion
