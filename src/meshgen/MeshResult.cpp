#include "meshgen/MeshResult.h"

#include <algorithm>

#include "app/MainWindowGlobals.h"
#include "app/Settings.h"
#include "app/UiServices.h"
#include "app/frmHelperU.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "editor/map/MapGlobals.h"
#include "meshgen/MeshGenGlobals.h"
#include "meshgen/MeshSearch.h"
#include "meshgen/MeshToolInput.h"
#include "meshgen/MeshToolView.h"
#include "platform/TextFile.h"
#include "app/frmHelperFormat.h"
#include "design/frmHelperLinks.h"

namespace {

// Entries of the secondary list before its one line break.
constexpr int kSecondaryLineEntries = 10;
// Slots the administrator's map shows from the generator.
constexpr int kFirstGenSlot = 1;
constexpr int kLastGenSlot = 48;

QString tr(const char* text) { return Translate(QString::fromLatin1(text)); }

}  // namespace

MeshResultWriter::MeshResultWriter(int cfgId, const MeshToolInput& input, const MeshSearch& search,
                                   MeshToolView& view)
    : m_cfgId(cfgId), m_input(input), m_search(search), m_view(view) {}

int MeshResultWriter::designIndex(int node) const { return m_input.designIndex(node); }

bool MeshResultWriter::choose() {
  const MeshSearch& s = m_search;
  m_lists = s.last;
  m_result = s.lastResult;
  const bool kept = s.repeaterKept || (s.otherKept && !s.chainFound);
  if (kept && !(s.chainFound && cfgTRYWREP)) {
    s.keptFailure.copyTo(m_lists);
    m_result = s.keptFailure.result;
    if (m_result != kMeshRepeater && s.hasBestPartial) {
      m_result = kMeshNoTree;
      s.bestPartial.copyTo(m_lists);
    }
  } else if (!s.found && s.chainFound) {
    s.chainSolution.copyTo(m_lists);
    m_result = kMeshDone;
    if (maintainPrimary &&
        AskYesNo(tr("The solution will not take into account existing primary links. "
                               "Continue?")) != mrYes)
      return false;
  } else if (!s.found) {
    if (s.hasBestPartial) {
      m_result = kMeshNoTree;
      s.bestPartial.copyTo(m_lists);
    } else {
      m_result = kMeshChainFailed;
      m_noPartial = true;
    }
  } else {
    m_result = kMeshDone;
  }
  return true;
}

// The lists hold the kept links alone, each at its child's position; a
// repeater suggestion stays.
void MeshResultWriter::keptLinksOnly() {
  for (int* list : {m_lists.primChild, m_lists.primParent, m_lists.secChild, m_lists.secParent})
    std::fill(list, list + kMeshListSize, -1);
  const MeshBuildInput& b = m_input.build;
  for (int e = 0; e < m_input.keptLinkCount; ++e) {
    const int child = b.linkChild[e];
    if (child < 0 || child >= kMeshListSize) continue;
    if (b.linkFather[e] >= kSecondaryFather) {
      m_lists.secChild[child] = child;
      m_lists.secParent[child] = b.linkFather[e] - kSecondaryFather;
    } else {
      m_lists.primChild[child] = child;
      m_lists.primParent[child] = b.linkFather[e];
    }
  }
}

QString MeshResultWriter::entry(int node) const {
  const int d = designIndex(node);
  return QStringLiteral("  #") + AddressLabel(d + 1) + QStringLiteral(" [") +
         QString::number(gDevAddress[d]) + u']';
}

QString MeshResultWriter::devicesPart(const QString& list) const {
  return kBlankLine + tr("Devices:") + u' ' + list;
}

void MeshResultWriter::writeLinks() {
  ProgressSet(65, m_view.progressView());
  if (m_result == kMeshBadParameters) return;
  const MeshSearch& s = m_search;
  const MeshBuildInput& b = m_input.build;
  if ((maintainPrimary && !s.found && !s.chainFound) || m_noPartial) {
    keptLinksOnly();
  } else if (!s.found && !s.chainFound) {
    for (int e = 0; e < m_input.keptLinkCount; ++e) {
      const int child = b.linkChild[e];
      if (b.linkFather[e] < kSecondaryFather || child < 0 || child >= kMeshListSize) continue;
      m_lists.secChild[child] = child;
      m_lists.secParent[child] = b.linkFather[e] - kSecondaryFather;
    }
  }
  const int m = b.nodeCount;  // the devices taken into account
  // A parent may be the proposed repeater (node N), which is no device: its
  // link cannot be written.
  auto insert = [this](int father, int child, int type) {
    const int f = designIndex(father), c = designIndex(child);
    if (f >= 0 && c >= 0) InsertLink(m_cfgId, gDevId[f], gDevId[c], type, -1.0);
  };
  for (int e = 0; e < kMeshListSize; ++e) {
    if (m_lists.primChild[e] != -1 && m_lists.primParent[e] != -1)
      insert(m_lists.primParent[e], m_lists.primChild[e], kPrimaryLink);
    else if (m_lists.primParent[e] == -1 && e > 0 && e < m)
      m_primaryList += entry(e);
  }
  ProgressSet(75, m_view.progressView());
  for (int e = 0; e < kMeshListSize; ++e) {
    if (m_lists.secChild[e] != -1 && m_lists.secParent[e] != -1) {
      if (m_lists.secParent[e] != kSlotOneMarker)
        insert(m_lists.secParent[e], m_lists.secChild[e], kSecondaryLink);
    } else if (m_lists.secParent[e] == -1 && e > 0 && e < m &&
               gDevType[designIndex(e)] != kTypeIndicator) {
      m_secondaryList += entry(e);
      if (++m_secondaryCount == kSecondaryLineEntries) m_secondaryList += kCrLf;
    }
  }
  InsertLink(m_cfgId, 0, 0, -1, -1.0);
  if (cfgUSRLVL > 0) {
    for (int node = 1; node < b.nodeCount; ++node) {
      const int d = designIndex(node);
      if (d >= 0 && gGenSlot[node] >= kFirstGenSlot && gGenSlot[node] <= kLastGenSlot)
        gDevSlot[d] = gGenSlot[node];
    }
  }
}

void MeshResultWriter::report() {
  const QString primaryText = tr("Not possible to create a primary path. A device is not reachable.");
  const QString secondaryText =
      tr("Not possible to create a secondary path. Secondary parent not found for one or more "
         "devices.");
  const QString unreachable = tr("Not possible to create a mesh. Some devices are not reachable.");
  auto secondaryMessage = [&] {
    return m_secondaryList.isEmpty() ? secondaryText
                                     : secondaryText + devicesPart(m_secondaryList);
  };
  switch (m_result) {
    case kMeshDone:
      if (m_search.wallsStep < 0) {
        gWallsCorrection = m_search.wallsStep;
        gWallsCorrectionAuto = false;
      }
      ShowInfo(tr("Mesh generated!"));
      return;
    case kMeshNoTree: {
      if (!m_primaryList.isEmpty()) {
        ShowWarning(primaryText + devicesPart(m_primaryList));
      } else if (!m_secondaryList.isEmpty()) {
        const int first = designIndex(m_search.genFailNodeBest);
        QString text = secondaryText;
        if (m_search.genFailNodeBest > 0 && m_search.hasBestPartial && first >= 0) {
          if (gDevType[first] != kTypeIndicator)
            text += kBlankLine + tr("First device affected:") + entry(m_search.genFailNodeBest);
        } else {
          text += devicesPart(m_secondaryList);
        }
        ShowWarning(text);
      } else {
        ShowWarning(unreachable);
      }
      return;
    }
    case 2:
    case kMeshNoRepeater:
      ShowWarning(secondaryMessage());
      return;
    case kMeshRepeater: {
      ShowWarning(secondaryMessage() + kBlankLine +
                             tr("Adding a repeater in the suggested position can solve the mesh."));
      const int floor = m_lists.outRepeaterFloor;
      const bool shifted = floor >= 0 && floor < kMaxFloors && gFloorCount > 0;
      gMapMarkX = m_lists.outRepeaterX + (shifted ? m_input.floorXRef[floor] : 0);
      gMapMarkY = m_lists.outRepeaterY + (shifted ? m_input.floorYRef[floor] : 0);
      m_view.repaintMap();
      return;
    }
    case kMeshChainFailed:
      ShowWarning(unreachable);
      return;
    default:
      ShowWarning(tr("Operation failed: not possible to calculate a mesh."));
  }
}
