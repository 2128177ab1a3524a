// The mesh tool's entry steps and its generation run.
#include "meshgen/MeshTool.h"

#include <QScopeGuard>

#include "app/MainWindowGlobals.h"
#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "editor/map/MapGlobals.h"
#include "meshgen/MeshOptions.h"
#include "meshgen/MeshResult.h"
#include "meshgen/MeshSearch.h"
#include "meshgen/MeshToolView.h"
#include "design/frmHelperDesign.h"
#include "design/frmHelperLinks.h"
#include "design/frmHelperUndo.h"

namespace {

// Runs one pass of the mesh tool: enter() checks the design and fills m_input, then the method of
// the chosen mode works on it. A generation saves an undo snapshot, removes links, lets MeshSearch
// look for a mesh and passes what it found to MeshResultWriter. Each branch of generate() that
// gives up calls undoDesign(). Besides the members, the steps share globals such as cfgENVATT,
// gLocationMark and gMeshToolMarker, so their order matters.
QString tr(const char* text) { return Translate(QString::fromLatin1(text)); }

// Options dialog results.
constexpr int kOptionsOk = 1;
// Both accepted results store the options, but only this one goes on to a generation; another
// result returns before StoreMeshOptions().
constexpr int kOptionsGenerate = 6;

}  // namespace

// An empty build function is replaced by RunMeshBuild, so m_build can be called without a test.
MeshTool::MeshTool(int cfgId, MeshToolView& view, MeshBuildFunction build)
    : m_cfgId(cfgId),
      m_view(view),
      m_build(build ? std::move(build) : MeshBuildFunction(RunMeshBuild)),
      m_input(std::make_unique<MeshToolInput>()) {}

MeshTool::~MeshTool() = default;

int MeshTool::run(MeshToolMode mode) {
  // Reset before enter(), so that a refused run cannot report the 0 of an earlier evaluation.
  gMeshToolMarker = -1;
  if (!enter(mode)) return gMeshToolMarker;
  switch (mode) {
    case MeshToolMode::Generation:
      generate();
      break;
    case MeshToolMode::Evaluation:
      evaluate();
      break;
    case MeshToolMode::OneDevice:
      findParents();
      break;
  }
  return gMeshToolMarker;
}

bool MeshTool::enter(MeshToolMode mode) {
  if (mode == MeshToolMode::OneDevice && gDeviceCount > 0 &&
      gDevType[gDeviceCount - 1] == kTypeIndicator) {
    ShowWarning(tr("This option is not available for this type of device."));
    return false;
  }
  m_view.resetDesignTool();
  gMapMarkX = gMapMarkY = -1;
  m_maintainPrimary = false;
  // One primary link is enough. In a generation this is only the default offered by the dialog; in
  // the other modes it goes unchanged into the assembly.
  for (int l = 0; l < gLinkCount; ++l)
    if (gLinkType[l] == kPrimaryLink) m_maintainPrimary = true;
  m_lowerCoefficients = false;

  if (mode == MeshToolMode::Generation) {
    MeshOptions options = MeshOptionsFromSettings(m_maintainPrimary);
    const int chosen = m_view.chooseOptions(options);
    if (chosen != kOptionsOk && chosen != kOptionsGenerate) return false;
    StoreMeshOptions(options);
    m_maintainPrimary = options.maintainPrimary;
    m_lowerCoefficients = options.tryLowerCoefficients;
    if (chosen == kOptionsOk) return false;
    // Must be settled before AssembleMeshInput(), which adds gWallsCorrection to the wall losses
    // only while the automatic mode is off.
    if (gWallsCorrectionAuto && !AutoWallsAllowed(gWallsCorrection)) gWallsCorrectionAuto = false;
    // The other modes keep the default m_filter, which is inactive, so that every device becomes a
    // node.
    m_filter = ApplyLocationFilter(cfgMESHR);
    if (m_filter.missingNodes) {
      ShowWarning(tr("Missing nodes!"));
      return false;
    }
    // Read before SetPathLossCoefficient() overwrites cfgENVATT; generate() puts it back after a
    // stop.
    m_enteredCoefficient = cfgENVATT;
  }
  // The argument is passed by reference and may be switched on here, whatever the dialog said.
  m_coefficientTarget = SetPathLossCoefficient(m_lowerCoefficients);
  // Wall losses, exclusions and remembered slots of an earlier run belong to
  // another design or another node order.
  clearWallLossCache();
  clearExclusions();
  clearRememberedSlots();
  const QString refusal = AssembleMeshInput(mode, m_maintainPrimary, m_filter, *m_input);
  if (!refusal.isEmpty()) {
    ShowWarning(refusal);
    return false;
  }
  return true;
}

void MeshTool::beginComputing() {
  m_view.hideMapPicture();
  m_view.showStopButton(true);
  m_view.showBusyLabel(u' ' + tr("Computing...") + u' ');
  ProgressStart(QStringLiteral("Computing..."), m_view.progressView());
  m_view.enableDesignControls(false);
  m_view.repaintMap();
  m_computing = true;
}

void MeshTool::endComputing() {
  // Makes a second call harmless: generate() ends the state itself before the report, and its
  // scope guard calls again on the way out.
  if (!m_computing) return;
  m_computing = false;
  m_view.showStopButton(false);
  ProgressEnd(m_view.progressView());
  m_view.restoreMapPicture();
  m_view.hideBusyLabel();
  m_view.enableDesignControls(true);
  m_view.repaintMap();
}

void MeshTool::removeLinks() {
  if (gLinkCount == 0) return;
  if (!m_filter.active) {
    DeleteLinks(m_cfgId, 0, 0, true, false);
    return;
  }
  auto selected = [](int id) {
    const int d = DeviceIndexById(id);
    return d >= 0 && gLocationMark[d] >= kMarkSelected;
  };
  // One marked end is enough to delete a link, so links from the filtered devices to the rest go
  // too. The design is loaded again only after the loop, as a reload could change the link arrays
  // being walked.
  for (int l = 0; l < gLinkCount; ++l)
    if (selected(gLinkFather[l]) || selected(gLinkChild[l]))
      DeleteLinks(m_cfgId, gLinkFather[l], gLinkChild[l], false, false);
  LoadDesign(m_cfgId);
}

void MeshTool::generate() {
  // The computing state ends however the generation ends, an exception included.
  const auto ending = qScopeGuard([this] { endComputing(); });
  beginComputing();
  // The snapshot must precede the removal, or undoDesign() could not bring the removed links back.
  SaveUndo(m_cfgId);
  // The links to keep were already copied into m_input by enter(), so the search still knows them
  // after this.
  removeLinks();
  // The snapshot and the removal offer Undo and Save again; neither may run
  // while the search computes.
  m_view.enableDesignControls(false);

  MeshSearch search(*m_input, m_view, m_build);
  search.maintainPrimary = m_maintainPrimary;
  search.lowerCoefficients = m_lowerCoefficients;
  search.coefficientTarget = m_coefficientTarget;
  switch (search.run()) {
    case MeshSearch::End::Stopped:
      ShowWarning(tr("Calculation stopped by user!"));
      m_view.undoDesign();
      cfgENVATT = m_enteredCoefficient;
      return;
    case MeshSearch::End::Refused:
      m_view.undoDesign();
      return;
    case MeshSearch::End::Failed:
      // The links removed for the search come back, as after a stop.
      ShowError(tr("Unknown error: operation failed!"));
      m_view.repaintMap();
      m_view.undoDesign();
      return;
    case MeshSearch::End::Finished:
      break;
  }

  // The search shows its own captions through the view, so the plain text is set again for the
  // writing.
  m_view.showBusyLabel(u' ' + tr("Computing...") + u' ');
  m_view.processEvents();
  MeshResultWriter writer(m_cfgId, *m_input, search, m_view);
  writer.maintainPrimary = m_maintainPrimary;
  if (!writer.choose()) {
    m_view.undoDesign();
    return;
  }
  writer.writeLinks();
  // Called ahead of the guard so that the controls and the map are back before the report.
  endComputing();
  writer.report();
}

// True means only that the build returned; the callers still have to compare result with
// kMeshDone. After an exception result keeps the value the caller gave it.
bool MeshTool::buildGuarded(MeshBuildOutput& out, int& result) {
  try {
    result = m_build(m_input->build, out);
    return true;
  } catch (...) {
    ShowError(tr("Unknown error: operation failed!"));
    m_view.repaintMap();
    return false;
  }
}

int EvaluateDesignedLinks(int cfgId, MeshToolView& view) {
  return MeshTool(cfgId, view).run(MeshToolMode::Evaluation);
}
