/*
 * Builds the PROJ strings of a transformation: affine for horizontal5, Helmert otherwise, with the
 * inverse derived from the forward one.
 */
#include "export/projexport.h"

#include "base/texts.h"

namespace orthavion {

ProjStrings ProjStringsOf(const Transformation& t) {
  const std::string forward = t.model == Model::Horizontal5 ? AffineProjString(t.Affine())
                                                            : HelmertProjString(t.Helmert());
  return {forward, InverseProjString(forward)};
}

OutputFile ProjStringFile(const AdjustmentResult& result, const std::string& fileName) {
  // The writer holds `result` by reference, so `result` must outlive every use of the returned
  // file.
  return {fileName, [&result](const std::function<void(std::string_view)>& sink) {
            sink(ProjStringsOf(result.transformation).forward + "\n");
          },
          texts::kRoleProjFile};
}

}  // namespace orthavion
