#pragma once
#include <QString>

// A status label and a progress bar (0..100) of the form that runs a long
// operation. The logic drives it through ProgressStart/Set/End; a
// form passes an adapter over its own label and bar, or nullptr for none.
class ProgressView {
 public:
  virtual ~ProgressView() = default;
  virtual void setCaption(const QString& text) = 0;
  virtual void setPosition(int position) = 0;
  // Paints the bar (and label) at once, before the operation goes on.
  virtual void repaintNow() = 0;
};
