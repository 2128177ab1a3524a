// The diagnostic's listening check: the dongle senses the network's traffic
// and tmrCaptureDiagSniffing reads the captured lines until one frame tells
// the network's state or the time limit passes.
#include <QCoreApplication>
#include <QPlainTextEdit>

#include "app/AppGlobals.h"
#include "app/frmHelperU.h"
#include "app/forms/frmMainU.h"
#include "diagnostics/DiagnosticsGlobals.h"
#include "dongle/CaptureRing.h"
#include "dongle/DongleGlobals.h"
#include "dongle/DongleText.h"
#include "dongle/Qmx2COM.h"
#include "platform/ProgramTimer.h"
#include "dongle/RadioRequest.h"
#include "platform/Clock.h"
#include "diagnostics/frmHelperSniffLine.h"

namespace {

constexpr int kTickMs = 100;
constexpr int kListenLimitMs = 45000;

QByteArray hex2(int value) {
  return QByteArray::number(value & 0xFF, 16).toUpper().rightJustified(2, '0');
}

}  // namespace

bool TfrmMain::StartDiagSniffing(int sync1, int sync2, QString& errorText, int channel,
                                 int sync3) {
  if (gComPort == -1 || !gDongle) {
    ShowError(QStringLiteral("Dongle is not connected"));
    return false;
  }
  Qmx2COM& link = *gDongle;
  link.ClearCommands();
  QueueWakeUp(link);
  link.AddCommand("NET-SENSING " + hex2(channel) + ' ' + hex2(sync1) + ' ' + hex2(sync2) + ' ' +
                      hex2(sync3),
                  true);
  gUserAbort = false;
  if (!link.RunCommands(QString(), nullptr, &errorText)) {
    link.SetReceivePump(false);
    return false;
  }
  tmrCaptureDiagSniffing->start(kTickMs);
  StartCapture();
  gDiagSniffTicks = 0;
  gDiagSniffState = -1;
  return true;
}

void TfrmMain::tmrCaptureDiagSniffingTimer() {
  if (gListenTickRunning) return;
  gListenTickRunning = true;
  struct Release {
    ~Release() { gListenTickRunning = false; }
  } const release;
  if (!gCapturing) return;
  const unsigned n = gDiagSniffTicks++;
  if (qint64(kTickMs) * (n + 1) > kListenLimitMs) {
    StopDiagSniffing();
    return;
  }
  while (gRingRead != gRingWrite) {
    gDiagSniffState = -1;
    int kind = -1;
    const QByteArray line = TrimDongleText(gCaptureRing[gRingRead]);
    if (CheckCapturedCrc(line, kind) && kind != -1) {
      // The deciding line stays where the read index points.
      gDiagSniffState = kind;
      StopDiagSniffing();
      return;
    }
    gRingRead = (gRingRead + 1) % kCaptureRingSize;
  }
  repaintMap();
}

bool TfrmMain::StopDiagSniffing() {
  StopCapture();
  tmrCaptureDiagSniffing->stop();
  if (!gDongle) return false;
  Qmx2COM& link = *gDongle;
  link.ClearCommands();
  QueueWakeUp(link);
  // The queue runs with the stop request cleared; a Stop pressed before
  // still counts for the run that waits on the listening.
  const bool abortWas = gUserAbort;
  gUserAbort = false;
  QString errorText;
  const bool ok = link.RunCommands(QString(), nullptr, &errorText);
  link.SetReceivePump(false);
  gUserAbort = gUserAbort || abortWas;
  if (!ok)
    memDiagLog->appendPlainText(Translate(Translate(QStringLiteral("Operation failed:")) +
                                          QStringLiteral(" ") + Translate(errorText)));
  return ok;
}
