// Mesh validation: whether the loaded design forms a radio mesh the gateway
// can run (addresses, reachability, parents in the right order), the network
// slots of its nodes, and the validation model the configuration lock saves.
// The configuration lock calls it in lock mode; the mesh generator in
// generator mode, which is silent and ignores duplicated addresses.
#include <algorithm>
#include <numeric>
#include <vector>

#include "app/frmHelperU.h"
#include "design/DeviceTypes.h"
#include "design/MeshValidation.h"
#include "platform/TextFile.h"
#include "app/frmHelperFormat.h"
#include "design/frmHelperAddresses.h"
#include "design/frmHelperDesign.h"
#include "design/frmHelperMeshQueries.h"
#include "design/frmHelperMeshValidation.h"

namespace {

constexpr int kAddressTableSize = kMaxLoopAddress + 1;  // addresses 0..159
constexpr int kEntriesPerLine = 12;

QString tr(const char* text) { return ::Translate(QString::fromLatin1(text)); }

// A node's label in messages: the label of its device number.
QString nodeLabel(int node) { return AddressLabel(node + 2); }

// The entries of the duplicated-address list, in the order they are listed.
// An I/O module also answers at its address + 1; beyond the address range
// that second address is listed as well (no device can use it).
QStringList duplicatedAddresses() {
  QStringList entries;
  std::vector<int> count(kAddressTableSize, 0);
  auto countAt = [&count](int address) {
    if (address >= 0 && address < kAddressTableSize) ++count[size_t(address)];
  };
  auto listRepeated = [&] {
    for (int a = 0; a < kAddressTableSize; ++a)
      if (count[size_t(a)] > 1) entries << QString::number(a) + u' ';
  };

  countAt(gValGwAddress);
  for (int n = 0; n < gValNodeCount; ++n)
    if (gValNodeType[n] != kTypeIndicator && !IsSensorType(gValNodeType[n]))
      countAt(gValNodeAddress[n]);
  listRepeated();
  for (int n = 0; n < gValNodeCount; ++n) {
    if (!IsIoModuleType(gValNodeType[n])) continue;
    const int second = gValNodeAddress[n] + 1;
    const bool outside = second < 0 || second >= kAddressTableSize;
    if (outside || count[size_t(second)] > 0)
      entries << QString::number(second) + tr("(multiaddress)") + u' ';
  }
  for (const bool indicators : {false, true}) {
    std::fill(count.begin(), count.end(), 0);
    for (int n = 0; n < gValNodeCount; ++n) {
      const bool counted =
          indicators ? gValNodeType[n] == kTypeIndicator : IsSensorType(gValNodeType[n]);
      if (counted) countAt(gValNodeAddress[n]);
    }
    listRepeated();
  }
  return entries;
}

QString joinEntries(const QStringList& entries) {
  QString list;
  for (int i = 0; i < entries.size(); ++i) {
    list += entries.at(i);
    if ((i + 1) % kEntriesPerLine == 0) list += kCrLf;
  }
  return list;
}

QString labelOf(int node) {
  return node == kValGatewayNode ? AddressLabel(1) : nodeLabel(node);
}

// The reason that asks the user to switch the primary and secondary link of
// a node whose primary parent comes after its secondary parent.
QString switchMessage(int node) {
  const int p = LastParent(node, true);
  const int s = LastParent(node, false);
  const QString x = QStringLiteral(" #") + labelOf(node);
  const QString sp = QStringLiteral(" #") + labelOf(s) + QStringLiteral(" - ") + x;
  const QString pp = QStringLiteral(" #") + labelOf(p) + QStringLiteral(" - ") + x;
  if (gValNodeType[size_t(node)] == kTypeIndicator)
    return tr("Invalid mesh. Please delete and recreate following links:") + kCrLf + kCrLf + sp +
           kCrLf + pp;
  return tr("The link between devices:") + sp + u' ' + tr("must be a primary link.") + kCrLf +
         tr("The link between devices:") + pp + u' ' + tr("must be a secondary link.") + kCrLf +
         kCrLf + tr("Switch the two links.");
}

bool hasParent(int node, bool primary) { return LastParent(node, primary) != kNoParent; }

// Slots by rank, ascending (equal ranks keep node order); false with the
// reason when the parents of a node do not fit its slot.
bool numberSlots(const RankWalk& walk, QString& reason) {
  std::vector<int> order(static_cast<size_t>(gValNodeCount));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&walk](int a, int b) { return walk.rank(a) < walk.rank(b); });
  QString list;
  for (size_t p = 0; p < order.size(); ++p) {
    const int node = order[p];
    gValSlot[node] = int(p) + 1;
    const bool primary = hasParent(node, true);
    const bool secondary = hasParent(node, false);
    if (p == 0) {
      if (!primary || secondary) {
        reason = tr("Invalid mesh: backup node is not present!");
        return false;
      }
      continue;
    }
    // An indicator may hang on one node alone, as long as nothing hangs on it.
    bool fathersNothing = true;
    for (int i = 0; i < gValLinkCount; ++i)
      if (gValLinkFather[i] == node) fathersNothing = false;
    const bool lonelyIndicator = gValNodeType[node] == kTypeIndicator && primary &&
                                 LastParent(node, true) != kValGatewayNode && !secondary &&
                                 fathersNothing;
    if (!(primary && secondary) && !lonelyIndicator) list += nodeLabel(node) + u' ';
  }
  if (!list.isEmpty()) {
    reason = tr("Nodes without primary and secondary parent:") + kCrLf + kCrLf + list;
    return false;
  }
  return true;
}

}  // namespace

bool ValidateMesh(QString& reason, bool generatorMode) {
  // Each step shows on the main window's progress bar and lets waiting
  // window messages run.
  auto progress = [](int position) {
    ProgressSet(position, gDesignView ? gDesignView->progressView() : nullptr);
  };
  reason.clear();
  progress(10);
  if (gValNodeCount <= 0) {
    reason = tr("Missing nodes!");
    return false;
  }

  const QStringList duplicates = duplicatedAddresses();
  if (!duplicates.isEmpty() && !generatorMode) {
    reason = tr("Duplicated device address:") + u' ' + joinEntries(duplicates);
    return false;
  }

  progress(20);
  int counts[kMaxNodes] = {};
  bool loop = false;
  MarkDescendants(kValGatewayNode, counts, loop, 0);
  if (loop) {
    reason = tr("Invalid mesh!");
    return false;
  }
  QString unreached;
  for (int n = 0; n < gValNodeCount; ++n)
    if (counts[n] == 0) unreached += nodeLabel(n) + u' ';
  if (!unreached.isEmpty()) {
    reason = tr("Devices are not descendants of the gateway:") + u' ' + kCrLf + kCrLf + unreached;
    return false;
  }

  progress(30);
  RankWalk walk;
  walk.RankNodes(kValGatewayNode, 0);
  for (int n = 0; n < gValNodeCount; ++n) {
    if (walk.rewalks(n) < RankWalk::kRewalkLimit) continue;
    reason = hasParent(n, true) && hasParent(n, false) ? switchMessage(n) : tr("Invalid mesh!");
    return false;
  }
  if (walk.budgetSpent() || walk.loopFound()) {
    reason = tr("Invalid mesh!");
    return false;
  }
  for (int n = 0; n < gValNodeCount; ++n) {
    if (!walk.RankOrderOk(n)) {
      reason = tr("Invalid mesh!");
      return false;
    }
  }

  progress(40);
  if (!numberSlots(walk, reason)) return false;

  // Parent order: the primary parent must come before the secondary one.
  reason.clear();
  for (int slot = 1; slot <= gValNodeCount; ++slot) {
    const int n = NodeBySlot(slot);
    const int p = LastParent(n, true);
    const int s = LastParent(n, false);
    if (p != kNoParent && s != kNoParent && ValSlotOf(p) > ValSlotOf(s)) {
      reason = switchMessage(n);
      return false;
    }
  }

  progress(50);
  try {
    BuildGatewayModel();
    for (int n = 0; n < gValNodeCount; ++n) {
      BuildNodeModel(n);
      progress(50 + (n * 50) / gValNodeCount);
    }
  } catch (const EInvalidMesh& e) {
    reason = e.message();
    return false;
  }
  return true;
}

bool CheckMasters(bool generatorMode) {
  // An R. Indicator drawn with a secondary link alone runs on it as primary.
  for (int j = 1; j < gDeviceCount; ++j) {
    if (gDevType[j] != kTypeIndicator) continue;
    bool primary = false;
    int lastSecondary = -1;
    for (int i = 0; i < gLinkCount; ++i) {
      if (gLinkChild[i] != gDevId[j]) continue;
      if (gLinkType[i] == kPrimaryLink)
        primary = true;
      else
        lastSecondary = i;
    }
    if (!primary && lastSecondary >= 0) gLinkType[lastSecondary] = kPrimaryLink;
  }

  // An indicator's additional masters: devices of the design other than the
  // gateway and other indicators, and not its own link parents.
  for (int j = 1; j < gDeviceCount; ++j) {
    if (gDevType[j] != kTypeIndicator || gDevOrientation[j] <= 0) continue;
    QString text;
    QString labels[2];
    int numbers[2];
    MastersText(gDevOrientation[j], text, labels, numbers);
    for (int k = 0; k < 2 && numbers[k] != -1; ++k) {
      const int m = numbers[k] - 1;
      bool valid = m >= 1 && m < gDeviceCount && gDevType[m] != kTypeIndicator;
      for (int i = 0; valid && i < gLinkCount; ++i)
        if (gLinkFather[i] == gDevId[m] && gLinkChild[i] == gDevId[j]) valid = false;
      if (valid) continue;
      if (!generatorMode)
        ShowWarning(Translate(QStringLiteral("Invalid master for device:")) + QStringLiteral(" #") +
                    AddressLabel(j + 1));
      return false;
    }
  }

  resetValidationModel();
  gValNodeCount = std::max(gDeviceCount - 1, 0);
  gValLinkCount = gLinkCount;
  if (generatorMode) {
    // The device the generator searches links for (the last one) stays out.
    if (gValNodeCount < 2) return false;
    const int last = gDevId[gDeviceCount - 1];
    for (int i = 0; i < gLinkCount; ++i)
      if (gLinkFather[i] == last || gLinkChild[i] == last) return false;
    --gValNodeCount;
  }
  for (int n = 0; n < gValNodeCount; ++n) {
    gValSlot[n] = n + 1;
    gValNodeType[n] = gDevType[n + 1];
    gValNodeAddress[n] = gDevAddress[n + 1];
  }
  gValGwAddress = gDevAddress[0];
  auto nodeOf = [](int id) {
    if (id == gDevId[0]) return kValGatewayNode;
    const int position = DeviceIndexById(id);
    return position < 0 ? kValForeignNode : position - 1;
  };
  for (int i = 0; i < gLinkCount; ++i) {
    gValLinkFather[i] = nodeOf(gLinkFather[i]);
    gValLinkChild[i] = nodeOf(gLinkChild[i]);
    gValLinkPrimary[i] = gLinkType[i] == kPrimaryLink ? 1 : 0;
  }

  QString reason;
  if (!ValidateMesh(reason, generatorMode)) {
    if (!generatorMode)
      ShowWarning(Translate(QStringLiteral("Invalid configuration layout:")) +
                  QStringLiteral("\n\n") + reason);
    return false;
  }
  if (generatorMode) {
    gDevSlot[0] = 0;
    for (int i = 1; i < gDeviceCount; ++i) gDevSlot[i] = gValSlot[i - 1];
  }
  return true;
}
