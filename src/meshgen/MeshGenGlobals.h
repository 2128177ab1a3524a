#pragma once
#include <functional>

#include "design/DesignGlobals.h"

struct MeshBuildInput;
struct MeshBuildOutput;

// Program-wide tables that the mesh generator shares with the mesh tool of the
// DESIGN page. They outlive the generator object, which is made afresh for
// every build: the tool clears the wall-loss cache, the exclusion list and the
// remembered slots before its runs and counts the runs; a build only reads and
// extends them. resetMeshGenGlobals() gives every value its state of a fresh
// process.

// Excluded father-child pairs kept at most.
constexpr int kMaxExclPairs = 128;

// Whole-dB wall loss per ordered node pair: kWallLossUnknown until the pair was
// first evaluated, kWallLossImpassable when an impassable wall lies between.
constexpr int kWallLossUnknown = -1;
constexpr int kWallLossImpassable = -2;
extern int gWallLossCache[kMaxDevices][kMaxDevices];

// The cost (pixels) that corresponds to the maximum attenuation; written first
// by every build.
extern double gMaxAttenuationCost;
// Set by the tool around the builds whose three limits are capped at it.
extern bool gCapToMaxAttenuation;

// The tool's run counter (0 on its first run) and the primary pairs that the
// secondary search found without a second path.
extern int gGenRun;
extern int gExclFather[kMaxExclPairs];
extern int gExclChild[kMaxExclPairs];
extern int gExclCount;

// Per node, the slot a complete secondary assignment gave it (-1 none); later
// passes of the tool start their slot permutations from it.
extern int gRememberedSlot[kMaxDevices];

// Outputs of the last generation or chain build: the slot of node i (-1 none)
// and the node of the first slot left without a secondary parent (0 none).
extern int gGenSlot[kMaxDevices];
extern int gGenFailNode;

// The mesh tool's own state.
// Mark of the location filter per design device: kMarkNotSelected,
// kMarkSelected, kMarkRoot. Only a generation run rewrites it.
constexpr int kMarkNotSelected = -1;
constexpr int kMarkSelected = 1;
constexpr int kMarkRoot = 2;
extern int gLocationMark[kMaxDevices];
// Completion marker of the mesh tool: -1 from the start of any run until an
// evaluation of the designed links completes, then 0. The link export goes on
// only at 0.
extern int gMeshToolMarker;
// The build every run of the mesh tool makes; by default one new generator
// per build (RunMeshBuild). Tests replace it to script results and watch the
// order of the builds.
using MeshBuildFunction = std::function<int(const MeshBuildInput&, MeshBuildOutput&)>;
extern MeshBuildFunction gMeshBuild;
int RunMeshBuild(const MeshBuildInput& in, MeshBuildOutput& out);

// What the tool clears before its runs.
void clearWallLossCache();
void clearExclusions();
void clearRememberedSlots();

void resetMeshGenGlobals();
