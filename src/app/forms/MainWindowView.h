#pragma once
// The main window's adapters of the core subsystems' views (the design's,
// the project's): what shows a core's state on the window.
#include <QPointer>

#include <memory>

#include "app/forms/frmMainU.h"

// A core's view on one main window. It may outlive the window (the core
// keeps a pointer to it), and then shows nothing.
template <class CoreView>
class MainWindowView : public CoreView {
 public:
  explicit MainWindowView(TfrmMain* window) : m_window(window) {}
  TfrmMain* window() const { return m_window; }
  ProgressView* progressView() override { return m_window ? m_window->progress() : nullptr; }

 protected:
  QPointer<TfrmMain> m_window;
};

// The program's one adapter of type View, made afresh when another window
// asks for it; the core is handed it in its view global.
template <class View>
View* ViewOnWindow(TfrmMain* window) {
  static std::unique_ptr<View> view;
  if (!view || view->window() != window) view = std::make_unique<View>(window);
  return view.get();
}
