// Pre-commissioning sensing and the two monitors that read the capture ring
// while the gateway pre-commissions and then commissions the mesh: log
// lines, map marks, progress, and the ends of each phase. The monitors are
// the handlers of the two 100 ms capture timers; each counts its ticks (one
// tick = 100 ms of program time) to find the silence that ends its phase.

#include <exception>

#include "app/frmHelperU.h"
#include "commissioning/CommissioningGlobals.h"
#include "commissioning/forms/CommissioningRunSupport.h"
#include "design/DesignGlobals.h"
#include "dongle/CaptureRing.h"
#include "dongle/DongleText.h"
#include "editor/map/MapGlobals.h"
#include "platform/ProgramTimer.h"
#include "commissioning/frmHelperCommMonitors.h"
#include "design/frmHelperDesign.h"
#include "design/frmHelperDevices.h"
#include "platform/TextFile.h"

namespace {

// Other negative codes are a device's slot with the sign turned; this one names no device, so its
// line is logged and nothing more.
constexpr int kMonitorCodeWarning = -99;

// A tick runs message boxes and pending events: a second tick of the same
// timer must not start inside it.
class TickGuard {
 public:
  // m_entered takes the flag's old value before the body sets it, so a nested guard sees true and
  // reports that it did not enter.
  explicit TickGuard(bool& running) : m_running(running), m_entered(!running) {
    m_running = true;
  }
  ~TickGuard() {
    // A guard that was refused must leave the flag alone, or the end of a nested tick would let a
    // third one in while the first still runs.
    if (m_entered) m_running = false;
  }
  // A copy would clear the flag at its own end, while the first guard's tick still runs.
  TickGuard(const TickGuard&) = delete;
  TickGuard& operator=(const TickGuard&) = delete;
  bool entered() const { return m_entered; }

 private:
  bool& m_running;
  bool m_entered;
};

// The index wraps from the last slot to 0. Equal read and write indexes mean that no line waits.
void advanceRead() { gRingRead = (gRingRead + 1) % kCaptureRingSize; }

}  // namespace

bool TfrmMain::StartPreCommSensing(int s1, int s2, int s3, int channel) {
  // Cleared for each start, because the monitor takes its silence end only while this is false.
  gPreCommWarned = false;
  RadioIdentity nodes;
  nodes.channel = channel;
  nodes.sync[0] = s1;
  nodes.sync[1] = s2;
  nodes.sync[2] = s3;
  CommLog(*this, QStringLiteral("Starting gateway pre-commissioning sensing..."));
  QString errorText;
  // The sensing command goes out behind the wake-up. On failure the device marks of the last run
  // are still in place, since they are reset only after the queue has succeeded.
  if (!RunQueue(WakeUp() << QueuedCommand{SensingLine(nodes)}, QString(), nullptr, errorText)) {
    ReceivePumpOff();
    PreCommissioningFailed(FailedText(errorText));
    setTag(btnVDS, kVdsRunFailed);
    return false;
  }
  for (int i = 0; i < kMaxDevices; ++i) {
    gPreCommProblemCount[i] = 0;
    gPreCommissioned[i] = false;
  }
  // Index 0 counts as pre-commissioned from the start; the others wait for a code from the
  // monitor.
  gPreCommissioned[0] = true;
  // The timer may start before the capture, because its handler returns while gCapturing is false.
  tmrCapturePreCommSniffing->start(kSensingTickMs);
  StartCapture();
  gPreCommIdleTicks = 0;
  gPreCommSensing = true;
  gCommSensing = false;
  return true;
}

// Capture and timer stop before the wake-up is sent, so that no tick handles lines meanwhile. The
// receive pump goes off whether or not the queue succeeds; the result tells only how the queue
// went.
bool TfrmMain::StopPreCommSensing(bool withLog) {
  StopCapture();
  tmrCapturePreCommSniffing->stop();
  if (withLog) CommLog(*this, QStringLiteral("Stopping gateway pre-commissioning sensing..."));
  QString errorText;
  const bool ok = RunQueue(WakeUp(), QString(), nullptr, errorText);
  ReceivePumpOff();
  if (withLog) CommLog(*this, ok ? Translate(QStringLiteral("Operation stopped.")) : FailedText(errorText));
  return ok;
}

void TfrmMain::PreCommissioningFailed(const QString& reason) {
  repaintMap();
  if (!reason.isEmpty()) CommLog(*this, reason);
  ShowError(
      QStringLiteral("Pre-commissioning failed. Please see log on the left for details."));
  ProgressEnd(progress());
  // Reading the inputs or clearing the marks may throw; catching it here lets the controls come
  // back and the button get its failed tag.
  try {
    CommissioningInputs inputs;
    if (SelectedRunInputs(*this, inputs)) ClearDownloadFlags(inputs.cfgId);
  } catch (const std::exception&) {
    // The run has failed already; the marks stay as they are.
  }
  EnableCommissioningControls(true);
  setTag(btnVDS, kVdsRunFailed);
}

// Called for a full result and for a silence end alike: both go straight on to commissioning with
// the selected network's identity.
void TfrmMain::PreCommissioningDone(const QString& note) {
  repaintMap();
  if (!note.isEmpty()) CommLog(*this, note);
  CommLog(*this, QStringLiteral("Pre-commissioning executed!"));
  ProgressEnd(progress());
  bool started = false;
  try {
    CommissioningInputs inputs;
    if (SelectedRunInputs(*this, inputs)) {
      CommLog(*this, QString());
      CommLog(*this, QStringLiteral("Start gateway commissioning sensing..."));
      const RadioIdentity& n = inputs.network;
      RunCommissioning(n.sync[0], n.sync[1], n.sync[2], n.channel, false, 1);
      // Reached only when RunCommissioning returns without throwing; missing inputs or an
      // exception lead to the warning below.
      started = true;
    }
  } catch (const std::exception&) {
    started = false;
  }
  if (started) return;
  ShowWarning(QStringLiteral("Unable to start commissioning sensing."));
  CommLog(*this, QStringLiteral("Unable to start commissioning sensing."));
  EnableCommissioningControls(true);
  setTag(btnVDS, kVdsRunFailed);
}

void TfrmMain::tmrCapturePreCommSniffingTimer() {
  const TickGuard guard(gPreCommTickRunning);
  // A message box opened by an earlier tick keeps the timer running, so the nested tick leaves
  // here without counting. The other two checks drop a tick that comes after the stop.
  if (!guard.entered() || !tmrCapturePreCommSniffing->isActive() || !gCapturing) return;
  ++gPreCommIdleTicks;
  // The silence end comes before the lines that wait.
  if (!gPreCommWarned && SilenceExceeded(gPreCommIdleTicks, kPreCommSilenceMs)) {
    // Set before the calls below, so that the silence end is taken once per start.
    gPreCommWarned = true;
    StopPreCommSensing(false);
    PreCommissioningDone(kCrLf +
                         Translate(QStringLiteral("WARNING: pre-commissioning sensing incomplete!")) +
                         kCrLf);
    return;
  }
  // gCapturing is tested again for each line, because a box opened in the loop runs events that
  // may stop the capture.
  while (gCapturing && gRingRead != gRingWrite) {
    const QByteArray line = TrimDongleText(gCaptureRing[gRingRead]);
    QString message;
    int code = 0;
    if (!PreCommissioningMonitor(line, message, code)) {
      // An unrecognised line is dropped without resetting the idle count, so such traffic does not
      // put off the silence end.
      advanceRead();
      continue;
    }
    gPreCommIdleTicks = 0;
    CommLog(*this, message);
    // Code 0 ends the phase, a positive code holds the slots that are done, and a negative one a
    // problem.
    if (code == 0) {
      StopPreCommSensing(false);
      PreCommissioningDone(Translate(QStringLiteral("All devices pre-commissioned!")));
      return;
    }
    advanceRead();
    if (code > 0) {
      QList<int> ids;
      for (const int i : DevicesOfSlots(code)) {
        gPreCommissioned[i] = true;
        ids << gDevId[i];
      }
      // The download marks are stored by device id, so the indexes are translated first; slots
      // without a device give an empty list and no call.
      if (!ids.isEmpty()) SetDownloadFlags(ids.constData(), int(ids.size()));
      ProgressSet(PreCommProgress(code), progress());
    } else if (code != kMonitorCodeWarning) {
      // Code -5 asks for the device in slot 5; an index outside the arrays is ignored.
      const int i = DeviceIndexBySlot(-code);
      // Lines captured while the box is open wait in the ring for the loop.
      if (i >= 0 && i < kMaxDevices && CountProblemReport(gPreCommProblemCount[i])) {
        ShowWarning(DeviceProblemText(i));
        // Set once the box is closed; ticks that come while it is open are refused by the guard
        // and cannot change the count.
        gPreCommProblemCount[i] = kProblemBoxShown;
      }
    }
  }
  // Once per tick, after all waiting lines; the two early ends repaint through
  // PreCommissioningDone.
  repaintMap();
}

void TfrmMain::tmrCaptureCommSniffingTimer() {
  const TickGuard guard(gCommTickRunning);
  if (!guard.entered() || !tmrCaptureCommSniffing->isActive() || !gCapturing) return;
  ++gCommIdleTicks;
  // Silence is a failure in this phase, whereas the pre-commissioning monitor goes on with a
  // warning.
  if (SilenceExceeded(gCommIdleTicks, kCommSilenceMs)) {
    CommLog(*this, QStringLiteral("Operation failed with a timeout!"));
    StopCommissioning();
    ShowError(QStringLiteral("Operation failed with a timeout!"));
    setTag(btnVDS, kVdsRunFailed);
    return;
  }
  // Worked out on each tick before the lines are read, so marks set below show in the bar at the
  // next tick.
  ProgressSet(CommissionedProgress(), progress());
  while (gCapturing && gRingRead != gRingWrite) {
    const QByteArray line = TrimDongleText(gCaptureRing[gRingRead]);
    // The line has been copied, so the index moves on at once and each way out of the loop body
    // leaves it consumed.
    advanceRead();
    QString message;
    int code = 0;
    if (!CommissioningMonitor(line, message, code)) continue;
    gCommIdleTicks = 0;
    CommLog(*this, message);
    if (code == 0) {
      // A finished mesh marks every device, including those whose own line was not seen; the loop
      // keeps to both the device count and the array's size.
      for (int i = 0; i < gDeviceCount && i < kMaxDevices; ++i) gCommissioned[i] = true;
      repaintMap();
      CommLog(*this, QStringLiteral("All devices commissioned!"));
      // The run is stopped before the box opens, so it does not wait for the user to close it.
      StopCommissioning();
      const QString br = kBlankLine;
      ShowInfo(
          Translate(QStringLiteral("All devices commissioned!")) + br +
          Translate(QStringLiteral("The mesh will be ready when gateway RF LED is blinking only blue.")) +
          br +
          Translate(QStringLiteral("Warning: to perform a diagnostic, wait 15 minutes to have valid "
                                   "links quality data.")));
      setTag(btnVDS, kVdsAllCommissioned);
      return;
    }
    // Negative codes need no step here: their text is already in the log.
    if (code > 0)
      for (const int i : DevicesOfSlots(code)) gCommissioned[i] = true;
  }
  repaintMap();
}
