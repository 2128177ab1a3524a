// The link cost model: a path loss per pair of nodes from the distance, the
// walls crossed and the floors between, turned into an equivalent free-space
// distance in pixels (the cost). The wall loop is the expensive part; the
// program-wide cache keeps its whole-dB sum per ordered pair for the builds of
// one tool run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "meshgen/MeshGenGlobals.h"
#include "meshgen/MeshHelper.h"

namespace {

constexpr double kFreeSpaceAt1m = 31.14;  // dB
constexpr double kAttenuationCap = 199.0;
constexpr double kParallelLimit = 0.00001;

struct Vec3 {
  double x, y, z;
};
Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
bool between(double v, double a, double b) { return v >= std::min(a, b) && v <= std::max(a, b); }

}  // namespace

int MeshHelper::Distance(const MeshPoint& a, const MeshPoint& b) {
  const std::int64_t d[3] = {std::int64_t(a.x) - b.x, std::int64_t(a.y) - b.y,
                             std::int64_t(a.z) - b.z};
  std::uint64_t sum = 0;
  for (std::int64_t v : d) {
    const std::uint64_t m = std::uint64_t(v < 0 ? -v : v);
    // A difference this large is beyond every int distance.
    if (m > std::uint64_t(kMeshNoLink)) return kMeshNoLink;
    sum += m * m;  // three squares below 2^62 each: no wrap
  }
  const double root = std::sqrt(double(sum));
  return root >= double(kMeshNoLink) ? kMeshNoLink : int(root);
}

double MeshHelper::SafeLog10(double x) { return x < 1.0 ? 0.0 : std::log10(x); }

bool MeshHelper::SegmentsCross(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  const double dx12 = double(x2) - x1, dy12 = double(y2) - y1;
  const double dx34 = double(x4) - x3, dy34 = double(y4) - y3;
  const double den = dx12 * dy34 - dy12 * dx34;
  if (den == 0.0) return false;
  const double dy13 = double(y1) - y3, dx13 = double(x1) - x3;
  const double s = (dy13 * dx12 - dx13 * dy12) / den;
  const double r = (dy13 * dx34 - dx13 * dy34) / den;
  return s >= 0.0 && s <= 1.0 && r >= 0.0 && r <= 1.0;
}

bool MeshHelper::CrossesWall(const MeshPoint& a, const MeshPoint& b, int w) const {
  const bool flat =
      SegmentsCross(a.x, a.y, b.x, b.y, m_wallX1[w], m_wallY1[w], m_wallX2[w], m_wallY2[w]);
  if (m_floorCount == 0) return flat;
  const int zmin = std::min(m_wallBottom[w], m_wallTop[w]);
  const int zmax = std::max(m_wallBottom[w], m_wallTop[w]);
  if (a.z >= zmin && a.z <= zmax && b.z >= zmin && b.z <= zmax) return flat;

  // One end above or below the wall: the link against the wall's whole
  // vertical plane, also beyond the wall's ends.
  const Vec3 p1{double(m_wallX1[w]), double(m_wallY1[w]), double(m_wallBottom[w])};
  const Vec3 p2{double(m_wallX2[w]), double(m_wallY2[w]), double(m_wallBottom[w])};
  const Vec3 p3{double(m_wallX1[w]), double(m_wallY1[w]), double(m_wallTop[w])};
  Vec3 n = cross(p2 - p1, p3 - p1);
  const double nl = std::sqrt(dot(n, n));
  if (nl == 0.0) return false;
  n = {n.x / nl, n.y / nl, n.z / nl};
  const Vec3 av{double(a.x), double(a.y), double(a.z)};
  const Vec3 bv{double(b.x), double(b.y), double(b.z)};
  Vec3 u = bv - av;
  const double ul = std::sqrt(dot(u, u));
  if (ul == 0.0) return false;
  u = {u.x / ul, u.y / ul, u.z / ul};
  const double nu = dot(n, u);
  if (std::fabs(nu) < kParallelLimit) return false;
  const double t = (dot(n, p1) - dot(n, av)) / nu;
  const Vec3 h{av.x + t * u.x, av.y + t * u.y, av.z + t * u.z};
  return between(h.z, av.z, bv.z) && between(h.x, av.x, bv.x) && between(h.y, av.y, bv.y);
}

// Loss of the walls between two nodes: kWallLossImpassable, or 0 with the
// exact sum and the sum truncated to whole dB after each wall.
int MeshHelper::WallLoss(const MeshNode& a, const MeshNode& b, double& exact, int& whole) const {
  exact = 0.0;
  whole = 0;
  const int lo = std::min(a.floor, b.floor);
  const int hi = std::max(a.floor, b.floor);
  const bool lowerIsCeiling = a.floor < b.floor ? a.ceiling : b.ceiling;
  const MeshPoint pa{a.x, a.y, a.z}, pb{b.x, b.y, b.z};
  for (int w = 0; w < m_wallCount; ++w) {
    if (m_wallAtt[w] == 0.0) continue;
    const int fw = m_wallFloor[w];
    if (lo == hi) {
      if (fw != lo) continue;
    } else if (fw > hi || fw < lo || (lowerIsCeiling && fw == lo)) {
      continue;
    }
    if (!CrossesWall(pa, pb, w)) continue;
    if (m_wallAtt[w] == kWallImpassable) return kWallLossImpassable;
    exact += m_wallAtt[w];
    whole = int(whole + m_wallAtt[w]);
  }
  return 0;
}

int MeshHelper::CostFromLoss(double pathLoss, double metresPerPixel) {
  const double cost = std::pow(10.0, (pathLoss - kFreeSpaceAt1m) / 20.0) / metresPerPixel;
  return cost > double(kMeshNoLink) ? kMeshNoLink : int(cost);
}

// The path loss of two node records. distanceLimit < 0: none. cache: the
// ordered pair's entry of gWallLossCache, or null to walk the walls afresh.
// db, when given, receives the attenuation (capped).
int MeshHelper::PairCost(const MeshNode& a, const MeshNode& b, int distanceLimit, int* cache,
                         double* db) {
  const int d = Distance({a.x, a.y, a.z}, {b.x, b.y, b.z});
  if (distanceLimit >= 0 && d > distanceLimit) return kMeshNoLink;
  const double dm = double(d) * m_metresPerPixel;
  double l1 = 20.0 * SafeLog10(dm) + kFreeSpaceAt1m;
  const double l2 = m_coefficient * SafeLog10(dm) + kFreeSpaceAt1m;

  double walls = 0.0;
  if (cache && *cache == kWallLossImpassable) return kMeshNoLink;
  if (cache && *cache >= 0) {
    walls = *cache;
  } else {
    int whole = 0;
    if (WallLoss(a, b, walls, whole) == kWallLossImpassable) {
      if (cache) {
        *cache = kWallLossImpassable;
        ++m_cacheFills;
      }
      if (db) *db = kAttenuationCap;
      return kMeshNoLink;
    }
    if (cache) {
      *cache = whole;
      ++m_cacheFills;
    }
  }
  l1 += walls;
  const int lo = std::max(0, std::min(a.floor, b.floor));
  const int hi = std::min(kMaxFloors, std::max(a.floor, b.floor));
  for (int k = lo; k < hi; ++k) l1 += m_floorAtt[k];
  const double pathLoss = l2 > l1 ? l2 : l1;
  if (db) *db = std::min(pathLoss, kAttenuationCap);
  return CostFromLoss(pathLoss, m_metresPerPixel);
}

int MeshHelper::LinkCost(int i, int j) {
  if (i == j) return 0;
  return PairCost(m_nodes[i], m_nodes[j], m_maxPrimaryPx, &gWallLossCache[i][j], nullptr);
}

int MeshHelper::SlotLinkCost(int a, int b) {
  if (a == b) return 0;
  const int na = std::max(0, NodeHoldingSlot(a));
  const int nb = std::max(0, NodeHoldingSlot(b));
  return PairCost(m_slots[a], m_slots[b], m_maxSecondaryPx, &gWallLossCache[na][nb], nullptr);
}

int MeshHelper::LinkAttenuation(int i, int j, double& db) {
  db = -1.0;
  if (i == j) return 0;
  return PairCost(m_nodes[i], m_nodes[j], -1, nullptr, &db);
}

void MeshHelper::PrepareWalls(const MeshBuildInput& in) {
  // The box of the nodes, one pixel wider on every side.
  int minX = in.nodeX[0], maxX = in.nodeX[0], minY = in.nodeY[0], maxY = in.nodeY[0];
  for (int i = 1; i < m_nodeCount; ++i) {
    minX = std::min(minX, in.nodeX[i]);
    maxX = std::max(maxX, in.nodeX[i]);
    minY = std::min(minY, in.nodeY[i]);
    maxY = std::max(maxY, in.nodeY[i]);
  }
  --minX, --minY, ++maxX, ++maxY;

  // Walls fill the leading entries; an entry without a wall is passed over.
  m_wallCount = 0;
  for (int e = 0; e < kMaxWalls; ++e) {
    if (in.wallAttenuation[e] == kWallNone) continue;
    const int w = m_wallCount++;
    m_wallX1[w] = in.wallX1[e];
    m_wallY1[w] = in.wallY1[e];
    m_wallX2[w] = in.wallX2[e];
    m_wallY2[w] = in.wallY2[e];
    m_wallFloor[w] = in.wallFloor[e];
    int bottom = 0;
    for (int k = 0; k < std::min(in.wallFloor[e], kMaxFloors); ++k)
      bottom = int(bottom + in.floorHeight[k]);
    const bool ownFloor = in.wallFloor[e] >= 0 && in.wallFloor[e] < kMaxFloors;
    m_wallBottom[w] = bottom;
    m_wallTop[w] = ownFloor ? int(bottom + in.floorHeight[in.wallFloor[e]]) : bottom;

    const auto crossesSide = [&](int x1, int y1, int x2, int y2) {
      return SegmentsCross(m_wallX1[w], m_wallY1[w], m_wallX2[w], m_wallY2[w], x1, y1, x2, y2);
    };
    const auto inside = [&](int x, int y) { return x > minX && x < maxX && y > minY && y < maxY; };
    const bool touchesBox =
        crossesSide(minX, minY, maxX, minY) || crossesSide(maxX, minY, maxX, maxY) ||
        crossesSide(maxX, maxY, minX, maxY) || crossesSide(minX, maxY, minX, minY) ||
        (inside(m_wallX1[w], m_wallY1[w]) && inside(m_wallX2[w], m_wallY2[w]));
    // A wall away from every node can lie on no link.
    m_wallAtt[w] = touchesBox ? in.wallAttenuation[e] : 0.0;
  }
}
