/*
 * Measures the RF energy on the enabled channels one after the other and keeps the results for the
 * caller. btnScanStartClick checks the settings and starts the first channel; after that each
 * tmrCapture tick hands captured lines to m_run, whose answer decides between waiting, retrying,
 * moving to the next channel and ending through StopScan. The other timer, tmr, only counts
 * seconds. Dongle queues and repaints can let events in, so the enabled state of the buttons and
 * m_inCaptureTick keep a second start or a nested tick out.
 */
#include "survey/forms/dlgEnergyScanU.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QVBoxLayout>

#include "app/AppGlobals.h"
#include "app/BuiltInPictures.h"
#include "app/MainWindowGlobals.h"
#include "app/Settings.h"
#include "app/forms/Controls.h"
#include "app/forms/FormBuilder.h"
#include "app/forms/frmMainU.h"
#include "app/frmHelperU.h"
#include "dongle/CaptureRing.h"
#include "dongle/DongleGlobals.h"
#include "dongle/Qmx2COM.h"
#include "dongle/RadioRequest.h"
#include "editor/map/MapCanvas.h"
#include "platform/ProgramTimer.h"
#include "survey/EnergyScanGraph.h"
#include "survey/forms/ScanStop.h"
#include "app/forms/DialogProgress.h"

namespace {

constexpr int kLocationLength = 64;
constexpr int kSecondMs = 1000;
constexpr int kStartPauseMs = 100;

QString operationFailed(const QString& errorText) {
  return Translate(QStringLiteral("Operation failed:")) + QLatin1Char(' ') + errorText;
}

// Wakes the dongle out of any sensing and, with a command, puts it into that
// command's sensing after a short pause; true when every step was answered.
bool runSensingQueue(const QByteArray& command, const QString& caption, ProgressView* view,
                     QString& errorText) {
  if (!gDongle) {
    errorText = Translate(QStringLiteral("Dongle is not connected"));
    return false;
  }
  // The order matters: leftovers of an earlier queue go first, then the dongle is woken, and only
  // then does it get a new command. With an empty command the queue ends after the wake-up, which
  // is how StopScan ends sensing.
  gDongle->ClearCommands();
  QueueWakeUp(*gDongle);
  if (!command.isEmpty()) {
    // The entry reads *100 and puts a pause of 100 ms between the wake-up and the command.
    gDongle->AddCommand('*' + QByteArray::number(kStartPauseMs), false);
    gDongle->AddCommand(command, true);
  }
  // An abort left over from an earlier run would otherwise still be set when this queue starts.
  gUserAbort = false;
  return gDongle->RunCommands(caption, view, &errorText);
}

}  // namespace

TdlgEnergyScan::TdlgEnergyScan(QWidget* owner)
    : EditorDialog(owner, QStringLiteral("dlgEnergyScan")) {
  setWindowTitle(QStringLiteral("Location RF energy scan"));
  buildControls();
  // Needs the label and the bar that buildControls has just made, so it cannot move above that
  // call.
  m_progress = std::make_unique<DialogProgress>(lblProgress, pbOperation);
  if (frmMain && frmMain->ilGrids.count() > 0) {
    m_classIcons = frmMain->ilGrids;
  } else {
    BuiltInPictures::addGridIcons(m_classIcons);
  }
  // The capture flag belongs to the one listening feature that runs.
  StopCapture();
  FormCreate();
}

TdlgEnergyScan::~TdlgEnergyScan() {
  // A dialog that goes while it captures (it cannot be closed then) must not
  // leave the receive pump cutting lines for nobody.
  if (m_capturing) StopCapture();
}

void TdlgEnergyScan::buildControls() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 10, 12, 10);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Location:"), this));
  edtLocation = new QLineEdit(this);
  edtLocation->setObjectName(QStringLiteral("edtLocation"));
  edtLocation->setMaxLength(kLocationLength);
  edtLocation->setMinimumWidth(260);
  top->addWidget(edtLocation, 1);
  top->addSpacing(16);
  top->addWidget(new QLabel(QStringLiteral("Time:"), this));
  edtTime = new QLineEdit(QStringLiteral("0"), this);
  edtTime->setObjectName(QStringLiteral("edtTime"));
  edtTime->setReadOnly(true);
  edtTime->setFixedWidth(70);
  edtTime->setAlignment(Qt::AlignRight);
  top->addWidget(edtTime);
  top->addWidget(new QLabel(QStringLiteral("sec."), this));
  top->addSpacing(16);
  cboScanSamples = new QComboBox(this);
  cboScanSamples->setObjectName(QStringLiteral("cboScanSamples"));
  // Other times than those listed can be typed, so btnScanStartClick parses the text instead of
  // relying on the list.
  cboScanSamples->setEditable(true);
  for (const char* item : {"30", "60", "90", "120", "150", "180", "210", "240", "270", "300", "600"})
    cboScanSamples->addItem(QLatin1String(item));
  // The item itself is selected, not only its text: the translation of the
  // list puts the selected item's text back into the edit.
  cboScanSamples->setCurrentIndex(cboScanSamples->findText(QStringLiteral("60")));
  cboScanSamples->setFixedWidth(80);
  top->addWidget(cboScanSamples);
  top->addWidget(new QLabel(QStringLiteral("seconds/ch"), this));
  top->addSpacing(16);
  btnScanStart = new QPushButton(this);
  btnScanStart->setObjectName(QStringLiteral("btnScanStart"));
  FormBuilder::styleGlyphButton(btnScanStart, QString(), QStringLiteral("Start scan"),
                                style()->standardIcon(QStyle::SP_MediaPlay));
  btnScanStop = new QPushButton(this);
  btnScanStop->setObjectName(QStringLiteral("btnScanStop"));
  FormBuilder::styleGlyphButton(btnScanStop, QString(), QStringLiteral("Stop scan"),
                                style()->standardIcon(QStyle::SP_MediaStop));
  for (QPushButton* b : {btnScanStart, btnScanStop}) {
    b->setFixedSize(48, 34);
    b->setAutoDefault(false);
    top->addWidget(b);
  }
  layout->addLayout(top);

  pnlGraph = new QWidget(this);
  pnlGraph->setObjectName(QStringLiteral("pnlGraph"));
  pnlGraph->setMinimumSize(1120, 440);
  pnlGraph->setAutoFillBackground(true);
  auto* graph = new QVBoxLayout(pnlGraph);
  graph->setContentsMargins(0, 0, 0, 0);
  pb = new PaintBox(pnlGraph);
  pb->setObjectName(QStringLiteral("pb"));
  pb->setPaint([this](QPainter& p) { pbPaint(p); });
  graph->addWidget(pb);
  layout->addWidget(pnlGraph, 1);

  auto* progress = new QHBoxLayout;
  lblProgress = new QLabel(this);
  lblProgress->setObjectName(QStringLiteral("lblProgress"));
  pbOperation = new QProgressBar(this);
  pbOperation->setObjectName(QStringLiteral("pbOperation"));
  pbOperation->setRange(0, 100);
  pbOperation->setValue(0);
  pbOperation->setTextVisible(false);
  progress->addWidget(lblProgress, 1);
  progress->addWidget(pbOperation, 1);
  layout->addLayout(progress);
  layout->addLayout(buttonRow());

  // Both timers are only created here. btnScanStartClick and StartChannel set their intervals and
  // start them.
  tmr = new ProgramTimer(this);
  tmr->setObjectName(QStringLiteral("tmr"));
  tmrCapture = new ProgramTimer(this);
  tmrCapture->setObjectName(QStringLiteral("tmrCapture"));
  connect(tmr, &ProgramTimer::timeout, this, [this] { tmrTimer(); });
  connect(tmrCapture, &ProgramTimer::timeout, this, [this] { tmrCaptureTimer(); });
  connect(btnScanStart, &QPushButton::clicked, this, [this] { btnScanStartClick(); });
  connect(btnScanStop, &QPushButton::clicked, this, [this] { btnScanStopClick(); });
  connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
}

// Also discards the results of an earlier scan, so it belongs before a scan and not between the
// scan and GetResult.
void TdlgEnergyScan::SetLocation(const QString& location) {
  m_location = location;
  edtLocation->setText(location);
  resetChannels();
  btnScanStop->setEnabled(false);
  btnScanStop->setVisible(false);
}

// Both arrays must have room for kScanChannels values; the size in the parameter is not checked by
// the compiler. The location is the one confirmed with OK, or the one from SetLocation before
// that.
void TdlgEnergyScan::GetResult(int rssi[kScanChannels], int quality[kScanChannels],
                               QString& location) const {
  m_run.result(rssi, quality);
  location = m_location;
}

// The state of the Cancel button serves as the scanning flag. Enabling it anywhere during a scan
// would also let the dialog close.
bool TdlgEnergyScan::scanning() const { return !btnCancel->isEnabled(); }

void TdlgEnergyScan::resetChannels() {
  m_run.reset();
  m_elapsedSeconds = 0;
  edtTime->setText(QStringLiteral("0"));
}

// The Stop button is left out on purpose of the list: StartChannel and StopScan switch it
// separately, because it must also be off while a queue runs.
void TdlgEnergyScan::setIdle(bool idle) {
  for (QWidget* w : {static_cast<QWidget*>(btnOk), static_cast<QWidget*>(btnCancel),
                     static_cast<QWidget*>(btnScanStart), static_cast<QWidget*>(cboScanSamples),
                     static_cast<QWidget*>(edtLocation)})
    w->setEnabled(idle);
  btnScanStart->setVisible(idle);
}

// Paints at once and then handles pending events, so a click on Stop or a timer may run before
// this returns. Callers must have their state in order first.
void TdlgEnergyScan::repaintGraph() {
  pb->repaint();
  QCoreApplication::processEvents();
}

void TdlgEnergyScan::btnScanStartClick() {
  // Channels and dwell time are checked before anything is reset, so a refused start keeps the
  // results of the previous scan.
  const int first = EnergyScanRun::firstEnabled(cfgRFCH);
  if (first < 0) {
    ShowWarning(QStringLiteral("All channels are disabled."));
    return;
  }
  int dwell = 0;
  if (!ParseDwellSeconds(cboScanSamples->currentText(), &dwell)) {
    ShowWarning(QStringLiteral("Invalid value!"));
    cboScanSamples->setFocus();
    return;
  }
  m_dwellSeconds = dwell;
  resetChannels();
  repaintGraph();
  // Nothing may close the dialog or start again while the first queue runs.
  setIdle(false);
  if (StartChannel(first, Translate(QStringLiteral("Starting...")))) {
    // The seconds start only after the first channel has been started, and a successful channel
    // switch does not stop them. The time shown therefore covers the whole scan, not one channel.
    tmr->setInterval(kSecondMs);
    tmr->start();
  } else {
    setIdle(true);
  }
}

// Returns false after showing the error, with the controls still disabled when a scan was under
// way. The caller has to bring them back, through setIdle or StopScan.
bool TdlgEnergyScan::StartChannel(int channel, const QString& caption) {
  m_run.selectChannel(channel);
  // Stop is unavailable while the queue runs, since a click would start a second queue inside the
  // first.
  btnScanStop->setEnabled(false);
  btnScanStop->setVisible(false);
  QString errorText;
  if (!runSensingQueue(EnergyScanCommand(channel), caption, m_progress.get(), errorText)) {
    ShowError(operationFailed(errorText));
    if (gDongle) gDongle->SetReceivePump(false);
    return false;
  }
  // Reported only after the queue has succeeded, so a failed start is not counted as a started
  // channel.
  m_run.channelStarted();
  tmrCapture->setInterval(kScanCaptureTickMs);
  tmrCapture->start();
  setIdle(false);
  btnScanStop->setEnabled(true);
  btnScanStop->setVisible(true);
  // The capture timer is already running, but its tick returns at once while gCapturing is not
  // set.
  StartCapture();
  m_capturing = true;
  return true;
}

// Timers and capture are stopped before the dongle queue runs, so no tick works on the channel
// during that queue. The controls come back even when the queue fails, and the error is shown
// last, over a dialog that is usable again.
bool TdlgEnergyScan::StopScan() {
  StopScanCapture(m_capturing, *tmr, *tmrCapture, *btnScanStop);
  QString errorText;
  const bool ok = runSensingQueue(QByteArray(), Translate(QStringLiteral("Stop sensing...")),
                                  m_progress.get(), errorText);
  if (gDongle) gDongle->SetReceivePump(false);
  setIdle(true);
  repaintGraph();
  if (!ok) ShowError(operationFailed(errorText));
  return ok;
}

void TdlgEnergyScan::btnScanStopClick() {
  tmr->stop();
  StopScan();
}

// Counts the same second twice for different uses: m_elapsedSeconds for the display and addSecond
// for the measurement.
void TdlgEnergyScan::tmrTimer() {
  ++m_elapsedSeconds;
  edtTime->setText(QString::number(m_elapsedSeconds));
  m_run.addSecond();
}

void TdlgEnergyScan::tmrCaptureTimer() {
  // Queue runs and repaints let timers fire: a tick never runs inside a tick.
  if (m_inCaptureTick) return;
  m_inCaptureTick = true;
  // Clears the flag on each way out, including the early returns below; a flag left set would
  // silence all later ticks.
  const auto detach = qScopeGuard([this] { m_inCaptureTick = false; });
  if (!gCapturing) return;
  // The location edit is disabled during a scan, so this gives the same answer on each tick.
  const bool testMode = edtLocation->text() == QLatin1String(kScanTestLocation);
  const EnergyScanRun::Tick tick = m_run.captureTick(TakeCapturedLine, m_dwellSeconds, testMode,
                                                     cfgRSSITHRPOOR, cfgRSSITHRMARG);
  switch (tick) {
    // Repeats the current channel from its start command. Capture and its timer stop first, as
    // StartChannel starts both again.
    case EnergyScanRun::Tick::Retry:
      StopCapture();
      m_capturing = false;
      tmrCapture->stop();
      if (!StartChannel(m_run.current(), Translate(QStringLiteral("Retry...")))) {
        StopScan();
        ShowError(QStringLiteral("Operation failed!"));
      }
      return;
    case EnergyScanRun::Tick::TimedOut:
      StopScan();
      ShowError(QStringLiteral("Operation failed with a timeout!"));
      return;
    // m_capturing is cleared before the repaint, so the finished channel is no longer drawn as the
    // one being captured.
    case EnergyScanRun::Tick::ChannelDone: {
      StopCapture();
      m_capturing = false;
      tmrCapture->stop();
      repaintGraph();
      const int next = EnergyScanRun::nextEnabled(m_run.current(), cfgRFCH);
      // A negative number means that no enabled channel is left. The scan then ends normally, and
      // the message follows after the dongle has been told to stop.
      if (next < 0) {
        StopScan();
        ShowInfo(QStringLiteral("Scan executed!"));
      } else if (!StartChannel(next, Translate(QStringLiteral("Switch channel...")))) {
        tmr->stop();
        StopScan();
      }
      return;
    }
    case EnergyScanRun::Tick::Waiting:
    case EnergyScanRun::Tick::Sampled:
      break;
  }
  repaintGraph();
}

void TdlgEnergyScan::btnOkClick() {
  const QString location = edtLocation->text().trimmed();
  if (location.isEmpty()) {
    ShowWarning(QStringLiteral("Invalid location name!"));
    edtLocation->setFocus();
    return;
  }
  // One classified channel is enough, so a scan stopped early can still be accepted.
  if (!m_run.hasClassifiedChannel()) {
    ShowWarning(QStringLiteral("No RSSI or quality data available!"));
    return;
  }
  m_location = location;
  acceptInput();
}

void TdlgEnergyScan::pbPaint(QPainter& painter) {
  MapIcons icons;
  icons.grids = &m_classIcons;
  MapCanvas canvas(painter, icons);
  EnergyScanGraphView view;
  // -1 marks no channel as being captured, for example between two channels or after the scan.
  view.capturing = m_capturing ? m_run.current() : -1;
  // The channel switches and thresholds are read at each paint, so the graph follows their current
  // values.
  view.enabled = cfgRFCH;
  view.poorThreshold = cfgRSSITHRPOOR;
  view.marginalThreshold = cfgRSSITHRMARG;
  PaintEnergyScanGraph(canvas, pb->size(), m_run, view);
}

// Closing the window arrives here and Escape arrives in reject, so both have to refuse while a
// scan runs.
void TdlgEnergyScan::closeEvent(QCloseEvent* event) {
  if (scanning()) {
    event->ignore();
    return;
  }
  EditorDialog::closeEvent(event);
}

void TdlgEnergyScan::reject() {
  if (scanning()) return;
  EditorDialog::reject();
}
