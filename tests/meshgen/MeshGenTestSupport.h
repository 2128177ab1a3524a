#pragma once
// Shared by the mesh generator tests: small designs built in code (nodes,
// walls, floors, kept links) at 8 pixels per metre, so that the limits in
// metres convert to whole pixels exactly, and a fixture that resets the
// program-wide tables around each test.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "meshgen/MeshGenGlobals.h"
#include "meshgen/MeshHelper.h"
#include "support/TestEnv.h"

constexpr double kMetresPerPixel = 0.125;

class MeshLayout {
 public:
  // Limits in metres: primary and secondary length; the cap of gateway,
  // secondary and chain links in pixels.
  explicit MeshLayout(int maxCostPx = 4000, int primaryMetres = 500, int secondaryMetres = 500) {
    in.maxCostPx = maxCostPx;
    in.maxPrimaryLength = primaryMetres;
    in.maxSecondaryLength = secondaryMetres;
    in.metresPerPixel = kMetresPerPixel;
    in.maxChildren = 4;
    in.randomSeed = 1;
  }

  int node(int x, int y, int z = 0, int floor = 0) {
    const int i = in.nodeCount++;
    in.nodeX[i] = x;
    in.nodeY[i] = y;
    in.nodeZ[i] = z;
    in.nodeFloor[i] = floor;
    return i;
  }
  // Nodes on one floor at height 0, in this order.
  void nodes(std::initializer_list<std::pair<int, int>> points) {
    for (const auto& [x, y] : points) node(x, y);
  }
  int indicator(int x, int y) {
    const int i = node(x, y);
    in.remoteIndicator[i] = true;
    return i;
  }
  int wall(int x1, int y1, int x2, int y2, double attenuation, int floor = 0) {
    const int w = m_walls++;
    in.wallX1[w] = x1;
    in.wallY1[w] = y1;
    in.wallX2[w] = x2;
    in.wallY2[w] = y2;
    in.wallAttenuation[w] = attenuation;
    in.wallFloor[w] = floor;
    return w;
  }
  // Floors of equal height (pixels) and the same loss per boundary.
  void floors(int count, double height, double attenuation) {
    in.floorCount = count;
    for (int f = 0; f < count; ++f) {
      in.floorHeight[f] = height;
      in.floorAttenuation[f] = attenuation;
    }
  }
  void link(int father, int child) { addLink(father, child); }
  void secondaryLink(int father, int child) { addLink(father + kSecondaryFather, child); }

  MeshBuildInput in;

 private:
  void addLink(int father, int child) {
    in.linkFather[m_links] = father;
    in.linkChild[m_links] = child;
    ++m_links;
  }
  int m_walls = 0;
  int m_links = 0;
};

// The first n entries of a list of a build's output.
inline std::vector<int> listHead(const int* list, int n) {
  return std::vector<int>(list, list + n);
}

class MeshGenTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAllGlobals(); }
  void TearDown() override { ResetAllGlobals(); }

  // A generator prepared for the layout (limits, walls, tables reset).
  MeshHelper& prepared(const MeshLayout& layout) {
    m_mesh = std::make_unique<MeshHelper>();
    EXPECT_EQ(m_mesh->Prepare(layout.in), kMeshDone);
    return *m_mesh;
  }
  // One build on a new generator; the generator stays for inspection.
  int build(const MeshLayout& layout, MeshBuildOutput& out) {
    m_mesh = std::make_unique<MeshHelper>();
    return m_mesh->Build(layout.in, out);
  }
  MeshHelper& mesh() { return *m_mesh; }

 private:
  std::unique_ptr<MeshHelper> m_mesh;
};
