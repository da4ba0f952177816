/*
 * Runs the PLY command inside the shared carrying frame. Once the files are open, it asks whether
 * to shorten coordinates, writes the header and the leading elements, and then carries the
 * vertices on the record pipeline.
 */
#include "carry/ply.h"

#include "base/texts.h"
#include "carry/frame.h"
#include "carry/plyformat.h"

namespace orthavion {

void TransformPly(const Transformation& transformation, const std::string& inFile,
                  const std::string& outFile, const CommandView& view, bool toDouble,
                  const PipelineShape& shape) {
  // The flag the OBJ command uses to choose its sequential path is always false here, so PLY
  // vertices always go through CarryRecords.
  CarryFile(inFile, outFile, view, CountPlyVertices, false, [&](OpenedFiles& files) {
    const bool shorten = files.window.askShorten && files.window.askShorten();
    const Transformation t = shorten ? transformation.Shortened() : transformation;
    PlyFrame frame(*files.blocks, files.out);
    frame.Head(toDouble);
    // Built after Head, because its rule is chosen from the header and vertex fields that Head
    // reads.
    PlyVertexFormat format(t, frame);
    CarryRecords(files, format, shape);
    return texts::PlyDoneText(files.carried.rewritten, files.carried.coarse, files.carried.firstCoarse);
  });
}

}  // namespace orthavion
