#pragma once
#include <QString>

#include <exception>
#include <functional>

#include "app/frmHelperU.h"

// Runs an event handler of a form. A handler that fails (a file that cannot
// be copied, a statement that fails) ends in the error box; the program goes on.
inline void guarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    if (frmHelper) ShowError(QString::fromUtf8(e.what()));
  }
}
