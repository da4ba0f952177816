#pragma once
// The example survey adjusted with point 102 a check point: an unweighted
// result with used points, a check point and new points, for the outputs'
// tests.

#include "statistics/adjustmentrun.h"
#include "support/testdir.h"

namespace testsupport {

inline orthavion::AdjustmentResult ExampleWithCheckPoint() {
  TestDir dir;
  CopyExamples(dir.path());
  orthavion::RunState state;
  orthavion::AdjustmentOptions options;
  options.exclude = {"102"};
  return orthavion::AdjustmentRun(state, dir.file("startsystem.txt"), dir.file("zielsystem.txt"),
                                  options);
}

}  // namespace testsupport
