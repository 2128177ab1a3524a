// The radio work of the pre-commissioning wizard's old-network methods: the
// automatic un-commissioning of the old gateway and its backup node, and the
// un-commissioning of every node through the gateway.
#include "commissioning/PrecUncommission.h"

#include <QScopeGuard>

#include "app/ProgressView.h"
#include "app/Settings.h"
#include "app/UiServices.h"
#include "app/frmHelperU.h"
#include "commissioning/PrecRequests.h"
#include "design/DeviceTypes.h"
#include "diagnostics/DiagnosticsGlobals.h"
#include "dongle/DongleGlobals.h"
#include "dongle/Qmx2COM.h"
#include "dongle/RadioTables.h"
#include "platform/TextFile.h"
#include "design/frmHelperDeviceStatus.h"
#include "dongle/frmHelperNetwork.h"
#include "dongle/frmHelperNodeInfo.h"
#include "dongle/frmHelperNodeOps.h"
#include "dongle/frmHelperQueries.h"

namespace {

constexpr int kQuiet = 1000;  // address offset: no box of the operation's own
constexpr int kMinJoinFirmware = 1005;
constexpr int kBackupWaitMs = 130000;
constexpr int kResetWaitMs = 7000;
constexpr int kStepMs = 500;
constexpr int kAttempts = 3;


QString t(const char* text) { return Translate(QString::fromLatin1(text)); }

void caption(PrecWizardHost& host, const char* text) {
  // The host may have no progress view; the caption is then dropped.
  if (ProgressView* view = host.progressView()) view->setCaption(t(text));
}

void progress(PrecWizardHost& host, int position) {
  ProgressSet(position, host.progressView());
}

// The un-commissioned identity answers: channel 0, sync word 11 22 33.
bool answersUncommissioned(PrecWizardHost& host, int type, int address, QString& errorText) {
  // The report and signal level are required by the call but dropped here; only whether the device
  // answered counts.
  QString report;
  int rssi = 0;
  return ReadNodeInfo(type, kDefaultSync1, kDefaultSync2, kDefaultSync3, 0,
                                 address + kQuiet, QString(), host.progressView(), errorText,
                                 report, rssi);
}

// Sends one payload on the first channel of the old network and compares the reply with the
// expected pattern. A joined value of -1 or 0 is passed on as 0. The stop test also applies to a
// plain AutoUncommission, so host.stopEnabled() must be true there too, or a correct reply counts
// as failed.
bool netRequest(PrecWizardHost& host, const OldNetwork& net, const QList<int>& payload,
                const QList<int>& expected, int joined, QString& errorText) {
  const bool ok = ReadNetStatus(
      payload.constData(), static_cast<int>(payload.size()), expected.constData(),
      static_cast<int>(expected.size()), net.sync[0], net.sync[1], net.sync[2], net.channel[0],
      net.gateway, errorText, joined > 0 ? joined : 0, nullptr, false);
  // STOP of "Un-commission all nodes" makes the request count as failed.
  return ok && host.stopEnabled();
}

// The old gateway through its own network; the gateway check decides.
bool uncommissionGateway(PrecWizardHost& host, const OldNetwork& net, bool gatewayOnly,
                         bool joinAllowed, QString& errorText) {
  // Stays -1 when no join is made or the join fails. In gateway-only mode none is made here,
  // because the node requests sent before have made it where it is allowed.
  int joined = -1;
  if (!gatewayOnly) {
    if (joinAllowed) {
      progress(host, 5);
      int channel = -1;
      // A failed join does not end the work; the leave request below is still tried without a
      // joined channel.
      if (NetJoin(channel, errorText, true, false, false, net.channel[0], net.channel[1],
                             net.channel[2], net.channel[3], net.channel[4], net.sync[0],
                             net.sync[1], net.sync[2]))
        joined = channel;
    }
    progress(host, 10);
  }
  bool done = false;
  // The reset is sent only after the expected reply to the leave request, one second later.
  if (netRequest(host, net, GatewayLeaveRequest(net.gateway), GatewayLeaveReply(net.gateway),
                 joined, errorText)) {
    Qmx2COM::Wait(1000);
    const bool reset = netRequest(host, net, GatewayResetRequest(net.gateway),
                                  GatewayResetReply(net.gateway), joined, errorText);
    // A separate text, so that NetLeave cannot overwrite the errorText shown to the user.
    QString ignored;
    // The old network is left before the probe below, which talks on channel 0 with the factory
    // sync word.
    if ((joinAllowed && joined > 0) || gatewayOnly) NetLeave(ignored);
    if (reset) {
      if (!gatewayOnly) progress(host, 20);
      Qmx2COM::Wait(kResetWaitMs);
      if (!gatewayOnly) progress(host, 25);
      // Only this answer makes the result true; matching replies to the leave and reset requests
      // are not enough.
      done = answersUncommissioned(host, kTypeGateway, net.gateway, errorText);
    }
  }
  // Covers the paths that skipped the leave above, such as a refused leave request; after a normal
  // run it is a second call.
  if (joinAllowed || gatewayOnly) {
    QString ignored;
    NetLeave(ignored);
  }
  return done;
}

// The backup node directly: already un-commissioned, or un-commissioned on
// the first of its channels that answers and restarted there; the user may
// retry.
bool uncommissionBackupNode(PrecWizardHost& host, const OldNetwork& net, QString& errorText) {
  // The backup node is addressed as one of two types: sensors as kTypePtir, everything else as
  // kTypeGateway.
  const int type = IsSensorType(net.backupType) ? kTypePtir : kTypeGateway;
  // The number of entries of net.channel tried: all five in VdS mode, else the first two.
  const int channelCount = cfgVDSVER ? 5 : 2;
  // Ends on success or when the user declines a retry. Each round starts with the probe again, so
  // a node that was un-commissioned although its restart failed can pass on the next round.
  for (;;) {
    caption(host, "Backup node...");
    progress(host, 65);
    if (answersUncommissioned(host, type, net.backup, errorText)) return true;
    progress(host, 70);
    int channel = -1;
    // The first channel that accepts ends the search: with channels 3 and 7, a failure on 3 and a
    // success on 7 leave channel at 7, and the restart goes there.
    for (int i = 0; i < channelCount && channel < 0; ++i)
      if (UncommissionNode(type, net.sync[0], net.sync[1], net.sync[2], net.channel[i],
                                      net.backup + kQuiet, QString(), nullptr, errorText))
        channel = net.channel[i];
    if (channel >= 0) {
      progress(host, 75);
      if (RestartNodeConfig(type, net.sync[0], net.sync[1], net.sync[2], channel,
                                       net.backup + kQuiet, QString(), nullptr, errorText))
        return true;
    }
    ShowError(t("Un-commissioning of backup node failed:") + kBlankLine + errorText);
    if (AskYesNo(t("Do you want to retry the un-commissioning of the backup node?") +
                            kBlankLine + t("The K-ORB dongle should be close to the device.")) != mrYes)
      return false;
  }
}

}  // namespace

// Both places that join the old network ask here, so they follow the same condition.
bool PrecJoinAllowed() { return cfgUSBSC && gDongleFwVersion >= kMinJoinFirmware; }

// Full mode handles the gateway, waits, then handles the backup node and reports the result in a
// box. Gateway-only mode, used as the last step of UncommissionAllNodes, returns right after the
// gateway without a success box.
bool AutoUncommission(PrecWizardHost& host, const OldNetwork& net, bool gatewayOnly) {
  bool controlsOff = false;
  // Serves the early returns; the full run does the same steps itself before its success box and
  // dismisses the guard.
  auto end = qScopeGuard([&] {
    ProgressEnd(host.progressView());
    // In gateway-only mode the caller owns the controls until its own end.
    if (controlsOff) host.enableControls(true);
  });
  if (!gatewayOnly) {
    host.enableControls(false);
    controlsOff = true;
  }
  const bool joinAllowed = PrecJoinAllowed();
  QString errorText;
  bool gatewayDone = false;
  if (!gatewayOnly) {
    caption(host, "Gateway...");
    progress(host, 5);
    // A gateway that already answers on the factory identity skips the leave and reset.
    // Gateway-only mode does not probe first and goes straight to them.
    gatewayDone = answersUncommissioned(host, kTypeGateway, net.gateway, errorText);
  }
  if (!gatewayDone && !uncommissionGateway(host, net, gatewayOnly, joinAllowed, errorText)) {
    ShowError(t("Un-commissioning of gateway failed:") + kBlankLine + errorText);
    return false;
  }
  if (gatewayOnly) return true;

  caption(host, "Waiting 120 sec...");
  progress(host, 40);
  // Also waited when the gateway was found already un-commissioned.
  Qmx2COM::Wait(kBackupWaitMs);
  const bool done = uncommissionBackupNode(host, net, errorText);
  if (!done)
    ShowError(t("Operation failed.") + kBlankLine +
                         t("Click on skip button and proceed with manual un-commissioning.") +
                         kBlankLine + errorText);
  // Dismissed because the next two calls do its work now, so that progress is ended and the
  // controls are back before the success box.
  end.dismiss();
  ProgressEnd(host.progressView());
  host.enableControls(true);
  if (done)
    ShowInfo(t("Gateway and backup node un-commissioned!") + kBlankLine +
                        t("Warning! Power OFF and ON gateway!"));
  return done;
}

// Joins the old network first if that is still pending, then sends the payload. joinPending is
// cleared only by a successful join, so a failed one is tried again on the caller's next attempt.
// The error text stays local; the caller learns only success or failure.
bool SendNetworkRequest(PrecWizardHost& host, const OldNetwork& net, const QList<int>& payload,
                        const QList<int>& expected, bool& joinPending) {
  QString errorText;
  int override = 0;
  if (PrecJoinAllowed() && joinPending) {
    int joined = -1;
    if (!NetJoin(joined, errorText, true, false, false, net.channel[0], net.channel[1],
                            net.channel[2], net.channel[3], net.channel[4], net.sync[0],
                            net.sync[1], net.sync[2]))
      return false;
    joinPending = false;
    // Applies to the request that made the join; later calls find joinPending false and pass 0.
    override = joined > 0 ? joined : 0;
  }
  if (!ReadNetStatus2(payload.constData(), static_cast<int>(payload.size()),
                                 expected.constData(), static_cast<int>(expected.size()),
                                 net.sync[0], net.sync[1], net.sync[2], net.channel[0], net.gateway,
                                 errorText, override))
    return false;
  // The counter starts only after the expected reply, and waitTicks depends on it running.
  host.startTicks();
  return true;
}

namespace {

// The waits after a node request, in 500 ms steps of the program's clock
// until the tick counter reaches `ticks`; a STOP ends them, since nothing
// follows a STOP but the ending.
void waitTicks(PrecWizardHost& host, int ticks, bool firstStage) {
  // The step count follows the wait, so step 40 is 20 seconds and step 80 is 40 seconds. A shorter
  // wait never logs those percentages, and a target already reached returns at once.
  for (int steps = 1; host.ticks() < ticks && host.stopEnabled(); ++steps) {
    Qmx2COM::Wait(kStepMs);
    if (firstStage && steps == 40) host.addLog(QStringLiteral("3%"));
    if (firstStage && steps == 80) host.addLog(QStringLiteral("7%"));
  }
}

// The node requests; false when one failed three times or STOP was pressed.
bool uncommissionNodes(PrecWizardHost& host, const OldNetwork& net, int deviceCount, int gw) {
  const QList<int> nodes = UncommissionAllNodes(deviceCount);
  // Declared outside the loops so that one successful join serves the whole run.
  bool joinPending = true;
  for (int d = 0; d < nodes.size(); ++d) {
    // Three stages for the first node and two for each other: a design of 4 devices handles nodes
    // 3, 2 and 1 with 3 + 2 + 2 = 7 requests.
    for (const int stage : UncommissionAllStages(d == 0)) {
      bool sent = false;
      for (int attempt = 0; attempt < kAttempts && !sent && host.stopEnabled(); ++attempt) {
        // Stops the counter left from an earlier request, since SendNetworkRequest starts it again
        // on success.
        host.stopTicks();
        sent = SendNetworkRequest(host, net, UncommissionAllRequest(gw, stage, nodes.at(d)),
                                  UncommissionAllReply(gw), joinPending);
      }
      // A STOP pressed during a request that succeeded ends the run here as well.
      if (!sent || !host.stopEnabled()) return false;
      if (stage == -1) {
        host.addLog(QStringLiteral("1%"));
        waitTicks(host, cfgSAVR0, true);
      } else {
        waitTicks(host, cfgSPBUL, false);
      }
      host.stopTicks();
    }
    // For three nodes this gives 36, 63 and 90, leaving the rest of the bar to the gateway.
    const int percent = UncommissionAllProgress(d + 1, static_cast<int>(nodes.size()));
    progress(host, percent);
    host.addLog(QString::number(percent) + QLatin1Char('%'));
  }
  // Also reached with an empty node list, so a design holding only the gateway goes straight on to
  // it.
  return true;
}

}  // namespace

// Runs the diagnostic, then the nodes, then the gateway. The gateway must come last because the
// node requests pass through it on the old network. The overload taking only a device count, from
// PrecRequests, supplies the node list.
bool UncommissionAllNodes(PrecWizardHost& host, const OldNetwork& net, int deviceCount, int gw) {
  host.beginUncommissionAll();
  // Restores the host on each return below except the undiagnosed one, which dismisses it and
  // cleans up before its box.
  auto end = qScopeGuard([&] {
    ProgressSet(0, host.progressView());
    if (ProgressView* view = host.progressView()) view->setCaption(QString());
    host.stopTicks();
    host.endUncommissionAll();
  });
  caption(host, "Diagnostic...");
  host.addLog(t("Diagnostic..."));
  progress(host, 1);

  const int state = host.runDiagnostic();
  int record = -1;
  bool diagnosed = false;
  bool report = true;
  // Three outcomes: a partial diagnostic continues if the user agrees, a value above
  // kDiagRunDoneBase carries the record number (base + 5 means record 5), and the rest, including
  // the base itself, leaves diagnosed false.
  if (state >= 0) {
    host.addLog(t("Diagnostic ended."));
    if (state == kDiagRunPartial) {
      if (AskYesNo(t("Some links or devices information are not available.") + kCrLf +
                              t("The un-commission of all the nodes is not guaranteed.") + kBlankLine +
                              t("Do you want to continue?")) != mrYes)
        return false;
      diagnosed = true;
      report = false;  // no record to report on
    } else if (state > kDiagRunDoneBase) {
      record = state - kDiagRunDoneBase;
      diagnosed = true;
    }
  }
  if (!diagnosed) {
    QString text;
    // Tested first, so a stopped diagnostic is reported as stopped whatever state it returned.
    if (!host.stopEnabled())
      text = t("Diagnostic stopped by user.");
    else if (state == kDiagRunOldGateway)
      text = DeviceTypeName(kTypeGateway) + QStringLiteral(": ") +
             t("Version check failed!");
    else
      text =
          t("Un-commission of all nodes cannot be performed (status of network is not "
            "available).");
    end.dismiss();
    ProgressSet(0, host.progressView());
    if (ProgressView* view = host.progressView()) view->setCaption(QString());
    host.stopTicks();
    host.endUncommissionAll();
    ShowWarning(text);
    return false;
  }
  // Asks only when the report returns 1. After a partial diagnostic the report is skipped, so the
  // user is not asked twice.
  if (report && host.diagnosticReport(record) == 1 &&
      AskYesNo(t("Some links are not reliable or some devices are not reachable or "
                            "have low battery power.") +
                          kCrLf + t("The un-commission of all the nodes is not guaranteed.") +
                          kBlankLine + t("Do you want to continue?")) != mrYes)
    return false;

  caption(host, "Un-commissioning...");
  host.addLog(kCrLf + t("Un-commission all nodes") + QLatin1Char(':'));
  host.addLog(QStringLiteral("0%"));
  bool ok = uncommissionNodes(host, net, deviceCount, gw);
  if (ok && host.stopEnabled()) {
    progress(host, 95);
    host.addLog(QStringLiteral("95%"));
    host.addLog(t("Gateway..."));
    // Gateway-only, so the wait and the backup node step are left out and the controls stay with
    // this run.
    ok = AutoUncommission(host, net, true);
  } else {
    ok = false;
  }
  QString ignored;
  // Needed on failure too: a node request may have joined the network, and a failed node run never
  // reaches the leave in uncommissionGateway.
  NetLeave(ignored);

  if (ok) {
    progress(host, 100);
    host.addLog(QStringLiteral("100%"));
    ShowWarning(QStringLiteral("Warning! Power OFF and ON gateway!"));
    ShowInfo(QStringLiteral("Operation done!"));
  } else {
    QString text = t("Un-commission of all nodes cannot be performed.");
    // The stop line is added only when STOP ended the run; other failures show the general text
    // alone.
    if (!host.stopEnabled()) text += kBlankLine + t("Process stopped by user!");
    ShowWarning(text);
  }
  return ok;
}
