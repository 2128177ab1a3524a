// The generator input from the loaded design: nodes in design order (only the
// devices the location filter marked, the root moved to node 0), positions
// relative to their floor's reference point, heights from the floors below,
// the walls with their losses and the links the generator must keep.
#include "meshgen/MeshToolInput.h"

#include <algorithm>
#include <cmath>

#include <QPoint>

#include "app/MainWindowGlobals.h"
#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "meshgen/MeshGenGlobals.h"
#include "app/frmHelperFormat.h"
#include "design/frmHelperDesign.h"

namespace {

// Translates the loaded design into the numbered nodes, floors, walls and kept links of the
// generator. ApplyLocationFilter() and SetPathLossCoefficient() run first and leave their choices
// in gLocationMark and cfgENVATT. AssembleMeshInput() then takes the scale and the floors, which
// positions depend on, next the nodes, the links between them, the root swap and the walls. A
// failed check returns its warning at once and leaves the input partly filled. designIndex() leads
// from a node back to its device.
QString tr(const char* text) { return Translate(QString::fromLatin1(text)); }

QString deviceLabel(int designIndex) { return AddressLabel(designIndex + 1); }

// These types are placed 1 m above their floor; the others get the full height of the floor.
bool isLowMounted(int type) {
  return type == kTypeMcp || type == kTypeDkm || IsIoModuleType(type);
}

// Truncates toward zero (12.9 gives 12) and clamps to the int range, because converting a double
// outside it is undefined. The negated test also sends NaN to the maximum.
int truncPx(double v) {
  if (!(v < 2147483647.0)) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return int(v);
}

// The first floor (by number) whose rectangle holds every point given.
int floorHolding(const MeshToolInput& t, std::initializer_list<QPoint> points) {
  for (int f = 0; f < gFloorCount; ++f) {
    // The corners may be stored in either order. Edges count as inside, so a point on an edge
    // shared by two floors goes to the lower number.
    const int left = std::min(t.floorX1[f], t.floorX2[f]);
    const int right = std::max(t.floorX1[f], t.floorX2[f]);
    const int top = std::min(t.floorY1[f], t.floorY2[f]);
    const int bottom = std::max(t.floorY1[f], t.floorY2[f]);
    bool inside = true;
    for (const QPoint& p : points)
      inside = inside && left <= p.x() && p.x() <= right && top <= p.y() && p.y() <= bottom;
    if (inside) return f;
  }
  return -1;
}

// Floors by number; false (and the missing number) when one is carried by no floor.
bool takeFloors(MeshToolInput& t, int& missing) {
  // After this a floor's index is its number, whatever the design order. The numbers must run from
  // 0 without gaps: with two floors numbered 0 and 2, missing becomes 1.
  MeshBuildInput& b = t.build;
  b.floorCount = gFloorCount;
  for (int f = 0; f < gFloorCount; ++f) {
    int found = -1;
    for (int i = 0; i < gFloorCount; ++i)
      if (gFloorNumber[i] == f) found = i;  // the last of equal numbers
    if (found < 0) {
      missing = f;
      return false;
    }
    b.floorHeight[f] = gFloorHeight[found] / 100.0;  // metres until the end of the assembly
    b.floorAttenuation[f] = gFloorAtten[found];
    t.floorX1[f] = gFloorX1[found];
    t.floorX2[f] = gFloorX2[found];
    t.floorY1[f] = gFloorY1[found];
    t.floorY2[f] = gFloorY2[found];
    t.floorXRef[f] = gFloorXRef[found];
    t.floorYRef[f] = gFloorYRef[found];
  }
  if (gFloorCount == 0) b.floorHeight[0] = 0.0;
  return true;
}

// An R. Indicator needs a link; one with secondary links only runs on them as primary.
bool indicatorLinked(int device) {
  bool primary = false, secondary = false;
  for (int l = 0; l < gLinkCount; ++l) {
    if (gLinkChild[l] != gDevId[device]) continue;
    (gLinkType[l] == kPrimaryLink ? primary : secondary) = true;
  }
  // This runs in the node loop, before the kept links are read, so the promoted links enter the
  // input as primary ones.
  if (!primary && secondary)
    for (int l = 0; l < gLinkCount; ++l)
      if (gLinkChild[l] == gDevId[device]) gLinkType[l] = kPrimaryLink;
  return primary || secondary;
}

// Each per-node array has to be exchanged here; one left out would describe the wrong device at
// nodes 0 and r.
void swapNodes(MeshBuildInput& b, int* nodeIndex, int r) {
  std::swap(nodeIndex[0], nodeIndex[r]);
  std::swap(b.nodeX[0], b.nodeX[r]);
  std::swap(b.nodeY[0], b.nodeY[r]);
  std::swap(b.nodeZ[0], b.nodeZ[r]);
  std::swap(b.nodeFloor[0], b.nodeFloor[r]);
  std::swap(b.nodeLowMounted[0], b.nodeLowMounted[r]);
  std::swap(b.nodePreferGateway[0], b.nodePreferGateway[r]);
  std::swap(b.remoteIndicator[0], b.remoteIndicator[r]);
  // Fathers of secondary links carry kSecondaryFather on top of the node number, which is taken
  // off for the comparison and put back. With r = 3, 0 becomes 3, 3 becomes 0, kSecondaryFather +
  // 3 becomes kSecondaryFather, and 5 stays.
  auto renumber = [r](int& position) {
    const int offset = position >= kSecondaryFather ? kSecondaryFather : 0;
    if (position - offset == 0)
      position = r + offset;
    else if (position - offset == r)
      position = offset;
  };
  for (int e = 0; e < kMaxLinks && b.linkChild[e] != -1; ++e) {
    renumber(b.linkFather[e]);
    renumber(b.linkChild[e]);
  }
}

}  // namespace

MeshToolInput::MeshToolInput() {
  std::fill(std::begin(nodeIndex), std::end(nodeIndex), -1);
  for (int* a : {floorX1, floorX2, floorY1, floorY2, floorXRef, floorYRef})
    std::fill(a, a + kMaxFloors, -1);
}

int MeshToolInput::designIndex(int node) const {
  if (node < 0 || node >= build.nodeCount) return -1;
  return nodeIndex[node];
}

// The root is device 0 if it matches, else the first device whose location has an asterisk right
// before the text, else the last match. For text B and locations A, B1, *B2, B3 the root is *B2;
// without the asterisk it would be B3.
LocationFilter ApplyLocationFilter(const QString& text) {
  LocationFilter f;
  bool root = false;
  int counted = 0, lastMatch = -1;
  for (int i = 0; i < gDeviceCount; ++i) {
    // Done for an empty text too, so marks of an earlier filter do not survive.
    gLocationMark[i] = kMarkNotSelected;
    if (text.isEmpty()) continue;
    const QString& location = gDevLocation[i];
    if (!root && location.contains(u'*' + text)) {
      gLocationMark[i] = kMarkRoot;
      root = true;
      ++counted;
    } else if (location.contains(text)) {
      if (i == 0) {
        gLocationMark[i] = kMarkRoot;
        root = true;
      } else {
        gLocationMark[i] = kMarkSelected;
      }
      lastMatch = i;
      ++counted;
    }
  }
  if (!text.isEmpty() && counted < 2) {
    f.missingNodes = true;
    return f;
  }
  if (!root && lastMatch >= 0) gLocationMark[lastMatch] = kMarkRoot;
  for (int i = 0; i < gDeviceCount; ++i) {
    if (gLocationMark[i] >= kMarkSelected) f.active = true;
    if (gLocationMark[i] == kMarkRoot && gDevType[i] != kTypeGateway) f.subMeshRoot = true;
  }
  return f;
}

// Guards the divisions of the assembly: a zero stored length or two equal ruler ends would give no
// finite scale.
bool MetricReferenceSet() {
  if (gRulerLength <= 0) return false;
  return gRulerX1 != gRulerX2 || gRulerY1 != gRulerY2;
}

// Start and target are the same two values exchanged. With cfgSATTFM at 25, the first branch
// starts at 25 and moves toward 20, the second starts at 20 and moves toward 25. The second leaves
// lowerCoefficients as the caller set it.
int SetPathLossCoefficient(bool& lowerCoefficients) {
  if (cfgMOPTIM != 0) {
    lowerCoefficients = true;
    cfgENVATT = cfgSATTFM;
    return 20;
  }
  cfgENVATT = 20;
  return cfgSATTFM;
}

QString AssembleMeshInput(MeshToolMode mode, bool maintainPrimary, const LocationFilter& filter,
                          MeshToolInput& t) {
  t = MeshToolInput();
  MeshBuildInput& b = t.build;
  if (!MetricReferenceSet()) return tr("Please set the metric reference!");
  if (gDeviceCount < 2) return tr("Missing nodes!");
  int missingFloor = -1;
  if (!takeFloors(t, missingFloor))
    return tr("Missing floor information: floor") + QStringLiteral(" #") +
           QString::number(missingFloor);

  const double dx = gRulerX2 - gRulerX1, dy = gRulerY2 - gRulerY1;
  const double length = std::sqrt(dx * dx + dy * dy);
  // The stored length is in centimetres: a ruler of 200 px standing for 400 gives 50 px per metre
  // and 0.02 m per pixel.
  t.pixelsPerMetre = length / (gRulerLength / 100.0);
  b.metresPerPixel = 1.0 / t.pixelsPerMetre;
  b.maxCostPx = truncPx(length * cfgMAXDISTN / gRulerLength);
  b.maxPrimaryLength = cfgMAXDISTP;
  b.maxSecondaryLength = cfgMAXDISTP_2;
  t.filterActive = filter.active;
  b.gatewayFour = filter.subMeshRoot;

  // Node number of each design index, -1 for devices the filter left out; the reverse of
  // t.nodeIndex until the root swap.
  int nodeOf[kMaxDevices];
  std::fill(std::begin(nodeOf), std::end(nodeOf), -1);
  int k = 0;
  for (int i = 0; i < gDeviceCount; ++i) {
    if (filter.active && gLocationMark[i] < kMarkSelected) continue;
    const int type = gDevType[i];
    if (mode == MeshToolMode::Generation && type == kTypeIndicator && !indicatorLinked(i))
      return tr("This device requires at least one specified link") + QStringLiteral(": ") +
             QStringLiteral(" #") + deviceLabel(i);
    b.nodeX[k] = gDevX[i];
    b.nodeY[k] = gDevY[i];
    t.nodeIndex[k] = i;
    nodeOf[i] = k;
    b.nodeLowMounted[k] = isLowMounted(type);
    b.remoteIndicator[k] = type == kTypeIndicator;
    b.nodePreferGateway[k] = i > 0 && gDevLocation[i].startsWith(u'*') && type != kTypeIndicator;
    b.nodeZ[k] = 0;
    b.nodeFloor[k] = 0;
    if (gFloorCount > 0) {
      // The floor is looked up with the map position, before the reference point is subtracted.
      const int f = floorHolding(t, {QPoint(gDevX[i], gDevY[i])});
      if (f < 0)
        return tr("A device is outside all floors: device") + QStringLiteral(" #") + deviceLabel(i);
      b.nodeFloor[k] = f;
      // Floors drawn side by side on the map are stacked this way: devices at equal offsets from
      // their reference points get equal x and y.
      b.nodeX[k] -= t.floorXRef[f];
      b.nodeY[k] -= t.floorYRef[f];
      int z = 0;
      // Heights are still in metres here and each floor is truncated on its own. At 50 px per
      // metre with floors of 3.0 and 3.5 m, a low-mounted device on floor 1 gets 150 + 50 = 200,
      // another one 150 + 175 = 325.
      for (int below = 0; below < f; ++below) z += truncPx(b.floorHeight[below] * t.pixelsPerMetre);
      z += truncPx((b.nodeLowMounted[k] ? 1.0 : b.floorHeight[f]) * t.pixelsPerMetre);
      b.nodeZ[k] = z;
    }
    ++k;
  }
  b.nodeCount = k;

  for (int l = 0; l < gLinkCount; ++l) {
    const int father = DeviceIndexById(gLinkFather[l]);
    const int child = DeviceIndexById(gLinkChild[l]);
    if (father < 0 || child < 0) continue;  // not a link between devices of this design
    // An indicator's links are kept whatever their type when gOtype7Set is on; other links only if
    // primary and to be maintained.
    const bool kept = (gDevType[child] == kTypeIndicator && gOtype7Set) ||
                      (gLinkType[l] == kPrimaryLink && maintainPrimary);
    if (!kept || nodeOf[father] < 0 || nodeOf[child] < 0) continue;
    const int e = t.keptLinkCount++;
    b.linkFather[e] = nodeOf[father] + (gLinkType[l] == kPrimaryLink ? 0 : kSecondaryFather);
    b.linkChild[e] = nodeOf[child];
  }

  if (filter.active) {
    for (int i = 0; i < gDeviceCount; ++i) {
      if (gLocationMark[i] != kMarkRoot) continue;
      // Must follow the link loop: nodeOf keeps the numbers from before the swap, and swapNodes()
      // renumbers only links already entered.
      if (nodeOf[i] > 0) swapNodes(b, t.nodeIndex, nodeOf[i]);
      break;
    }
  }

  for (int w = 0; w < gWallCount; ++w) {
    b.wallX1[w] = gWallX1[w];
    b.wallY1[w] = gWallY1[w];
    b.wallX2[w] = gWallX2[w];
    b.wallY2[w] = gWallY2[w];
    b.wallFloor[w] = 0;
    if (gFloorCount > 0) {
      // Both ends must lie on one floor; a wall reaching from one rectangle into another is
      // refused.
      const int f = floorHolding(t, {QPoint(gWallX1[w], gWallY1[w]), QPoint(gWallX2[w], gWallY2[w])});
      if (f < 0)
        return tr("A wall is outside all floors: wall") + QStringLiteral(" #") +
               QString::number(w + 1);
      b.wallFloor[w] = f;
      b.wallX1[w] -= t.floorXRef[f];
      b.wallX2[w] -= t.floorXRef[f];
      b.wallY1[w] -= t.floorYRef[f];
      b.wallY2[w] -= t.floorYRef[f];
    }
    const int stored = gWallAtten[w];
    // A stored 0 stays 0 and an infinite loss stays impassable; the manual correction applies to
    // the rest and stops at 0. With a correction of -5, 3 becomes 0 and 12 becomes 7.
    if (stored == 0) {
      b.wallAttenuation[w] = 0.0;
    } else if (stored == kInfiniteAttenuation) {
      b.wallAttenuation[w] = kWallImpassable;
    } else {
      double db = stored;
      if (!gWallsCorrectionAuto) db += gWallsCorrection;
      b.wallAttenuation[w] = db <= 0.0 ? 0.0 : db;
    }
  }

  // Comes last because the node heights above were computed from metres; converting earlier would
  // scale them twice.
  for (int f = 0; f < std::max(gFloorCount, 1); ++f) b.floorHeight[f] *= t.pixelsPerMetre;
  return QString();
}
