// Mesh validation of the largest design: 32 fire-alarm nodes in a ladder
// (each under the node two before it, with the node just before it as backup,
// the most paths a mesh of that size can have) and 17 R. Indicators, checked
// as the mesh generator checks it before it places the last indicator.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/frmHelperU.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "design/frmHelperMeshValidation.h"

namespace {

constexpr int kFireNodes = 32;
constexpr int kIndicators = kMaxDevices - 1 - kFireNodes;

void addLink(int father, int child, int type) {
  gLinkFather[gLinkCount] = gDevId[father];
  gLinkChild[gLinkCount] = gDevId[child];
  gLinkType[gLinkCount] = type;
  ++gLinkCount;
}

// Positions: 0 the gateway, 1..32 the ladder, then the indicators.
void ladderDesign() {
  resetDesignModel();
  gDeviceCount = kMaxDevices;
  for (int p = 0; p < kMaxDevices; ++p) {
    gDevId[p] = 100 + p;
    gDevType[p] = p == 0 ? kTypeGateway : (p <= kFireNodes ? kTypePhoto : kTypeIndicator);
    gDevAddress[p] = p <= kFireNodes ? p + 1 : p - kFireNodes;
    gDevOrientation[p] = 0;
  }
  addLink(0, 1, kPrimaryLink);
  addLink(0, 2, kPrimaryLink);
  addLink(1, 2, kSecondaryLink);
  for (int p = 3; p <= kFireNodes; ++p) {
    addLink(p - 2, p, kPrimaryLink);
    addLink(p - 1, p, kSecondaryLink);
  }
  for (int i = 0; i < kIndicators - 1; ++i) addLink(1 + i, kFireNodes + 1 + i, kPrimaryLink);
}

void BM_ValidateLargestMesh(benchmark::State& state) {
  static std::unique_ptr<TfrmHelper> helper;
  if (!helper) helper = std::make_unique<TfrmHelper>();
  frmHelper = helper.get();
  for (auto _ : state) {
    ladderDesign();
    if (!CheckMasters(true)) {
      state.SkipWithError("the ladder is no valid mesh");
      break;
    }
  }
}
BENCHMARK(BM_ValidateLargestMesh)->Unit(benchmark::kMillisecond);

}  // namespace
