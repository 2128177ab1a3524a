/*
 * Runs the embedding steps in order, stops at the first failure and undoes nothing.
 */
#include "tools/HostEmbedding.h"

namespace {

template <typename Step>
bool guarded(Step step) {
  try {
    step();
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

int EmbedInHostWindow(const EmbeddingSteps& steps, quint64 hostWindow, quint64 appWindow) {
  try {
    if (!guarded([&] { steps.setAppWindow(appWindow); })) return kEmbedAppWindowFailed;
    if (!guarded([&] { steps.moveToOrigin(); })) return kEmbedMoveFailed;
    // Not guarded, because its return value is already a result code; if it throws, the outer
    // catch reports kEmbedOtherFailure.
    const int refused = steps.reparent(hostWindow);
    if (refused != 0) return refused;
    if (!guarded([&] { steps.maximiseAndShow(); })) return kEmbedShowFailed;
    return 0;
  } catch (...) {
    return kEmbedOtherFailure;
  }
}
