#pragma once
#include <memory>

#include "meshgen/MeshGenGlobals.h"
#include "meshgen/MeshToolInput.h"

class MeshToolView;

// The mesh tool of the DESIGN page, on the loaded design of configuration
// cfgId: the entry steps all modes share (completion marker, tool selection
// and repeater mark reset, the options of a generation, the location filter,
// the path-loss coefficient, the checks and the generator input), then the
// mode's own run:
// - Generation: the links removed after an undo snapshot, the mesh search
//   (MeshSearch) and its result written (MeshResultWriter);
// - Evaluation: the predicted attenuation of every designed link stored;
// - OneDevice: the two parents of the newest device linked.
// One object per run. Its builds go through the build function given.
class MeshTool {
 public:
  MeshTool(int cfgId, MeshToolView& view, MeshBuildFunction build = gMeshBuild);
  ~MeshTool();

  // One run; the completion marker it leaves (gMeshToolMarker): 0 only
  // after an evaluation that stored the attenuations, else -1.
  int run(MeshToolMode mode);

  const MeshToolInput& input() const { return *m_input; }

 private:
  bool enter(MeshToolMode mode);
  void generate();
  void removeLinks();
  void evaluate();
  void findParents();
  bool buildGuarded(MeshBuildOutput& out, int& result);
  void beginComputing();
  void endComputing();

  int m_cfgId;
  MeshToolView& m_view;
  MeshBuildFunction m_build;
  std::unique_ptr<MeshToolInput> m_input;
  LocationFilter m_filter;
  bool m_maintainPrimary = false;
  bool m_lowerCoefficients = false;
  int m_coefficientTarget = 20;
  int m_enteredCoefficient = 20;
  bool m_computing = false;
};

// The evaluation of the designed links of configuration cfgId, as the link
// export runs it; the completion marker (0 when the attenuations are stored).
int EvaluateDesignedLinks(int cfgId, MeshToolView& view);
