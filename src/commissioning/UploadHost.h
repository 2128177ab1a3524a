#pragma once
#include <QString>

class ProgressView;

// What the configuration upload needs of the window it runs in: the
// commissioning log, the progress display, the state of the VdS tool loop,
// the reload and save of the project after a sync word was assigned, and the
// commissioning delay typed by the user. The main window implements it; the
// upload itself (UploadSteps.h) holds no widget.
class UploadHost {
 public:
  virtual ~UploadHost() = default;
  // Adds one line to the commissioning log; the text comes translated.
  virtual void logLine(const QString& line) = 0;
  // The progress display of the dongle exchanges; null for none.
  virtual ProgressView* progressView() = 0;
  // The VdS tool loop's state (the Tag of its button: 3 or 4 while it runs
  // the pre-commissioning) and whether its button is shown.
  virtual int vdsTag() const = 0;
  virtual bool vdsButtonShown() const = 0;
  // Reloads the project lists keeping the selected area and configuration;
  // raises an exception when that fails.
  virtual void reloadProject() = 0;
  // Saves the open project; raises an exception when that fails.
  virtual void saveProject() = 0;
  // The commissioning delay the user types (0..3 minutes, the computed delay
  // offered); -1 on Cancel.
  virtual int askCommissioningDelay(int computedDelay) = 0;
};
