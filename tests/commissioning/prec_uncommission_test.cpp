// The old-network methods of the pre-commissioning wizard through the
// simulated network: the automatic un-commissioning of the old gateway and
// its backup node, and the un-commissioning of every node through the
// gateway, with a recording stand-in for the wizard's window.
#include <gtest/gtest.h>

#include <QStringList>

#include "app/ProgressView.h"
#include "app/Settings.h"
#include "app/UiServices.h"
#include "commissioning/PrecRequests.h"
#include "commissioning/PrecUncommission.h"
#include "diagnostics/DiagnosticsGlobals.h"
#include "dongle/DongleGlobals.h"
#include "sim/SimNetworkTest.h"
#include "sim/SimSurvey.h"
#include "sim/SimUncAll.h"

using sim::SimDevice;
using sim::SimNetwork;

namespace {

// The wizard's window as the steps see it.
class RecordingHost final : public PrecWizardHost, public ProgressView {
 public:
  // ProgressView
  void setCaption(const QString& text) override {
    // Clearing a caption is not recorded, so the list holds only texts a user would have read.
    if (!text.isEmpty()) captions << text;
  }
  void setPosition(int position) override {
    positions << position;
  }
  void repaintNow() override {}
  // PrecWizardHost
  ProgressView* progressView() override { return this; }
  // Keeps each switch in order, so a test can demand exactly one lock followed by one release:
  // {false, true}.
  void enableControls(bool enabled) override { controls << enabled; }
  bool stopEnabled() const override { return stop; }
  void beginUncommissionAll() override { ++begun; }
  void endUncommissionAll() override { ++ended; }
  // The line is stored before the hook runs. A test can therefore react to a given line, such as
  // pressing Stop at "1%", at the very point where the run has reached it.
  void addLog(const QString& line) override {
    log << line;
    if (onLog) onLog(line);
  }
  // Returns a prepared outcome instead of running a diagnostic; the counter tells that it was
  // asked for.
  int runDiagnostic() override {
    ++diagnostics;
    return diagState;
  }
  // Notes which diagnostic record was asked about and returns the prepared mark. With 0 the run
  // goes on silently; the 1 used in the cases below brings up the question about unreliable links.
  int diagnosticReport(int record) override {
    reports << record;
    return reportMark;
  }
  void startTicks() override {
    ticking = true;
    tickStart = Clock::nowMs();
  }
  void stopTicks() override {
    ticking = false;
  }
  int ticks() const override {
    // Whole seconds since startTicks(), cut off rather than rounded, so 1999 ms gives 1. Stopped
    // ticks read 0. The time comes from the same clock the tests measure with, so waits and
    // elapsed times agree.
    return ticking ? int((Clock::nowMs() - tickStart) / 1000) : 0;
  }

  QStringList captions;
  QList<int> positions;
  QList<bool> controls;
  // This is the state of the Stop button, not a request to stop: true means it can still be
  // pressed, and setting it to false is how a test presses it.
  bool stop = true;
  int begun = 0;
  int ended = 0;
  QStringList log;
  std::function<void(const QString&)> onLog;
  int diagnostics = 0;
  // An outcome from kDiagRunDoneBase upward carries the number of the finished record, so base + 5
  // leads to a report on record 5.
  int diagState = kDiagRunDoneBase + 5;
  QList<int> reports;
  int reportMark = 0;
  bool ticking = false;
  qint64 tickStart = 0;
};

// A device of the old network (sync word AA BB CC) unless told otherwise.
SimDevice device(int type, int address, int channel, int s1 = 0xAA, int s2 = 0xBB, int s3 = 0xCC) {
  return sim::makeDevice(type, address, channel, s1, s2, s3);
}

class PrecUncommission : public SimNetworkTest {
 protected:
  void SetUp() override {
    SimNetworkTest::SetUp();
    // The values up to cfgUSBSC allow the dongle to join the old network; either a lower firmware
    // version or cfgUSBSC off prevents it, as NoJoinWithoutUsbscOrWithAnOldDongle shows.
    gComPort = kCom;
    gDongleFwVersion = 1006;
    cfgUSBSC = true;
    cfgSPBUL = 2;
    cfgSAVR0 = 60;
    // The old network: AA BB CC on channels 5 and 6, gateway 9, backup node 12 (a PTIR).
    for (int i = 0; i < 3; ++i) net.sync[i] = 0xAA + 0x11 * i;
    const int channels[5] = {5, 6, 7, 8, 9};
    // All five channels are filled, but only the first two are tried until cfgVDSVER is set. The
    // tests place the backup node on 6 or 7 to tell these two cases apart.
    for (int i = 0; i < 5; ++i) net.channel[i] = channels[i];
    net.gateway = 9;
    net.backup = 12;
    net.backupType = 1;
    dongle.setNetwork(0xAA, 0xBB, 0xCC, {5, 6});
    // Cleared last, so the commands a test finds in the log come from the run and not from this
    // setup.
    dongle.clearLog();
  }
  // The words of the commands sent, in order, for the join and leave rules.
  QList<QByteArray> joinsAndLeaves() const {
    QList<QByteArray> out;
    // Each command is cut at its first blank, so the sequence can be compared without the
    // arguments of the join.
    for (const QByteArray& t : dongle.commandTexts())
      if (t.startsWith("NET-JOIN") || t.startsWith("NET-LEAVE"))
        out << t.left(t.indexOf(' ') < 0 ? t.size() : t.indexOf(' '));
    return out;
  }
  // The old gateway running its network, with the answers that un-commission it.
  std::shared_ptr<sim::SimUncAllRecord> runningGateway(bool refuseReset = false) {
    // The gateway keeps address 9 and the old sync word on channel 5, the first channel of the old
    // network. A test must call this before the run, because it also installs the answers the
    // gateway gives.
    add(device(0, 9, 5));
    std::shared_ptr<sim::SimUncAllRecord> record;
    dongle.withNetwork([&](SimNetwork& n) {
      sim::SimSurvey::answerUncommissioning(n, refuseReset);
      record = sim::answerUncommissionAll(n);
    });
    return record;
  }
  QList<QList<int>> nodeRequests(const std::shared_ptr<sim::SimUncAllRecord>& record) {
    QList<QList<int>> out;
    // The record is shared with the simulated network, so it is read and changed inside
    // withNetwork() and copied out for the comparison.
    dongle.withNetwork([&](SimNetwork&) { out = record->requests; });
    return out;
  }

  OldNetwork net;
  RecordingHost host;
};

TEST_F(PrecUncommission,
       GatewayAlreadyUncommissionedWaitsThenTakesTheBackupNodeOnItsSecondChannel) {
  // Channel 0 with a foreign sync word is how a device that no longer belongs to the old network
  // looks here.
  add(device(0, 9, 0, 0x11, 0x22, 0x33));
  SimDevice backup = device(1, 12, 6);  // answers on the old network's second channel only
  add(backup);
  const qint64 started = Clock::nowMs();
  EXPECT_TRUE(AutoUncommission(host, net, false));
  // The wait is the larger part of this time. The other tests use the same 130000 ms as the limit
  // a run must stay under when it does not wait.
  EXPECT_GE(Clock::nowMs() - started, 130000);
  EXPECT_TRUE(sent("SEND 01").isEmpty());
  EXPECT_TRUE(joinsAndLeaves().isEmpty());
  // The channels are tried in the order of the old network, 05 then 06, each with the backup
  // node's address 12 as 0C.
  EXPECT_EQ(sent("NODE-UNCOMM"),
            (QList<QByteArray>{"NODE-UNCOMM AA BB CC 05 00 0C", "NODE-UNCOMM AA BB CC 06 00 0C"}));
  ASSERT_EQ(sent("NODE-WCFG-RESTART").size(), 1);
  // The restart goes out once, on the channel that answered.
  EXPECT_TRUE(sent("NODE-WCFG-RESTART").first().startsWith("NODE-WCFG-RESTART AA BB CC 06 00 0C"));
  EXPECT_EQ(at(12).channel, 0);
  EXPECT_EQ(ui.texts(), QStringList{"Gateway and backup node un-commissioned!\r\n\r\n"
                                    "Warning! Power OFF and ON gateway!"});
  EXPECT_TRUE(host.captions.contains("Waiting 120 sec..."));
  // The controls are locked once and released once, and the progress bar ends at 0.
  EXPECT_EQ(host.controls, (QList<bool>{false, true}));
  EXPECT_EQ(host.positions.last(), 0);
}

TEST_F(PrecUncommission, RunningGatewayIsUncommissionedThroughItsJoinedNetwork) {
  runningGateway();
  add(device(1, 12, 0, 0x11, 0x22, 0x33));  // the backup node answers as un-commissioned
  EXPECT_TRUE(AutoUncommission(host, net, false));
  const QList<QByteArray> frames = sent("SEND 01");
  ASSERT_EQ(frames.size(), 2);
  // The first frame ends with the leave request for gateway 9 and the second with the reset. The
  // order matters, as the gateway is reset after it has been told to leave.
  EXPECT_TRUE(frames.at(0).endsWith("09 00 0A 01 00 00 80 09 00 09 01 00 00"))
      << frames.at(0).constData();
  EXPECT_TRUE(frames.at(1).endsWith("09 00 11")) << frames.at(1).constData();
  // The gateway is addressed on channel 5, where it was found.
  EXPECT_TRUE(frames.at(0).startsWith("SEND 01 05 ")) << frames.at(0).constData();
  // Joined, left after the reset and once more at the end of the gateway step.
  EXPECT_EQ(joinsAndLeaves(), (QList<QByteArray>{"NET-JOIN", "NET-LEAVE", "NET-LEAVE"}));
  // A backup node that already answers as un-commissioned needs no command of its own.
  EXPECT_TRUE(sent("NODE-UNCOMM").isEmpty());
  EXPECT_EQ(at(9).channel, 0);
  EXPECT_EQ(ui.texts().size(), 1);
  // Only presence is asked for, so neither the order nor the repeated 5 is checked.
  const QList<int> expected{5, 5, 10, 20, 25, 40, 65};
  for (int p : expected) EXPECT_TRUE(host.positions.contains(p)) << p;
}

TEST_F(PrecUncommission, NoJoinWithoutUsbscOrWithAnOldDongle) {
  // Each pass removes exactly one of the two conditions for a join: first cfgUSBSC is off with
  // firmware 1006, then it is on with firmware 1004.
  for (const bool oldDongle : {false, true}) {
    SCOPED_TRACE(oldDongle);
    // The first pass leaves an un-commissioned gateway behind. Without emptying the network the
    // second one would meet that device again next to the new one.
    dongle.withNetwork([](SimNetwork& n) { n.devices().clear(); });
    dongle.clearLog();
    ui.clear();
    runningGateway();
    add(device(1, 12, 0, 0x11, 0x22, 0x33));
    cfgUSBSC = oldDongle;
    gDongleFwVersion = oldDongle ? 1004 : 1006;
    EXPECT_TRUE(AutoUncommission(host, net, false));
    // Without a join there is no leave either, but the two frames to the gateway are still sent.
    EXPECT_TRUE(joinsAndLeaves().isEmpty());
    EXPECT_EQ(sent("SEND 01").size(), 2);
  }
}

TEST_F(PrecUncommission, RefusedResetEndsWithTheGatewayFailure) {
  runningGateway(true);
  const qint64 started = Clock::nowMs();
  EXPECT_FALSE(AutoUncommission(host, net, false));
  // A failed gateway step ends the run before the long wait, and the backup node is not tried.
  EXPECT_LT(Clock::nowMs() - started, 130000);
  ASSERT_EQ(ui.texts().size(), 1);
  EXPECT_TRUE(ui.texts().first().startsWith("Un-commissioning of gateway failed:\r\n\r\n"))
      << qPrintable(ui.texts().first());
  // The joined network is left even though the reset failed, and the controls are released again.
  EXPECT_EQ(joinsAndLeaves().last(), "NET-LEAVE");
  EXPECT_FALSE(host.captions.contains("Waiting 120 sec..."));
  EXPECT_EQ(host.controls, (QList<bool>{false, true}));
}

TEST_F(PrecUncommission, BackupNodeRetryQuestionAndTheChannelsVdsverAdds) {
  add(device(0, 9, 0, 0x11, 0x22, 0x33));
  add(device(1, 12, 7));  // only on the old network's third channel
  // One answer for each box in turn: the failure, the retry question, the second failure, the
  // question again. The fifth box, the closing one, gets no prepared answer.
  ui.answer(mrOk);
  ui.answer(mrYes);
  ui.answer(mrOk);
  ui.answer(mrNo);
  EXPECT_FALSE(AutoUncommission(host, net, false));
  const QStringList texts = ui.texts();
  ASSERT_EQ(texts.size(), 5);
  EXPECT_TRUE(texts.at(0).startsWith("Un-commissioning of backup node failed:\r\n\r\n"));
  EXPECT_EQ(texts.at(1),
            "Do you want to retry the un-commissioning of the backup node?\r\n\r\n"
            "The K-ORB dongle should be close to the device.");
  EXPECT_TRUE(
      texts.at(4).startsWith("Operation failed.\r\n\r\nClick on skip button and proceed "
                             "with manual un-commissioning.\r\n\r\n"));
  EXPECT_EQ(sent("NODE-UNCOMM").size(), 4);  // channels 5 and 6, twice
  // Channel 7 is where the node listens, but as the third channel it is not tried without
  // cfgVDSVER.
  EXPECT_TRUE(sent("NODE-UNCOMM AA BB CC 07").isEmpty());

  // The same node is still waiting on channel 7 after the failed run, so the second run differs
  // only in this setting.
  cfgVDSVER = true;
  ui.clear();
  dongle.clearLog();
  EXPECT_TRUE(AutoUncommission(host, net, false));
  EXPECT_EQ(sent("NODE-UNCOMM").last(), "NODE-UNCOMM AA BB CC 07 00 0C");
  EXPECT_EQ(at(12).channel, 0);
}

TEST_F(PrecUncommission, GatewayOnlyModeNeitherWaitsNorAsksNorTouchesTheControls) {
  runningGateway();
  add(device(1, 12, 5));  // would need the backup-node step
  const qint64 started = Clock::nowMs();
  // The last argument selects gateway-only mode: no waiting, no boxes, no backup node and no
  // change to the controls.
  EXPECT_TRUE(AutoUncommission(host, net, true));
  EXPECT_LT(Clock::nowMs() - started, 130000);
  EXPECT_TRUE(ui.texts().isEmpty());
  EXPECT_TRUE(sent("NODE-UNCOMM").isEmpty());
  // No join in gateway-only mode (the caller joined), but the leave always.
  EXPECT_EQ(joinsAndLeaves(), (QList<QByteArray>{"NET-LEAVE", "NET-LEAVE"}));
  EXPECT_TRUE(host.controls.isEmpty());
  EXPECT_EQ(at(9).channel, 0);
}

// --- un-commission all nodes ---------------------------------------------------

TEST_F(PrecUncommission, AllNodesOfFiveDevicesInOrderWithTheirProgress) {
  const auto record = runningGateway();
  EXPECT_TRUE(UncommissionAllNodes(host, net, 5, 9));
  QList<QList<int>> expected;
  // The nodes go from the highest down to 1, so the gateway, slot 0, is left for the end. Only
  // node 4, the first one handled, has the additional stage -1, which makes 3 + 2 + 2 + 2 = 9
  // requests.
  for (int node : {4, 3, 2, 1})
    for (int stage : UncommissionAllStages(node == 4))
      expected << UncommissionAllRequest(9, stage, node);
  EXPECT_EQ(nodeRequests(record), expected);
  // 1%, 3% and 7% belong to the start of the run. The four nodes then end at 30, 50, 70 and 90,
  // and the gateway step takes the rest.
  EXPECT_EQ(host.log, (QStringList{"Diagnostic...", "Diagnostic ended.",
                                   "\r\nUn-commission all nodes:", "0%", "1%", "3%", "7%", "30%",
                                   "50%", "70%", "90%", "95%", "Gateway...", "100%"}));
  // The record number is the 5 of the host's default outcome, kDiagRunDoneBase + 5.
  EXPECT_EQ(host.reports, QList<int>{5});
  EXPECT_EQ(ui.texts(), (QStringList{"Warning! Power OFF and ON gateway!", "Operation done!"}));
  // One join for the node requests; the leaves of the gateway step and the end.
  const QList<QByteArray> jl = joinsAndLeaves();
  // All nine node requests share a single join, which comes before any leave.
  EXPECT_EQ(jl.count("NET-JOIN"), 1);
  EXPECT_EQ(jl.first(), "NET-JOIN");
  EXPECT_EQ(jl.last(), "NET-LEAVE");
  EXPECT_EQ(at(9).channel, 0);
  EXPECT_EQ(host.begun, 1);
  EXPECT_EQ(host.ended, 1);
}

TEST_F(PrecUncommission, GatewayAloneGoesStraightToTheGateway) {
  const auto record = runningGateway();
  EXPECT_TRUE(UncommissionAllNodes(host, net, 1, 9));
  EXPECT_TRUE(nodeRequests(record).isEmpty());
  // The first three lines belong to the diagnostic and the heading. With no nodes to handle, the
  // progress jumps from 0% to 95%.
  EXPECT_EQ(host.log.mid(3), (QStringList{"0%", "95%", "Gateway...", "100%"}));
  EXPECT_EQ(sent("SEND 01").size(), 2);
}

TEST_F(PrecUncommission, ThreeAttemptsPerStage) {
  const auto record = runningGateway();
  // The next two requests are refused and the third attempt is accepted. Two devices leave one
  // node with three stages, so the count is 3 attempts for the first stage and one for each of the
  // others: 5.
  dongle.withNetwork([&](SimNetwork&) { record->refuse = 2; });
  EXPECT_TRUE(UncommissionAllNodes(host, net, 2, 9));
  EXPECT_EQ(nodeRequests(record).size(), 3 + 1 + 1);
  dongle.clearLog();
  ui.clear();
  dongle.withNetwork([&](SimNetwork& n) {
    // The record keeps collecting across runs, so the requests of the first one have to go before
    // the second is counted.
    record->requests.clear();
    // Three refusals use up all the attempts of the first stage, and the run gives up without
    // sending the next stage.
    record->refuse = 3;
    // The successful first run took the gateway to channel 0, so its old channel and sync word
    // have to be put back before it can be reached again.
    n.device(9)->channel = 5;
    n.device(9)->sync[0] = 0xAA;
    n.device(9)->sync[1] = 0xBB;
    n.device(9)->sync[2] = 0xCC;
  });
  EXPECT_FALSE(UncommissionAllNodes(host, net, 2, 9));
  EXPECT_EQ(nodeRequests(record).size(), 3);
  EXPECT_EQ(ui.texts(), QStringList{"Un-commission of all nodes cannot be performed."});
  EXPECT_EQ(joinsAndLeaves().last(), "NET-LEAVE");
}

TEST_F(PrecUncommission, FailedJoinFailsTheAttemptAndTheNextJoinsAgain) {
  const auto record = runningGateway();
  // The first join gets an error. It costs one attempt but sends no node request, so there are two
  // joins and still just the three requests of the three stages.
  dongle.scriptReply("NET-JOIN", sim::SimDongle::error("BUSY"));
  EXPECT_TRUE(UncommissionAllNodes(host, net, 2, 9));
  EXPECT_EQ(sent("NET-JOIN").size(), 2);
  EXPECT_EQ(nodeRequests(record).size(), 3);
}

TEST_F(PrecUncommission, StopDuringTheNodeRequests) {
  const auto record = runningGateway();
  // Takes the Stop button away as soon as "1%" is logged. One node request goes out in the whole
  // run, the network is still left and endUncommissionAll() is still called.
  host.onLog = [this](const QString& line) {
    if (line == "1%") host.stop = false;
  };
  EXPECT_FALSE(UncommissionAllNodes(host, net, 5, 9));
  EXPECT_EQ(nodeRequests(record).size(), 1);
  EXPECT_EQ(ui.texts(), QStringList{"Un-commission of all nodes cannot be performed.\r\n\r\n"
                                    "Process stopped by user!"});
  EXPECT_EQ(joinsAndLeaves().last(), "NET-LEAVE");
  EXPECT_EQ(host.ended, 1);
}

struct DiagCase {
  const char* name;
  int state;
  bool stopPressed;
  int answer;  // to the question, when one comes
  int mark;    // of the report
  QStringList texts;
  QList<int> reports;
  // Tells whether the outcome let the run reach the node requests.
  bool requestsSent;
};

// Combines the fixture of the old network with one diagnostic outcome per case, so each case
// starts from a fresh simulated gateway.
class PrecDiagOutcome : public PrecUncommission, public ::testing::WithParamInterface<DiagCase> {};

TEST_P(PrecDiagOutcome, DecidesTheRun) {
  const DiagCase& c = GetParam();
  const auto record = runningGateway();
  host.diagState = c.state;
  // A pressed Stop button is one that is no longer enabled, hence the negation.
  host.stop = !c.stopPressed;
  host.reportMark = c.mark;
  // One answer is prepared even for cases that ask nothing. In CompletedReliable the prepared
  // answer is No and the run still goes on, which shows that no question came up.
  ui.answer(c.answer);
  // The result is left aside; the boxes, the reports and the requests tell how the outcome was
  // treated.
  UncommissionAllNodes(host, net, 3, 9);
  QStringList texts = ui.texts();
  // The closing boxes of a run that went on are not this case's point.
  while (texts.size() > c.texts.size()) texts.removeLast();
  EXPECT_EQ(texts, c.texts);
  EXPECT_EQ(host.reports, c.reports);
  EXPECT_EQ(!nodeRequests(record).isEmpty(), c.requestsSent);
  EXPECT_EQ(host.ended, 1);
  // The decision falls before the network is joined, so a run that is turned down sends neither a
  // join nor a leave.
  if (!c.requestsSent) {
    EXPECT_TRUE(joinsAndLeaves().isEmpty());
  }
}

// Asked after a partial diagnostic. A Yes skips the report, so the second question below does not
// follow even with a mark of 1.
const QString kMissing =
    "Some links or devices information are not available.\r\n"
    "The un-commission of all the nodes is not guaranteed.\r\n\r\n"
    "Do you want to continue?";
// Asked after a completed diagnostic whose report returns a mark other than 0.
const QString kUnreliable =
    "Some links are not reliable or some devices are not reachable or "
    "have low battery power.\r\n"
    "The un-commission of all the nodes is not guaranteed.\r\n\r\n"
    "Do you want to continue?";

INSTANTIATE_TEST_SUITE_P(
    States, PrecDiagOutcome,
    ::testing::Values(
        DiagCase{
            "Stopped", kDiagRunStopped, true, mrNo, 0, {"Diagnostic stopped by user."}, {}, false},
        DiagCase{"OldGateway",
                 kDiagRunOldGateway,
                 false,
                 mrNo,
                 0,
                 {"Gateway: Version check failed!"},
                 {},
                 false},
        DiagCase{"NoResult",
                 kDiagRunEnded,
                 false,
                 mrNo,
                 0,
                 {"Un-commission of all nodes cannot be performed (status of network is not "
                  "available)."},
                 {},
                 false},
        DiagCase{"MissingNo", kDiagRunPartial, false, mrNo, 0, {kMissing}, {}, false},
        DiagCase{
            "MissingYesSkipsTheReport", kDiagRunPartial, false, mrYes, 1, {kMissing}, {}, true},
        DiagCase{"CompletedReliable", kDiagRunDoneBase + 7, false, mrNo, 0, {}, {7}, true},
        DiagCase{"CompletedUnreliableNo",
                 kDiagRunDoneBase + 7,
                 false,
                 mrNo,
                 1,
                 {kUnreliable},
                 {7},
                 false},
        DiagCase{"CompletedUnreliableYes",
                 kDiagRunDoneBase + 7,
                 false,
                 mrYes,
                 1,
                 {kUnreliable},
                 {7},
                 true}),
    [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
