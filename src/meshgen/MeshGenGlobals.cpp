#include "meshgen/MeshGenGlobals.h"

#include <algorithm>
#include <memory>

#include "meshgen/MeshHelper.h"

int gWallLossCache[kMaxDevices][kMaxDevices];
double gMaxAttenuationCost = 0.0;
bool gCapToMaxAttenuation = false;
int gGenRun = 0;
int gExclFather[kMaxExclPairs];
int gExclChild[kMaxExclPairs];
int gExclCount = 0;
int gRememberedSlot[kMaxDevices];
int gGenSlot[kMaxDevices];
int gGenFailNode = 0;
int gLocationMark[kMaxDevices];
int gMeshToolMarker = 0;
MeshBuildFunction gMeshBuild;

int RunMeshBuild(const MeshBuildInput& in, MeshBuildOutput& out) {
  return std::make_unique<MeshHelper>()->Build(in, out);
}

void clearWallLossCache() {
  for (auto& row : gWallLossCache) std::fill(std::begin(row), std::end(row), kWallLossUnknown);
}

void clearExclusions() {
  std::fill(std::begin(gExclFather), std::end(gExclFather), -1);
  std::fill(std::begin(gExclChild), std::end(gExclChild), -1);
  gExclCount = 0;
}

void clearRememberedSlots() {
  std::fill(std::begin(gRememberedSlot), std::end(gRememberedSlot), -1);
}

void resetMeshGenGlobals() {
  clearWallLossCache();
  gMaxAttenuationCost = 0.0;
  gCapToMaxAttenuation = false;
  gGenRun = 0;
  clearExclusions();
  clearRememberedSlots();
  std::fill(std::begin(gGenSlot), std::end(gGenSlot), -1);
  gGenFailNode = 0;
  std::fill(std::begin(gLocationMark), std::end(gLocationMark), kMarkNotSelected);
  gMeshToolMarker = 0;
  gMeshBuild = RunMeshBuild;
}

namespace {
struct InitialValues {
  InitialValues() { resetMeshGenGlobals(); }
};
}  // namespace

// The tables hold their reset values before any code runs.
static InitialValues gInitialValues;
