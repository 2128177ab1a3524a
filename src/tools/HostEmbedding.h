#pragma once
#include <QtGlobal>
#include <functional>

// Putting the main window into a window of the host program (AHAN) and back
// (DHAN), as steps whose failures the host tells apart by their result code.
// Each step may throw.
struct EmbeddingSteps {
  // 1: the window the application's windows now belong to (gAppWindow).
  std::function<void(quint64 appWindow)> setAppWindow;
  // 2: the main window to 0, 0.
  std::function<void()> moveToOrigin;
  // 3: the main window into `hostWindow` (0 = the desktop); 0, or the window
  // system's error code of the refusal.
  std::function<int(quint64 hostWindow)> reparent;
  // 4: the main window fills its parent (maximised) and is shown.
  std::function<void()> maximiseAndShow;
};

// Result codes besides 0 (embedded) and the window system's error codes.
constexpr int kEmbedShowFailed = 65532;
constexpr int kEmbedAppWindowFailed = 65533;
constexpr int kEmbedMoveFailed = 65534;
constexpr int kEmbedOtherFailure = 65535;

// Runs the four steps; 0, or the code of the step that failed (the window
// stays where that step left it).
int EmbedInHostWindow(const EmbeddingSteps& steps, quint64 hostWindow, quint64 appWindow);
