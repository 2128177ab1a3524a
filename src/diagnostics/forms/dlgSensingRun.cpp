// The sniffer's listening: the dongle's start and stop sequences, the 50 ms
// timer that takes the captured lines, the automatic restart after a silence,
// and the lists and log files the lines go to.
#include <QCheckBox>
#include <QDateTime>
#include <QFileInfo>
#include <QPushButton>
#include <QScopeGuard>

#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "app/forms/Controls.h"
#include "app/frmHelperU.h"
#include "diagnostics/DiagnosticsGlobals.h"
#include "diagnostics/SniffFiles.h"
#include "diagnostics/forms/SniffLists.h"
#include "diagnostics/forms/dlgSensingU.h"
#include "dongle/CaptureRing.h"
#include "dongle/DongleGlobals.h"
#include "dongle/DongleText.h"
#include "dongle/Qmx2COM.h"
#include "dongle/RadioRequest.h"
#include "platform/Clock.h"
#include "platform/ProgramTimer.h"
#include "platform/TextFile.h"

namespace {

// The Tag of btnStop: the state of a start sequence.
constexpr int kNoStart = 0;
constexpr int kStarting = 1;
constexpr int kStopAsked = 2;

constexpr int kVdsSilenceFactor = 6;
// Between two failed attempts of the automatic restart.
constexpr int kRestartPauseMs = 1000;

QString stoppedText() { return Translate(QStringLiteral("Process stopped by user!")); }

void failureBox(const QString& errorText) {
  ShowError(Translate(QStringLiteral("Operation failed:")) + u' ' + errorText);
}

}  // namespace

bool TdlgSensing::runQueue(const QString& caption, ProgressView* view, QString* errorText) {
  // A Stop pressed during the sequence: nothing more goes to the dongle.
  if (tagOf(btnStop) == kStopAsked) {
    *errorText = stoppedText();
    return false;
  }
  gUserAbort = false;
  ++m_queueRuns;
  const bool ok = gDongle->RunCommands(caption, view, errorText);
  --m_queueRuns;
  return ok;
}

bool TdlgSensing::failStart(bool silent, const QString& errorText) {
  if (gDongle) gDongle->SetReceivePump(false);
  setTag(btnStop, kNoStart);
  // The automatic restart keeps the controls busy between its attempts.
  if (!silent) {
    failureBox(errorText);
    SetControlsIdle(true);
  }
  return false;
}

bool TdlgSensing::StartSensing(bool silent) {
  if (!gDongle) {
    if (!silent) failureBox(Translate(QStringLiteral("Dongle is not connected")));
    return false;
  }
  Qmx2COM& link = *gDongle;
  QString errorText;
  link.ClearCommands();
  QueueWakeUp(link);
  const int mode = cfgVDSVER ? 1 : 2;
  const int p1 = cfgVDSVER ? cfgTNJCV : cfgTNJC;
  const int p2 = cfgVDSVER ? cfgTTNJCV : cfgTTNJC;
  SetControlsIdle(false);
  setTag(btnStop, kStarting);

  if (ChannelCount >= 2) {
    link.AddCommand("NET-LEAVE", true);
    bool ok = runQueue(QString(), nullptr, &errorText);
    link.SetReceivePump(false);
    if (tagOf(btnStop) == kStopAsked) {
      errorText = stoppedText();
      ok = false;
    }
    if (!ok) return failStart(silent, errorText);

    link.ClearCommands();
    QByteArray join = "NET-JOIN " + Hex2(mode);
    for (const int s : SyncWord) join += ' ' + Hex2(s);
    for (const int channel : Channels) join += ' ' + Hex2(channel);
    join += ' ' + Hex2(p1) + ' ' + Hex2(p2);
    link.AddCommand(join, true);
    const int savedTimeout = gCmdTimeout;
    gCmdTimeout = (p1 * p2 + 1) * 1000;
    ok = runQueue(QStringLiteral("Join network..."), m_progress.get(), &errorText);
    link.SetReceivePump(false);
    gCmdTimeout = savedTimeout;
    if (tagOf(btnStop) == kStopAsked) errorText = stoppedText();
    if (!ok || tagOf(btnStop) == kStopAsked) return failStart(silent, errorText);
  }

  // On one channel the two wake-up commands are not sent.
  link.ClearCommands();
  link.AddCommand("NET-SENSING " + Hex2(Channels[0]) + ' ' + Hex2(SyncWord[0]) + ' ' +
                      Hex2(SyncWord[1]) + ' ' + Hex2(SyncWord[2]),
                  true);
  bool ok = runQueue(QStringLiteral("Starting sensing..."), m_progress.get(), &errorText);
  // A Stop that came while the dongle was told to sense still counts.
  if (tagOf(btnStop) == kStopAsked) {
    errorText = stoppedText();
    ok = false;
  }
  if (!ok) return failStart(silent, errorText);
  setTag(btnStop, kNoStart);

  if (!silent) {
    LogLineCount = 0;
    LogFileNumber = NextSenseLogNumber(gUserDir);
  }
  addMarker(SniffStartMarker(Channels[0], SyncWord[0], SyncWord[1], SyncWord[2]));
  tmrUpdateCSniffing->start();
  StartCapture();
  SilenceTicks = 0;
  m_lastLineMs = Clock::nowMs();
  decoder.PreviousCounter = -1;
  return true;
}

bool TdlgSensing::StopSensing(bool byUser) {
  StopCapture();
  tmrUpdateCSniffing->stop();
  if (byUser) btnStop->setEnabled(false);
  if (m_queueRuns > 0) {
    // A sequence of this dialog is talking to the dongle right now: a start
    // gives up (its queue ends at once and leaves the dongle with the
    // wake-up "."), a stop ends as it would have.
    if (tagOf(btnStop) == kStarting) {
      setTag(btnStop, kStopAsked);
      gUserAbort = true;
    }
    return false;
  }
  bool ok = false;
  if (gDongle) {
    Qmx2COM& link = *gDongle;
    QString errorText;
    link.ClearCommands();
    QueueWakeUp(link);
    ok = runQueue(QStringLiteral("Stop sensing..."), m_progress.get(), &errorText);
    link.SetReceivePump(false);
    if (ChannelCount >= 2 && tagOf(btnStop) == kNoStart) {
      link.ClearCommands();
      QueueDot(link);
      link.AddCommand("NET-LEAVE", true);
      ok = runQueue(QStringLiteral("Stop hopping..."), m_progress.get(), &errorText);
      link.SetReceivePump(false);
    }
  }
  addMarker(kSniffStopMarker);
  if (byUser) SetControlsIdle(true);
  return ok;
}

void TdlgSensing::btnStartClick() {
  gSensingStopRequested = false;
  if (m_sensInput) RemoveExchangeFiles(gUserDir);
  StartSensing(false);
}

void TdlgSensing::btnStopClick() {
  gSensingStopRequested = true;
  StopSensing(true);
}

void TdlgSensing::tmrUpdateCSniffingTimer() {
  if (m_inTick) return;
  m_inTick = true;
  const auto detached = qScopeGuard([this] { m_inTick = false; });
  if (!gCapturing) return;

  const qint64 now = Clock::nowMs();
  SilenceTicks = static_cast<int>((now - m_lastLineMs) / kTimerIntervalMs);
  const qint64 limit = qint64(cfgTIMPKS) * (cfgVDSVER ? kVdsSilenceFactor : 1);
  if (qint64(SilenceTicks) * kTimerIntervalMs > limit) {
    restartAfterSilence();
    return;
  }
  QByteArray line;
  const QDateTime heard = QDateTime::currentDateTime();  // one look at the clock per tick
  while (TakeCapturedLine(&line)) {
    // Any line counts, also one the decoder drops.
    SilenceTicks = 0;
    m_lastLineMs = now;
    processLine(line, heard);
  }
  if (m_sensInput) collectExchange();
  FlushPending();
}

void TdlgSensing::FlushPending() {
  flushLists();
  flushLog();
}

void TdlgSensing::restartAfterSilence() {
  StopSensing(false);
  if (!gSensingStopRequested) {
    addMarker(kSniffRestartMarker);
    while (!gSensingStopRequested) {
      if (StartSensing(true)) return;
      Clock::waitMs(kRestartPauseMs, &gSensingStopRequested);
    }
  }
  SetControlsIdle(true);
  failureBox(stoppedText());
}

void TdlgSensing::ProcessSniffLine(const QByteArray& line) {
  processLine(line, QDateTime::currentDateTime());
}

void TdlgSensing::processLine(QByteArrayView line, const QDateTime& now) {
  if (decoder.Process(line, now, cfgEXTREG0, &m_text)) frameLine(m_text);
}

void TdlgSensing::frameLine(const SniffLineText& text) {
  addLines(text.raw, text.decoded);
  AppendSniffLogLine(m_pendingLog, text.raw, text.decoded);  // AppendLog, without a copy
  ++LogLineCount;
  if (cfgMAXFLOGL != 0 && LogLineCount >= cfgMAXFLOGL) {
    flushLog();  // the lines so far belong to the file before
    ++LogFileNumber;
    LogLineCount = 0;
  }
  if (cboAutosave->isChecked() && memSniff->lineCount() > kListLimit) btnClearClick();
}

void TdlgSensing::addLines(QByteArrayView raw, QByteArrayView decoded) {
  memSniff->appendLine(raw);
  memSniffTranslated->appendLine(decoded);
  m_linesPending = true;
}

void TdlgSensing::addMarker(const QByteArray& raw) {
  const QByteArray decoded = SniffMarkerDecoded(QDateTime::currentDateTime());
  addLines(raw, decoded);
  AppendLog(raw + '|' + decoded + kCrLfBytes);
  FlushPending();
}

void TdlgSensing::collectExchange() {
  for (const QByteArray& line : m_exchange->Collect()) {
    QByteArray raw;
    QByteArray decoded;
    SplitCollectedLine(line, &raw, &decoded);
    addLines(raw, decoded);
    AppendLog(line + kCrLfBytes);
  }
}

void TdlgSensing::flushLists() {
  if (!m_linesPending) return;
  m_linesPending = false;
  memSniff->linesAdded();
  memSniffTranslated->linesAdded();
  m_pair->align();
}

void TdlgSensing::AppendLog(const QByteArray& text) { m_pendingLog += text; }

void TdlgSensing::flushLog() {
  if (m_pendingLog.isEmpty()) return;
  const QByteArray text = m_pendingLog;
  m_pendingLog.clear();
  if (cboAutosave->isChecked()) {
    const QString path = SenseLogPath(gUserDir, LogFileNumber);
    if (!QFileInfo::exists(path)) WriteSniffText(path, SniffHeaderLine() + kCrLfBytes);
    AppendSniffText(path, text);
  }
  if (m_sensOutput && gComPort > 0) AppendExchangeText(ExchangeFilePath(gUserDir, gComPort), text);
}
