/*
 * Silences a dialog's capture ring first, then its two timers, and finally disables and hides the
 * Stop button.
 */
#include "survey/forms/ScanStop.h"

#include <QPushButton>

#include "dongle/CaptureRing.h"
#include "platform/ProgramTimer.h"

void StopScanCapture(bool& capturing, ProgramTimer& seconds, ProgramTimer& capture,
                     QPushButton& stopButton) {
  StopCapture();
  capturing = false;
  seconds.stop();
  capture.stop();
  stopButton.setEnabled(false);
  stopButton.setVisible(false);
}
