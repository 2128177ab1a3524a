// The commissioning run: in command mode the gateway is told to commission
// (its clock set first), in sensing mode it already does; either way the
// dongle joins the network when it can, senses on the configuration's
// identity, and the commissioning monitor follows the capture until the
// run is stopped.

#include "app/AppGlobals.h"
#include "app/frmHelperU.h"
#include "commissioning/CommissioningGlobals.h"
#include "commissioning/forms/CommissioningRunSupport.h"
#include "design/DesignGlobals.h"
#include "dongle/CaptureRing.h"
#include "editor/map/MapGlobals.h"
#include "platform/ProgramTimer.h"
#include "dongle/frmHelperFrames.h"
#include "dongle/frmHelperNetwork.h"
#include "dongle/frmHelperQueries.h"

namespace {

// Upper bound of the clock loop in RunCommissioning; the first success or a Stop ends it sooner.
constexpr int kClockAttempts = 3;

}  // namespace

// Returns true once the monitor is running, not when commissioning has finished: from then on
// tmrCaptureCommSniffing carries the run and StopCommissioning ends it. Each false has already
// been shown to the user through fail.
bool TfrmMain::RunCommissioning(int s1, int s2, int s3, int channel, bool commandMode,
                                int startParameter) {
  // While this flag is set, the Stop button asks before it acts. Sensing mode sets it at once
  // because the gateway is already commissioning; command mode sets it after the start request has
  // gone through.
  if (!commandMode) gGatewayCommissioning = true;
  const int gateway = gDevAddress[0];
  // Every failure end: the box, the controls back, the VdS tool told.
  auto fail = [this](const QString& text, bool leave) {
    ShowError(text);
    EnableCommissioningControls(true);
    setTag(btnVDS, kVdsRunFailed);
    // Passed as true from the join onwards, since before that there is no network to leave. An
    // error from leaving is dropped, so the box keeps showing the first cause.
    if (leave && NewerDongle()) {
      QString leaveError;
      NetLeave(leaveError);
    }
    return false;
  };
  CommissioningInputs inputs;
  if (!SelectedRunInputs(*this, inputs)) {
    CommLog(*this, FailedText(InvalidConfigurationText()));
    return fail(FailedText(InvalidConfigurationText()), false);
  }
  const RadioIdentity& cfg = inputs.network;
  QString message;
  if (commandMode && cfgSGTWTIMS == 0) {
    EnableCommissioningControls(false);
    CommLog(*this, QString());
    bool set = false;
    // A Stop leaves the loop with set still false unless that attempt succeeded, so it takes the
    // same failure exit as three failed attempts.
    for (int attempt = 0; attempt < kClockAttempts && !set && !gUserAbort; ++attempt) {
      CommLog(*this, QStringLiteral("Set gateway time..."));
      set = SetGatewayTime(QStringLiteral("Set gateway time..."), progress(), gateway,
                                      message);
      if (set) CommLog(*this, message);
    }
    if (!set) {
      ReceivePumpOff();
      CommLog(*this, FailedText(QStringLiteral("Error setting gateway time!")));
      return fail(FailedText(QStringLiteral("Error setting gateway time!")), false);
    }
  }
  EnableCommissioningControls(false);
  // The clock step leaves its success text here; a later failure must not show it as its reason.
  message.clear();
  // In sensing mode the queue holds nothing but the wake-up, so the gateway gets no start request.
  QList<QueuedCommand> start = WakeUp();
  if (commandMode) {
    start << QueuedCommand{"KEY-SYNC " + Hex2(s1) + ' ' + Hex2(s2) + ' ' + Hex2(s3)};
    start << QueuedCommand{BuildStartRequest(
        gateway, startParameter, cfg.channel, SyncWordText(cfg.sync[0], cfg.sync[1], cfg.sync[2]),
        channel, channel, SyncWordText(s1, s2, s3))};
  }
  const bool started =
      RunQueue(start, QStringLiteral("Starting commissioning..."), progress(), message);
  ReceivePumpOff();
  if (!started) return fail(FailedText(message), false);
  gGatewayCommissioning = true;
  // Neither joined nor joinError is examined: a dongle that could not join still goes on to
  // sensing.
  if (NewerDongle()) {
    CommLog(*this, QStringLiteral("Checking network..."));
    int joined = 0;
    QString joinError;
    NetJoin(joined, joinError, false, false, true, 0, 0, 0, 0, 0, 0, 0, 0);
  }
  if (gUserAbort) return fail(FailedText(QStringLiteral("Operation interrupted by user.")), true);
  // The receive pump is switched off on failure alone; after a success the capture started below
  // needs what the dongle receives.
  if (!RunQueue({QueuedCommand{SensingLine(cfg)}}, QStringLiteral("Starting commissioning..."),
                progress(), message)) {
    ReceivePumpOff();
    return fail(FailedText(message), true);
  }
  if (commandMode) {
    CommLog(*this, QStringLiteral("Start gateway commissioning sensing..."));
    CommLog(*this, QString());
    for (const QString& line : DeviceListLines()) CommLog(*this, line);
  }
  for (bool& seen : gCommissioned) seen = false;
  // Entry 0 is the gateway, which counts as commissioned from the start; the other devices begin
  // unseen.
  gCommissioned[0] = true;
  tmrCaptureCommSniffing->start(kSensingTickMs);
  StartCapture();
  gCommIdleTicks = 0;
  gPreCommSensing = false;
  gCommSensing = true;
  ProgressStart(QStringLiteral("Commissioning..."), progress());
  return true;
}

bool TfrmMain::StopCommissioning() {
  StopCapture();
  tmrCaptureCommSniffing->stop();
  QString errorText;
  // The result is kept until the end, so a dongle that does not answer still gets its network
  // left, the controls restored and the progress display closed.
  const bool ok = RunQueue(WakeUp(), QStringLiteral("Stop commissioning..."), progress(), errorText);
  ReceivePumpOff();
  if (NewerDongle()) {
    QString leaveError;
    NetLeave(leaveError);
  }
  EnableCommissioningControls(true);
  ProgressEnd(progress());
  if (ok) return true;
  CommLog(*this, FailedText(errorText));
  ShowError(FailedText(errorText));
  return false;
}
