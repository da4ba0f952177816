/*
 * Carries an ASCII point cloud through `PointCloudRule` with `CarryLines`, then builds the closing
 * status from the merged tallies.
 */
#include "carry/pointcloud.h"

#include "base/texts.h"
#include "carry/frame.h"
#include "carry/pointcloudrule.h"

namespace orthavion {

namespace {

std::string CloudDoneText(const RecordTally& carried) {
  std::string text = texts::PointCloudDoneText(carried.rewritten, carried.records);
  // Only when the rule copied lines that look like points unchanged does the status gain the note
  // giving their count and the first one.
  if (carried.copiedNumbers != 0)
    text += texts::NumbersCopiedText(carried.copiedNumbers, carried.firstCopiedNumbers);
  return text;
}

}  // namespace

void TransformPointCloud(const Transformation& transformation, const std::string& inFile,
                         const std::string& outFile, const CommandView& view, const PipelineShape& shape) {
  CarryLines(inFile, outFile, view, PointCloudRule(transformation), shape, CloudDoneText);
}

}  // namespace orthavion
