// The mesh generator at the design model's limits: 50 nodes on 10 floors of an
// office building (5 per floor), 256 walls and the 10 floor boundaries. One
// generation build with a cold wall-loss cache (as the tool's first build of a
// cycle) and with a warm one (every later build), and one chain build.
//
// Floors: the least work that a build must do, the cost of every ordered
// node pair once.
//
// The mesh tool's whole search on 50 devices: an open hall whose first build
// finds the mesh (floor: that one build), and the hall with one device out of
// reach of a second parent, which has no mesh, through one coefficient cycle
// of every attempt and the chain fall-back (floor: the same builds made in a
// plain loop).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "meshgen/MeshGenGlobals.h"
#include "meshgen/MeshHelper.h"
#include "meshgen/MeshSearch.h"
#include "meshgen/MeshToolInput.h"
#include "meshgen/MeshToolView.h"

namespace {

constexpr double kMetresPerPixel = 0.05;  // 20 pixels per metre
constexpr int kFloorHeightPx = 60;        // 3 m
constexpr int kNodesPerFloor = kMaxDevices / kMaxFloors;

// Rooms of 10 m x 8 m along a corridor; nodes spread over the rooms.
MeshBuildInput largestDesign() {
  MeshBuildInput in;
  in.maxCostPx = 130 * 20;
  in.maxPrimaryLength = 130;
  in.maxSecondaryLength = 130;
  in.coefficient = 20;
  in.metresPerPixel = kMetresPerPixel;
  in.nodeCount = kMaxDevices;
  in.maxChildren = 4;
  in.randomSeed = 7;
  in.floorCount = kMaxFloors;
  for (int f = 0; f < kMaxFloors; ++f) {
    in.floorHeight[f] = kFloorHeightPx;
    in.floorAttenuation[f] = 4.0;
  }
  for (int i = 0; i < kMaxDevices; ++i) {
    const int floor = i / kNodesPerFloor;
    const int k = i % kNodesPerFloor;
    in.nodeX[i] = 100 + k * 230 + (floor % 3) * 17;
    in.nodeY[i] = 120 + (k % 2) * 300 + (floor % 2) * 23;
    in.nodeFloor[i] = floor;
    in.nodeLowMounted[i] = k == 3;
    in.nodeZ[i] = floor * kFloorHeightPx + (k == 3 ? 20 : kFloorHeightPx);
  }
  // Per floor: cross walls between the rooms and the two corridor walls.
  for (int w = 0; w < kMaxWalls; ++w) {
    const int floor = w % kMaxFloors;
    const int k = w / kMaxFloors;  // 0..25
    if (k < 2) {
      in.wallX1[w] = 0;
      in.wallX2[w] = 1300;
      in.wallY1[w] = in.wallY2[w] = 250 + k * 60;
      in.wallAttenuation[w] = 2.0;
    } else {
      in.wallX1[w] = in.wallX2[w] = 40 + (k - 2) * 55;
      in.wallY1[w] = (k % 2) ? 0 : 310;
      in.wallY2[w] = (k % 2) ? 250 : 560;
      in.wallAttenuation[w] = 0.5 + 0.5 * (k % 3);
    }
    in.wallFloor[w] = floor;
  }
  return in;
}

// Floors: every ordered pair's link cost once, from a cold cache (one walk
// over the walls per pair within the primary length) and from a warm one.
void pairCosts(benchmark::State& state, bool coldCache) {
  const MeshBuildInput in = largestDesign();
  auto mesh = std::make_unique<MeshHelper>();
  mesh->Prepare(in);
  clearWallLossCache();
  for (auto _ : state) {
    if (coldCache) clearWallLossCache();
    long long sum = 0;
    for (int i = 0; i < kMaxDevices; ++i)
      for (int j = 0; j < kMaxDevices; ++j) sum += mesh->LinkCost(i, j);
    benchmark::DoNotOptimize(sum);
  }
}
void BM_FloorPairCostsColdCache(benchmark::State& state) { pairCosts(state, true); }
void BM_FloorPairCostsWarmCache(benchmark::State& state) { pairCosts(state, false); }
BENCHMARK(BM_FloorPairCostsColdCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorPairCostsWarmCache)->Unit(benchmark::kMillisecond);

void generation(benchmark::State& state, bool coldCache) {
  const MeshBuildInput in = largestDesign();
  resetMeshGenGlobals();
  int result = -1;
  for (auto _ : state) {
    if (coldCache) clearWallLossCache();
    auto mesh = std::make_unique<MeshHelper>();
    MeshBuildOutput out;
    result = mesh->Build(in, out);
    benchmark::DoNotOptimize(out.primParent);
  }
  state.counters["result"] = result;
}
void BM_GenerationColdCache(benchmark::State& state) { generation(state, true); }
void BM_GenerationWarmCache(benchmark::State& state) { generation(state, false); }
BENCHMARK(BM_GenerationColdCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerationWarmCache)->Unit(benchmark::kMillisecond);

void BM_ChainBuild(benchmark::State& state) {
  MeshBuildInput in = largestDesign();
  in.chainMode = true;
  in.chainVariant = int(state.range(0));
  resetMeshGenGlobals();
  int result = -1;
  for (auto _ : state) {
    clearWallLossCache();
    auto mesh = std::make_unique<MeshHelper>();
    MeshBuildOutput out;
    result = mesh->Build(in, out);
    benchmark::DoNotOptimize(out.primParent);
  }
  state.counters["result"] = result;
}
BENCHMARK(BM_ChainBuild)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// An open hall, 8 m between neighbours, the gateway in the middle.
MeshBuildInput openHall() {
  MeshBuildInput in;
  in.maxCostPx = 130 * 20;
  in.maxPrimaryLength = 130;
  in.maxSecondaryLength = 130;
  in.metresPerPixel = kMetresPerPixel;
  in.nodeCount = kMaxDevices;
  in.floorCount = 0;
  in.floorHeight[0] = 0.0;
  in.nodeX[0] = in.nodeY[0] = 3 * 160 + 80;
  for (int i = 1; i < kMaxDevices; ++i) {
    in.nodeX[i] = ((i - 1) % 7) * 160;
    in.nodeY[i] = ((i - 1) / 7) * 160;
  }
  for (int i = 0; i < kMaxDevices; ++i) {
    in.nodeZ[i] = 0;
    in.nodeFloor[i] = 0;
  }
  return in;
}

// The open hall with its last device moved out, 128 m from the nearest
// device and more than 130 m from every other one: no second parent for it.
MeshBuildInput hallWithOutpost() {
  MeshBuildInput in = openHall();
  in.nodeX[kMaxDevices - 1] = -2380;
  in.nodeY[kMaxDevices - 1] = -940;
  return in;
}

class QuietView final : public MeshToolView {
 public:
  void resetDesignTool() override {}
  void repaintMap() override {}
  void processEvents() override {}
  void showBusyLabel(const QString&) override {}
  void hideBusyLabel() override {}
  void hideMapPicture() override {}
  void restoreMapPicture() override {}
  void showStopButton(bool) override {}
  void enableDesignControls(bool) override {}
  void undoDesign() override {}
  ProgressView* progressView() override { return nullptr; }
  int chooseOptions(MeshOptions&) override { return 6; }
};

// The search of a generation with battery optimisation and one coefficient
// cycle; the builds it made, kept for the floor.
struct SearchRun {
  MeshSearch::End end = MeshSearch::End::Failed;
  bool found = false;
  bool chainFound = false;
  std::vector<MeshBuildInput> builds;
  std::vector<bool> capped;
};

SearchRun runSearch(const MeshBuildInput& design, bool keepBuilds) {
  static TfrmHelper helper;
  frmHelper = &helper;
  cfgSATTFM = 20;
  cfgENVATT = 20;
  resetMeshGenGlobals();
  auto input = std::make_unique<MeshToolInput>();
  input->build = design;
  QuietView view;
  SearchRun run;
  MeshSearch search(*input, view, [&run, keepBuilds](const MeshBuildInput& in, MeshBuildOutput& out) {
    if (keepBuilds) {
      run.builds.push_back(in);
      run.capped.push_back(gCapToMaxAttenuation);
    }
    return RunMeshBuild(in, out);
  });
  search.coefficientTarget = cfgSATTFM;
  run.end = search.run();
  run.found = search.found;
  run.chainFound = search.chainFound;
  return run;
}

void wholeSearch(benchmark::State& state, const MeshBuildInput& design) {
  SearchRun run;
  for (auto _ : state) run = runSearch(design, false);
  const SearchRun counted = runSearch(design, true);
  state.counters["builds"] = double(counted.builds.size());
  state.counters["found"] = run.found;
  state.counters["chain"] = run.chainFound;
}
void BM_SearchFindsAMeshAtOnce(benchmark::State& state) { wholeSearch(state, openHall()); }
void BM_SearchWithoutMeshOneCycle(benchmark::State& state) { wholeSearch(state, hallWithOutpost()); }
BENCHMARK(BM_SearchFindsAMeshAtOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchWithoutMeshOneCycle)->Unit(benchmark::kMillisecond)->Iterations(2);

// Floor of the search: the one build of the open hall.
void BM_SearchFloorOneBuild(benchmark::State& state) {
  const MeshBuildInput in = openHall();
  int result = -1;
  for (auto _ : state) {
    resetMeshGenGlobals();
    MeshBuildOutput out;
    result = RunMeshBuild(in, out);
  }
  state.counters["result"] = result;
}
BENCHMARK(BM_SearchFloorOneBuild)->Unit(benchmark::kMillisecond);

// Floor of the search without mesh: its builds, one after the other, with
// the shared tables cleared where the search clears them.
void BM_SearchFloorSameBuilds(benchmark::State& state) {
  const SearchRun recorded = runSearch(hallWithOutpost(), true);
  for (auto _ : state) {
    resetMeshGenGlobals();
    for (size_t k = 0; k < recorded.builds.size(); ++k) {
      gCapToMaxAttenuation = recorded.capped[k];
      MeshBuildOutput out;
      benchmark::DoNotOptimize(RunMeshBuild(recorded.builds[k], out));
    }
  }
  gCapToMaxAttenuation = false;
  state.counters["builds"] = double(recorded.builds.size());
}
BENCHMARK(BM_SearchFloorSameBuilds)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
