#pragma once
#include "meshgen/MeshGenGlobals.h"
#include "meshgen/MeshHelper.h"

struct MeshToolInput;
class MeshToolView;

// The four parent lists of a build with its repeater position and result.
struct MeshSolution {
  int primChild[kMeshListSize];
  int primParent[kMeshListSize];
  int secChild[kMeshListSize];
  int secParent[kMeshListSize];
  int repeaterX = -1;
  int repeaterY = -1;
  int repeaterFloor = -1;
  int result = kMeshBadParameters;

  MeshSolution() { clear(); }
  void clear();
  void take(const MeshBuildOutput& out, int buildResult);
  void copyTo(MeshBuildOutput& out) const;
  // Entries of primParent and secParent that name a parent.
  int parentCount() const;
};

// The mesh search of a generation: cycles over the path-loss coefficient and
// the "Auto" walls correction, child limits and iterations, each attempt with
// up to two phases of builds, and the chain fall-backs. It reads and changes
// the input's wall losses and cfgENVATT, polls gUserAbort once per attempt,
// shows its caption through the view and asks the primary-links question.
// What it leaves (the last build, the kept failure, the best partial
// solution, the chain solution) is turned into links by MeshResultWriter.
//
// Every build goes through the build function given, so a test sees the
// order of the builds, their arguments and the shared counters.
class MeshSearch {
 public:
  enum class End { Finished, Stopped, Refused, Failed };

  MeshSearch(MeshToolInput& input, MeshToolView& view, MeshBuildFunction build);

  // Set by the tool before run().
  bool maintainPrimary = false;
  bool lowerCoefficients = false;
  int coefficientTarget = 20;

  End run();

  // What the search leaves.
  MeshBuildOutput last;  // the lists of the last generation build
  int lastResult = kMeshBadParameters;
  bool found = false;
  bool chainFound = false;
  MeshSolution keptFailure;
  bool repeaterKept = false;
  bool otherKept = false;
  MeshSolution bestPartial;
  bool hasBestPartial = false;
  int bestPartialCount = 0;
  int genFailNodeBest = 0;  // gGenFailNode saved with the best partial solution
  MeshSolution chainSolution;
  int wallsStep = 0;
  int attempts = 0;
  // The run's limits, as the set-up chose them.
  int startChildLimit = 2;
  int iterations = 0;
  int runLimit = 24;

 private:
  // One attempt; false when the cycle's loops end (stop, mesh, result 4).
  bool attempt(int childLimit, int iteration);
  int phase(int childLimit, int iteration, bool second);
  bool confirmWithoutKeptLinks();
  void chainFallback();
  void lowerWalls();
  int build(int iteration, int childLimit, int chainVariant, bool chainMode);
  QString caption() const;

  MeshToolInput& m_input;
  MeshToolView& m_view;
  MeshBuildFunction m_build;
  bool m_quick = false;
  int m_previousExclusions = 0;
  int m_stagnation = 0;
  bool m_refused = false;
};
