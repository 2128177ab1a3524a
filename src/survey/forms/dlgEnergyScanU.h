#pragma once
#include <memory>

#include "app/ImageList.h"

#include "app/forms/EditorDialog.h"
#include "survey/EnergyScan.h"

class DialogProgress;
class PaintBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPainter;
class QProgressBar;
class ProgramTimer;

// "Location RF energy scan": measures the radio noise at one location of an
// area, channel by channel through the dongle, with a live graph. The caller
// sets the location, shows it modally and, after OK, takes the lowest level
// and the quality byte of each of the 18 channels with the location name.
//
// The measurement itself is EnergyScanRun; the dialog runs the dongle queue
// of each channel start, switch, retry and stop, captures the dongle's lines
// through the capture ring, counts seconds and ticks on the program's clock,
// and paints. While a channel is captured only Stop is enabled, and the
// dialog cannot be closed.
class TdlgEnergyScan : public EditorDialog {
  Q_OBJECT
 public:
  explicit TdlgEnergyScan(QWidget* owner = nullptr);
  ~TdlgEnergyScan() override;

  void SetLocation(const QString& location);
  void GetResult(int rssi[kScanChannels], int quality[kScanChannels], QString& location) const;

  void btnScanStartClick();
  void btnScanStopClick();
  void btnOkClick();
  bool StartChannel(int channel, const QString& caption);
  bool StopScan();
  void tmrTimer();
  void tmrCaptureTimer();
  void pbPaint(QPainter& painter);

  const EnergyScanRun& run() const { return m_run; }
  // A channel is being captured or started (Stop is the only way on).
  bool scanning() const;

  QWidget* pnlGraph = nullptr;
  PaintBox* pb = nullptr;
  QPushButton* btnScanStart = nullptr;
  QPushButton* btnScanStop = nullptr;
  QLineEdit* edtLocation = nullptr;
  QLineEdit* edtTime = nullptr;
  QComboBox* cboScanSamples = nullptr;
  QLabel* lblProgress = nullptr;
  QProgressBar* pbOperation = nullptr;
  ProgramTimer* tmr = nullptr;
  ProgramTimer* tmrCapture = nullptr;

  // Escape: refused while scanning, as closing is.
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildControls();
  void resetChannels();
  void setIdle(bool idle);
  void repaintGraph();

  EnergyScanRun m_run;
  QString m_location;
  int m_dwellSeconds = 60;
  int m_elapsedSeconds = 0;
  bool m_capturing = false;  // the channel being captured is drawn in fuchsia
  bool m_inCaptureTick = false;
  std::unique_ptr<DialogProgress> m_progress;
  // The class icons: the main window's grid icons, or the built-in ones.
  ImageList m_classIcons{24, 24};
};
