// The search over coefficients, walls corrections, child limits and
// iterations. The generator's shared tables (wall-loss cache, exclusions,
// remembered slots, run counter) carry over between the builds of a phase;
// the search resets them where a phase or a cycle starts.
#include "meshgen/MeshSearch.h"

#include <algorithm>

#include "app/AppGlobals.h"
#include "app/MainWindowGlobals.h"
#include "app/Settings.h"
#include "app/UiServices.h"
#include "app/frmHelperU.h"
#include "meshgen/MeshToolInput.h"
#include "meshgen/MeshToolView.h"

namespace {

constexpr int kTopChildLimit = 4;
constexpr int kStagnationLimit = 2;

QString tr(const char* text) { return Translate(QString::fromLatin1(text)); }

}  // namespace

void MeshSolution::clear() {
  for (int* list : {primChild, primParent, secChild, secParent})
    std::fill(list, list + kMeshListSize, -1);
  repeaterX = repeaterY = repeaterFloor = -1;
  result = kMeshBadParameters;
}

void MeshSolution::take(const MeshBuildOutput& out, int buildResult) {
  std::copy_n(out.primChild, kMeshListSize, primChild);
  std::copy_n(out.primParent, kMeshListSize, primParent);
  std::copy_n(out.secChild, kMeshListSize, secChild);
  std::copy_n(out.secParent, kMeshListSize, secParent);
  repeaterX = out.outRepeaterX;
  repeaterY = out.outRepeaterY;
  repeaterFloor = out.outRepeaterFloor;
  result = buildResult;
}

void MeshSolution::copyTo(MeshBuildOutput& out) const {
  std::copy_n(primChild, kMeshListSize, out.primChild);
  std::copy_n(primParent, kMeshListSize, out.primParent);
  std::copy_n(secChild, kMeshListSize, out.secChild);
  std::copy_n(secParent, kMeshListSize, out.secParent);
  out.outRepeaterX = repeaterX;
  out.outRepeaterY = repeaterY;
  out.outRepeaterFloor = repeaterFloor;
}

int MeshSolution::parentCount() const {
  int n = 0;
  for (int e = 0; e < kMeshListSize; ++e) n += (primParent[e] != -1) + (secParent[e] != -1);
  return n;
}

MeshSearch::MeshSearch(MeshToolInput& input, MeshToolView& view, MeshBuildFunction build)
    : m_input(input), m_view(view), m_build(std::move(build)) {}

MeshSearch::End MeshSearch::run() {
  gUserAbort = false;
  chainSolution.clear();
  startChildLimit = lowerCoefficients || gWallsCorrection != 0 ? kTopChildLimit : 2;
  m_quick = cfgBFASLPER;
  iterations = cfgMAX2SLP;
  runLimit = 24;
  if (m_quick) {
    startChildLimit = kTopChildLimit;
    runLimit = 8;
    iterations = cfgFASSLP;
  } else if (cfgSATTFM > 42) {
    runLimit = 32;
  }
  // The pass scale of the slot permutations follows the iterations.
  m_input.build.max2Slp = iterations;
  m_input.build.maxAttes = cfgMAXATTES;
  ProgressSet(45, m_view.progressView());
  gGenFailNode = 0;
  genFailNodeBest = 0;

  try {
    while (!gUserAbort) {
      if (!lowerCoefficients && cfgENVATT != 20) startChildLimit = kTopChildLimit;
      clearWallLossCache();
      bool more = true;
      for (int limit = startChildLimit; more && limit <= kTopChildLimit && !gUserAbort; ++limit)
        for (int iteration = 0; more && iteration < iterations; ++iteration)
          more = attempt(limit, iteration);
      if (m_refused) return End::Refused;
      if (gUserAbort) break;
      if (!found) chainFallback();
      if (found || chainFound) break;
      if (repeaterKept && !cfgTRYWREP) break;
      if (cfgENVATT != coefficientTarget) {
        cfgENVATT += cfgENVATT < coefficientTarget ? 1 : -1;
        continue;
      }
      if (!gWallsCorrectionAuto || gWallsCorrection >= 0) break;
      cfgENVATT = coefficientTarget = 20;
      if (wallsStep <= gWallsCorrection) break;
      --wallsStep;
      lowerWalls();
    }
  } catch (...) {
    gCapToMaxAttenuation = false;
    return End::Failed;
  }
  return gUserAbort ? End::Stopped : End::Finished;
}

QString MeshSearch::caption() const {
  QString walls = QStringLiteral(" ");
  if (cfgENVATT == 20 && gWallsCorrection != 0 && gWallsCorrectionAuto && wallsStep != 0)
    walls = QStringLiteral(" [ ") + tr("Walls attenuation correction:") + u' ' +
            QString::number(wallsStep) + QStringLiteral(" ] ");
  return u' ' + tr("Computing...") + walls + QStringLiteral(" (#") +
         QString::number(attempts / 10 + 1) + u')';
}

bool MeshSearch::attempt(int childLimit, int iteration) {
  ++attempts;
  m_view.showBusyLabel(caption());
  m_view.processEvents();
  if (gUserAbort) return false;
  last.clear();
  int result = kMeshBadParameters;
  if (!m_quick) {
    gCapToMaxAttenuation = true;
    result = phase(childLimit, iteration, false);
  }
  gCapToMaxAttenuation = false;
  const bool askedAfterFirst = result == kMeshDone && maintainPrimary && gGenRun > 0;
  if (askedAfterFirst && !confirmWithoutKeptLinks()) return false;
  if (result != kMeshDone) {
    result = phase(childLimit, iteration, true);
    if (result == kMeshDone && maintainPrimary && gGenRun > 0 && !confirmWithoutKeptLinks())
      return false;
  }
  lastResult = result;
  if (result == kMeshDone) {
    found = true;
    repeaterKept = otherKept = false;
    return false;
  }
  if (result == kMeshRepeater && !repeaterKept) {
    keptFailure.take(last, result);
    repeaterKept = true;
    otherKept = false;
  } else if (result != kMeshNoTree && result != kMeshBadParameters && result != kMeshSlotsFailed &&
             !repeaterKept && !otherKept) {
    keptFailure.take(last, result);
    otherKept = true;
  }
  return result != kMeshBadParameters;
}

int MeshSearch::phase(int childLimit, int iteration, bool second) {
  clearExclusions();
  clearRememberedSlots();
  m_previousExclusions = 0;
  m_stagnation = 0;
  gGenRun = 0;
  int result = kMeshBadParameters;
  while (result != kMeshDone && gGenRun < runLimit) {
    if (m_previousExclusions < gExclCount) {
      gGenRun = 0;
      m_stagnation = 0;
      clearRememberedSlots();
    } else if (m_previousExclusions == gExclCount && ++m_stagnation > kStagnationLimit) {
      break;
    }
    m_previousExclusions = gExclCount;
    result = build(iteration, childLimit, 0, false);
    if (second && result != kMeshDone) {
      MeshSolution candidate;
      candidate.take(last, result);
      const int count = candidate.parentCount();
      if (count >= bestPartialCount) {
        bestPartial = candidate;
        bestPartialCount = count;
        hasBestPartial = true;
        genFailNodeBest = gGenFailNode;
      }
    }
    if (gExclCount == 0 || result == kMeshNoTree || result == kMeshSlotsFailed) break;
    ++gGenRun;
  }
  return result;
}

bool MeshSearch::confirmWithoutKeptLinks() {
  const int answer = AskYesNo(
      tr("The solution will not take into account existing primary links. Continue?"));
  m_refused = answer != mrYes;
  return !m_refused;
}

void MeshSearch::chainFallback() {
  const MeshBuildOutput saved = last;
  last.clear();
  int result = build(0, 0, 0, true);
  if (result != kMeshDone) result = build(0, 0, 1, true);
  if (result != kMeshDone && cfgMBADATT) result = build(0, 0, 2, true);
  if (result == kMeshDone) {
    chainFound = true;
    chainSolution.take(last, result);
  }
  last = saved;
}

void MeshSearch::lowerWalls() {
  for (double& db : m_input.build.wallAttenuation)
    if (db > 0.0) db = std::max(db - 1.0, 0.0);
}

int MeshSearch::build(int iteration, int childLimit, int chainVariant, bool chainMode) {
  MeshBuildInput& b = m_input.build;
  b.coefficient = cfgENVATT;
  b.iteration = iteration;
  b.maxChildren = childLimit;
  b.chainVariant = chainVariant;
  b.chainMode = chainMode;
  b.evaluateLinks = false;
  b.costsToLast = false;
  return m_build(b, last);
}
