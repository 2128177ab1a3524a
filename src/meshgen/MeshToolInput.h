#pragma once
#include <QString>

#include "meshgen/MeshHelper.h"

// The mesh tool's three runs: a generation (options dialog, search, links
// written), the evaluation of the designed links (their predicted
// attenuation stored) and the two parents of the newest device.
enum class MeshToolMode { Generation, Evaluation, OneDevice };

// What the location filter ("Only devices locations:") selected, written into
// gLocationMark.
struct LocationFilter {
  bool missingNodes = false;  // a filter text that fewer than 2 devices match
  bool active = false;        // some device is marked: only marked devices are nodes
  bool subMeshRoot = false;   // the root is not the gateway
};
LocationFilter ApplyLocationFilter(const QString& text);

// The generator input made from the loaded design, with what the tool needs
// to turn the generator's node positions back into devices.
struct MeshToolInput {
  MeshBuildInput build;
  // Design index of node k; -1 beyond the node count.
  int nodeIndex[kMaxDevices];
  int keptLinkCount = 0;
  bool filterActive = false;
  double pixelsPerMetre = 0.0;
  // Per floor number: the rectangle and the reference point (pixels).
  int floorX1[kMaxFloors];
  int floorX2[kMaxFloors];
  int floorY1[kMaxFloors];
  int floorY2[kMaxFloors];
  int floorXRef[kMaxFloors];
  int floorYRef[kMaxFloors];

  MeshToolInput();
  // The design index of a node position (-1 when it is no node).
  int designIndex(int node) const;
};

// Whether the design's metric reference gives a scale: set, a line of some
// length and a stored length above 0.
bool MetricReferenceSet();

// cfgENVATT for the optimisation chosen (cfgMOPTIM): links reliability starts
// at cfgSATTFM and switches the lower coefficients on, battery consumption
// starts at 20. Returns the coefficient the search moves toward.
int SetPathLossCoefficient(bool& lowerCoefficients);

// The checks and the assembly of the input from the loaded design. An empty
// text when the input is ready, else the warning that ends the tool. In a
// generation, an R. Indicator linked by secondary links only has them turned
// into primary links in the in-memory design.
QString AssembleMeshInput(MeshToolMode mode, bool maintainPrimary, const LocationFilter& filter,
                          MeshToolInput& input);
