// The builders that turn a validated mesh into the tables of the saved mesh
// (the gateway's children and their link kinds; per node its parents, its
// position among their children, its children, descendants and link kinds),
// and the queries commissioning and the reports ask of the design.
#include <algorithm>
#include <vector>

#include "app/frmHelperU.h"
#include "design/DeviceTypes.h"
#include "design/MeshValidation.h"
#include "app/frmHelperFormat.h"
#include "design/frmHelperAddresses.h"
#include "design/frmHelperDesign.h"
#include "design/frmHelperMeshQueries.h"

namespace {

bool isNode(int node) { return node >= 0 && node < gValNodeCount; }

// Link kinds of a child, two bits each: 3 its only parent (or a parent with
// both links to it), 0 its primary parent beside another, 1 only its
// secondary parent.
constexpr int kKindOnly = 3;
constexpr int kKindPrimary = 0;
constexpr int kKindSecondary = 1;

// Per parent (49 nodes, the gateway in the last entry): 1 primary, 2
// secondary, 0 none; a later link from the same father overwrites.
std::vector<int> parentSet(int node) {
  std::vector<int> set(size_t(kMaxNodes) + 1, 0);
  for (int i = 0; i < gValLinkCount; ++i) {
    if (gValLinkChild[i] != node) continue;
    const int father = gValLinkFather[i];
    if (father != kValGatewayNode && !isNode(father)) continue;
    set[father == kValGatewayNode ? size_t(kMaxNodes) : size_t(father)] =
        gValLinkPrimary[i] ? 1 : 2;
  }
  return set;
}

int parentCount(int node) {
  const std::vector<int> set = parentSet(node);
  return int(std::count_if(set.begin(), set.end(), [](int v) { return v != 0; }));
}

int childKind(int parent, int child) {
  bool primary = false;
  bool secondary = false;
  for (int i = 0; i < gValLinkCount; ++i) {
    if (gValLinkFather[i] != parent || gValLinkChild[i] != child) continue;
    (gValLinkPrimary[i] ? primary : secondary) = true;
  }
  if (primary && parentCount(child) == 1) secondary = true;
  if (primary && secondary) return kKindOnly;
  return primary ? kKindPrimary : kKindSecondary;
}

// The distinct children of a father, in node order.
std::vector<int> childrenOf(int father) {
  std::vector<bool> seen(size_t(kMaxNodes), false);
  for (int i = 0; i < gValLinkCount; ++i)
    if (gValLinkFather[i] == father && isNode(gValLinkChild[i])) seen[size_t(gValLinkChild[i])] = true;
  std::vector<int> children;
  for (int n = 0; n < gValNodeCount; ++n)
    if (seen[size_t(n)]) children.push_back(n);
  return children;
}

// Writes the children's slots into entries 1.. (at most `room`), ascending;
// the number of children.
int writeChildSlots(const std::vector<int>& children, int* entries, int room) {
  for (int k = 1; k <= room; ++k) entries[k] = kValNone;
  const int n = std::min(int(children.size()), room);
  for (int k = 0; k < n; ++k) entries[k + 1] = gValSlot[size_t(children[size_t(k)])];
  std::sort(entries + 1, entries + 1 + n);
  return int(children.size());
}

// Child c (from 1) of a degree word sits at weight 4^(4 - r).
void addKind(int* words, int c, int kind) {
  const int word = (c - 1) / 4 + 1;
  const int r = c - 4 * (word - 1);
  words[word] += kind * int(PowerOfTwo(2 * (4 - r)));
}

// A word of an indicator: the slot of a parent or master, and whether that
// device is no sensor (+128 with kinds).
void setIndicatorWord(int& word, bool& notSensor, int node) {
  word = ValSlotOf(node);
  notSensor = node == kValGatewayNode || !IsSensorType(gValNodeType[size_t(node)]);
}

}  // namespace

int NodeBySlot(int slot) {
  for (int n = 0; n < gValNodeCount; ++n)
    if (gValSlot[n] == slot) return n;
  return -1;
}

void BuildGatewayModel() {
  const std::vector<int> children = childrenOf(kValGatewayNode);
  gValGwNodesOnNet = gValNodeCount;
  gValGwNrChild = writeChildSlots(children, gValGwSlotChild, kMaxGatewayChildren);
  for (int w = 1; w <= 8; ++w) gValGwDegree[w] = 0;
  for (int c = 1; c <= std::min(gValGwNrChild, kMaxGatewayChildren); ++c)
    addKind(gValGwDegree, c, childKind(kValGatewayNode, NodeBySlot(gValGwSlotChild[c])));
}

void BuildNodeModel(int node) {
  if (!isNode(node)) return;
  const size_t n = size_t(node);
  // Parents: nodes in node order, the gateway last.
  const std::vector<int> set = parentSet(node);
  gValNrParent[n] = parentCount(node);
  gValSlotParent[n][1] = gValSlotParent[n][2] = kValNone;
  for (size_t p = 0; p < set.size(); ++p) {
    if (set[p] == 0) continue;
    const int parent = p == size_t(kMaxNodes) ? kValGatewayNode : int(p);
    const int entry = set[p];
    gValSlotParent[n][entry] = ValSlotOf(parent);
    // The node's position among all children of that parent, by slot.
    std::vector<int> slots;
    for (int i = 0; i < gValLinkCount; ++i)
      if (gValLinkFather[i] == parent) slots.push_back(ValSlotOf(gValLinkChild[i]));
    std::sort(slots.begin(), slots.end());
    const auto at = std::find(slots.begin(), slots.end(), gValSlot[n]);
    gValParentDeg[n][entry] = at == slots.end() ? kValNone : int(at - slots.begin());
  }

  const std::vector<int> children = childrenOf(node);
  gValNrChild[n] = writeChildSlots(children, gValSlotChild[n], kMaxNodeChildren);

  int counts[kMaxNodes] = {};
  bool loop = false;
  MarkDescendants(node, counts, loop, 0);
  if (loop) throw EInvalidMesh(::Translate(QStringLiteral("Invalid mesh!")));
  const bool indicator = gValNodeType[n] == kTypeIndicator;
  for (int w = 1; w <= 8; ++w) gValDescendant[n][w] = indicator ? kValNone : 0;
  if (indicator) {
    if (!IndicatorParents(node, gValDescendant[n], true))
      throw EInvalidMesh(::Translate(QStringLiteral(
          "Invalid mesh! Some remote indicators links are missing or some additional masters "
          "are not valid.")));
  } else {
    for (int m = 0; m < gValNodeCount; ++m) {
      if (counts[m] == 0) continue;
      const int s = gValSlot[m];
      if (s < 1 || s > 64) continue;
      const int word = (s - 1) / 8 + 1;
      gValDescendant[n][word] += 1 << (8 - (s - 8 * (word - 1)));
    }
  }

  gValChildDeg[n] = 0;
  for (int c = 1; c <= std::min(gValNrChild[n], kMaxNodeChildren); ++c)
    gValChildDeg[n] += childKind(node, NodeBySlot(gValSlotChild[n][c])) *
                       int(PowerOfTwo(2 * (4 - c)));
}

bool IndicatorParents(int node, int words[5], bool withKinds) {
  if (!isNode(node)) return false;
  bool notSensor[5] = {};
  bool given[5] = {};
  for (int entry = 1; entry <= 2; ++entry) {
    for (int i = 0; i < gValLinkCount; ++i) {
      if (gValLinkChild[i] != node || (gValLinkPrimary[i] != 0) != (entry == 1)) continue;
      const int father = gValLinkFather[i];
      if (father != kValGatewayNode && !isNode(father)) continue;
      setIndicatorWord(words[entry], notSensor[entry], father);
      given[entry] = true;
      break;
    }
  }
  const int mastersWord = gDevOrientation[node + 1];
  if (mastersWord > 0) {
    if (words[1] == kValNone || words[2] == kValNone) return false;
    QString text;
    QString labels[2];
    int numbers[2];
    MastersText(mastersWord, text, labels, numbers);
    for (int k = 0; k < 2; ++k) {
      const int master = numbers[k] - 2;  // device number m is node m - 2
      if (numbers[k] < 2 || !isNode(master)) continue;
      setIndicatorWord(words[3 + k], notSensor[3 + k], master);
      given[3 + k] = true;
    }
    if (words[3] == kValNone && words[4] == kValNone) return false;
  }
  if (withKinds)
    for (int w = 1; w <= 4; ++w)
      if (given[w] && notSensor[w]) words[w] += 128;
  return true;
}

void GetParents(int position, int entries[4]) {
  if (position < 0 || position >= gDeviceCount) return;
  const int slot = gDevSlot[position];
  bool primaryFound = false;
  bool secondaryFound = false;
  for (int i = 0; i < gLinkCount; ++i) {
    if (DeviceSlotById(gLinkChild[i]) != slot) continue;
    const bool primary = gLinkType[i] == kPrimaryLink;
    if (primary && !primaryFound) {
      entries[0] = DeviceSlotById(gLinkFather[i]);
      primaryFound = true;
    } else if (!primary && !secondaryFound) {
      entries[1] = DeviceSlotById(gLinkFather[i]);
      secondaryFound = true;
    }
  }
  if (gDevOrientation[position] <= 0) return;
  QString text;
  QString labels[2];
  int numbers[2];
  MastersText(gDevOrientation[position], text, labels, numbers);
  for (int k = 0; k < 2; ++k)
    if (numbers[k] >= 2 && numbers[k] - 1 < gDeviceCount) entries[2 + k] = gDevSlot[numbers[k] - 1];
}

void SortLinks(int order[], int count) {
  std::vector<int> key(size_t(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    const int father = i < kMaxLinks ? DeviceIndexById(gLinkFather[i]) : -1;
    const int child = i < kMaxLinks ? DeviceIndexById(gLinkChild[i]) : -1;
    key[size_t(i)] = (kMaxDevices - father) * 1000 + (kMaxDevices - child) +
                     (i < kMaxLinks && gLinkType[i] == kPrimaryLink ? 100 : 0);
    order[i] = i;
  }
  std::stable_sort(order, order + std::max(count, 0),
                   [&key](int a, int b) { return key[size_t(a)] > key[size_t(b)]; });
}
