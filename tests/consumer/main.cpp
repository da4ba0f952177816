// consumer START TARGET: estimates the similarity transformation from the
// two point files and prints its scale, translation and the first control
// point carried into the target system, one value a line.
#include <cstdio>
#include <exception>

#include "estimation/estimate.h"
#include "points/pointfiles.h"
#include "points/runstate.h"
#include "protocol/protocolwriter.h"
#include "transformation/transformation.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: consumer START TARGET\n");
    return 2;
  }
  try {
    orthavion::RunState state;
    orthavion::LiesStartsystem(state, argv[1]);
    orthavion::LiesZielsystem(state, argv[2], {});
    orthavion::ProtocolWriter quiet;
    const orthavion::Transformation t =
        orthavion::Estimate(state.P, orthavion::Model::Similarity7, quiet);
    const orthavion::HelmertParameters h = t.Helmert();
    std::printf("scale %.12f\n", h.scale);
    std::printf("translation %.6f %.6f %.6f\n", h.t[0], h.t[1], h.t[2]);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
