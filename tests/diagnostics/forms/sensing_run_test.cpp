// The sniffer dialog end to end through the simulated dongle: what it sends
// to start and stop listening on one channel and in a hopping network, the
// join's failures, Stop while a start runs, the automatic restart after a
// silence, and the closing rule.
#include <QLabel>
#include <QProgressBar>

#include "diagnostics/forms/SensingTestSupport.h"
#include "platform/ProgramTimer.h"

namespace {

// Runs the dialog's start, listening, restart and stop against the simulated dongle, and compares
// the commands sent, the lines shown and the state of the buttons. A start runs inside
// btnStart->click(), which returns when it has succeeded or failed; to look at or stop a start
// halfway, a test sets a ProgramTimer beforehand whose handler runs during that click. One channel
// needs the sensing command alone, while several channels go through wake-ups, a leave and a join
// first. Tests note the number of commands sent so far and use commandsFrom to see just what a
// later step adds.
const QString kStarted = QStringLiteral("S#05#112233||");

TEST_F(SensingTest, OneChannelStartsWithTheSensingCommandAloneAndStopsWithTwoWakeUps) {
  listen({hearing(5, 5)});
  TdlgSensing& d = open({5});
  EXPECT_EQ(d.windowTitle(), "Packets sensing");
  EXPECT_EQ(d.memSniffHeader->toPlainText(), "ms     |step|ch|data        ");
  EXPECT_TRUE(d.btnStart->isEnabled());
  EXPECT_FALSE(d.btnStop->isEnabled());

  d.btnStart->click();
  EXPECT_EQ(commandsFrom(0), QList<QByteArray>{"NET-SENSING 05 11 22 33"});
  EXPECT_FALSE(d.btnStart->isEnabled());
  EXPECT_FALSE(d.btnSave->isEnabled());
  EXPECT_FALSE(d.cboAutosave->isEnabled());
  EXPECT_TRUE(d.btnStop->isEnabled());
  // A maximum of 0 is the busy display while a start runs; 100 is the resting state.
  EXPECT_EQ(d.pbOperation->maximum(), 100);  // the start has ended
  // The start marker and five frames.
  ASSERT_TRUE(waitLines(6)) << qPrintable(raw().join(u'\n'));

  QStringList expectedRaw{kStarted};
  for (int i = 0; i < 5; ++i) expectedRaw << frameRaw(i, 5);
  EXPECT_EQ(raw(), expectedRaw);
  const QStringList lines = decoded();
  ASSERT_EQ(lines.size(), 6);
  for (const QString& line : lines) EXPECT_TRUE(startsWithTime(line)) << qPrintable(line);
  // The 19 characters cut off are the date and time; a marker leaves the remaining columns blank.
  EXPECT_EQ(lines.at(0).mid(19), blankColumns());
  for (int i = 0; i < 5; ++i) EXPECT_EQ(lines.at(i + 1).mid(19), frameColumns(i));

  const int sent = int(dongle.commandTexts().size());
  d.btnStop->click();
  EXPECT_EQ(commandsFrom(sent), (QList<QByteArray>{".", "."}));
  EXPECT_EQ(raw().last(), "STOP       ||");
  EXPECT_EQ(decoded().last().mid(19), blankColumns());
  EXPECT_TRUE(d.btnStart->isEnabled());
  EXPECT_FALSE(d.btnStop->isEnabled());
  EXPECT_FALSE(gCapturing);
  EXPECT_FALSE(link.IsReceivePumpOn());
  EXPECT_TRUE(ui.messages().isEmpty());
  EXPECT_TRUE(userFiles().isEmpty());  // no log without Autosave
}

TEST_F(SensingTest, AHoppingNetworkIsLeftJoinedAndLeftAgain) {
  dongle.setNetwork(0x11, 0x22, 0x33, {3, 5, 7});
  listen({hearing(2, 3)});
  TdlgSensing& d = open({3, 5, 7});
  // The join's time-out while it runs.
  int joinTimeout = 0;
  ProgramTimer watch;
  QObject::connect(&watch, &ProgramTimer::timeout, [&] {
    // Four commands sent means that the join is the one waiting. The time-out is back at 0 when
    // the click returns, so it has to be caught while the start runs.
    if (dongle.commandTexts().size() == 4 && gCmdTimeout > 0) joinTimeout = gCmdTimeout;
  });
  watch.start(1);
  d.btnStart->click();
  watch.stop();
  // The channel list is filled up with FF to six places, and the last two bytes are 62 and 2 in
  // hex. The same two numbers give the time-out: (62 x 2 + 1) s, or 125000 ms. Sensing then uses
  // 03, the first channel of the list.
  EXPECT_EQ(commandsFrom(0), (QList<QByteArray>{".", ".", "NET-LEAVE",
                                                "NET-JOIN 02 11 22 33 03 05 07 FF FF FF 3E 02",
                                                "NET-SENSING 03 11 22 33"}));
  EXPECT_EQ(joinTimeout, (62 * 2 + 1) * 1000);
  EXPECT_EQ(gCmdTimeout, 0);
  ASSERT_TRUE(waitLines(3));
  EXPECT_EQ(raw().first(), "S#03#112233||");

  const int sent = int(dongle.commandTexts().size());
  d.btnStop->click();
  // One more wake-up than on a single channel, then the leave that undoes the join.
  EXPECT_EQ(commandsFrom(sent), (QList<QByteArray>{".", ".", ".", "NET-LEAVE"}));
  EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(SensingTest, TheVdsJoinTakesItsOwnModeAndValues) {
  cfgVDSVER = true;
  dongle.setNetwork(0x11, 0x22, 0x33, {7});
  TdlgSensing& d = open({3, 5, 7, 9}, 0x11, 0x22, 0x33);
  d.btnStart->click();
  // The first three commands, two wake-ups and a leave, are skipped. Here the join has mode 01
  // instead of 02 and ends in 7A 05. The simulated network has channel 7 alone, yet sensing still
  // starts on 03, the first in the list.
  EXPECT_EQ(commandsFrom(0).mid(3), (QList<QByteArray>{"NET-JOIN 01 11 22 33 03 05 07 09 FF FF 7A 05",
                                                       "NET-SENSING 03 11 22 33"}));
  d.btnStop->click();
}

TEST_F(SensingTest, AJoinWithoutAnswerTimesOutAndARefusedOneFails) {
  // Small values keep the wait short, at 5 s. No network is set up, so the join gets no answer;
  // both values return as the closing 02 02 of the command.
  cfgTNJC = 2;
  cfgTTNJC = 2;  // (2 x 2 + 1) s
  TdlgSensing& d = open({3, 5});
  d.btnStart->click();
  EXPECT_EQ(ui.texts(), QStringList{"Operation failed: Timeout COM"});
  EXPECT_EQ(commandsFrom(0).last(), "NET-JOIN 02 11 22 33 03 05 FF FF FF FF 02 02");
  EXPECT_TRUE(d.btnStart->isEnabled());
  EXPECT_FALSE(d.btnStop->isEnabled());
  EXPECT_EQ(gCmdTimeout, 0);
  EXPECT_EQ(tagOf(d.btnStop), 0);
  // The start marker belongs to a sensing that began, so a failed join leaves the lists empty.
  EXPECT_TRUE(raw().isEmpty());

  ui.clear();
  // A refusal from the dongle is shown with its own text, and sensing must not be tried after it.
  dongle.scriptReply("NET-JOIN", sim::SimDongle::error("NO NETWORK"));
  d.btnStart->click();
  EXPECT_EQ(ui.texts(), QStringList{"Operation failed: NO NETWORK"});
  EXPECT_FALSE(dongle.commandTexts().contains("NET-SENSING 03 11 22 33"));
  EXPECT_TRUE(d.FormCloseQuery());
}

TEST_F(SensingTest, StopWhileTheJoinRunsEndsTheStartWithoutLeaving) {
  TdlgSensing& d = open({3, 5});  // no network: the join waits
  ProgramTimer press;
  QObject::connect(&press, &ProgramTimer::timeout, [&] {
    // The fourth command is the join; stopping earlier would test the wake-ups instead.
    if (dongle.commandTexts().size() < 4) return;
    // Stopped before anything else, so that this handler does not run a second time while the Stop
    // click below is being handled.
    press.stop();
    EXPECT_FALSE(d.FormCloseQuery());
    EXPECT_EQ(d.lblProgress->text(), "Join network...");
    EXPECT_EQ(d.pbOperation->maximum(), 0);  // running
    d.btnStop->click();
  });
  press.start(1);
  const qint64 started = Clock::nowMs();
  d.btnStart->click();
  // Far sooner than the join's own time-out of 125 s.
  EXPECT_LT(Clock::nowMs() - started, 20000);
  EXPECT_EQ(ui.texts(), QStringList{"Operation failed: Process stopped by user!"});
  // Skips the two wake-ups, the leave and the join of the start itself. A network that was never
  // joined must not be left, and no sensing may follow.
  const QList<QByteArray> after = commandsFrom(4);
  EXPECT_FALSE(after.contains("NET-LEAVE")) << after.join(' ').constData();
  EXPECT_FALSE(after.contains("NET-SENSING 03 11 22 33"));
  EXPECT_TRUE(d.btnStart->isEnabled());
  EXPECT_FALSE(d.btnStop->isEnabled());
  EXPECT_TRUE(d.FormCloseQuery());

  // The next start goes through again.
  dongle.setNetwork(0x11, 0x22, 0x33, {5});
  ui.clear();
  d.btnStart->click();
  EXPECT_TRUE(ui.messages().isEmpty());
  EXPECT_EQ(dongle.commandTexts().last(), "NET-SENSING 03 11 22 33");
  d.btnStop->click();
}

TEST_F(SensingTest, ClosingIsRefusedWhileSensing) {
  listen({hearing(1, 5)});
  TdlgSensing& d = open({5});
  d.show();
  d.btnStart->click();
  EXPECT_FALSE(d.FormCloseQuery());
  EXPECT_FALSE(d.close());
  // reject() is the way Escape closes a dialog; it must obey the same rule as close().
  d.reject();
  EXPECT_TRUE(d.isVisible());
  d.btnStop->click();
  EXPECT_TRUE(d.close());
}

TEST_F(SensingTest, SilenceRestartsTheListeningWithoutABoxInTheSameLog) {
  cfgTIMPKS = 3000;
  // One entry for each start: two frames and then silence, and three frames after the restart.
  listen({hearing(2, 5), hearing(3, 5)});
  TdlgSensing& d = open({5});
  d.cboAutosave->setChecked(true);
  d.btnStart->click();
  // Nine lines: marker and two frames, STOP and STP-RESTART, then marker and three frames. Frame
  // numbers begin at 0 again with the second listening.
  ASSERT_TRUE(waitLines(9, 30000)) << qPrintable(raw().join(u'\n'));
  EXPECT_EQ(raw().mid(0, 7), (QStringList{kStarted, frameRaw(0, 5), frameRaw(1, 5),
                                          "STOP       ||", "STP-RESTART||", kStarted,
                                          frameRaw(0, 5)}));
  EXPECT_EQ(decoded().at(4).mid(19), blankColumns());
  // The restart stops with the usual two wake-ups and then sends the same sensing command again.
  // Just the first four are compared, since a further silence may add more.
  EXPECT_EQ(commandsFrom(0).mid(0, 4), (QList<QByteArray>{"NET-SENSING 05 11 22 33", ".", ".",
                                                        "NET-SENSING 05 11 22 33"}));
  EXPECT_TRUE(ui.messages().isEmpty());
  EXPECT_TRUE(d.btnStop->isEnabled());
  EXPECT_FALSE(d.btnStart->isEnabled());
  d.btnStop->click();
  // One log file holds the listening before and after the restart.
  EXPECT_EQ(userFiles(), QStringList{"sense0.log"});
  const QStringList log = fileLines(userFile("sense0.log"));
  ASSERT_EQ(log.size(), 1 + raw().size());
  for (int i = 0; i < raw().size(); ++i) EXPECT_EQ(log.at(i + 1), raw().at(i) + u'|' + decoded().at(i));
}

TEST_F(SensingTest, TheVdsSilenceLimitIsSixTimesLonger) {
  cfgVDSVER = true;
  cfgTIMPKS = 1000;
  listen({hearing(1, 5)});
  TdlgSensing& d = open({5});
  d.btnStart->click();
  ASSERT_TRUE(waitLines(2));
  // Six times 1000 is 6000 ms. At 4000 the plain limit would be long past, but nothing may have
  // happened yet; the restart has to come in the 8000 that follow.
  pump(4000);
  EXPECT_FALSE(raw().contains("STP-RESTART||"));
  EXPECT_TRUE(pumpUntil([this] { return raw().contains("STP-RESTART||"); }, 8000));
  d.btnStop->click();
}

TEST_F(SensingTest, FailedRestartsWaitBetweenAttemptsAndStopEndsThem) {
  cfgTIMPKS = 1000;
  sim::SimSniffer::Listening busy;
  busy.error = "BUSY";
  // The first start works; the starts after it are answered with BUSY.
  listen({hearing(1, 5), busy});
  TdlgSensing& d = open({5});
  ProgramTimer press;
  qint64 firstRefusal = 0;
  qint64 thirdRefusal = 0;
  QObject::connect(&press, &ProgramTimer::timeout, [&] {
    // The second start is the first refusal, and the check for 0 keeps its first sighting. The
    // fourth start is then the third refusal.
    if (sniffer.starts() == 2 && firstRefusal == 0) firstRefusal = Clock::nowMs();
    if (sniffer.starts() < 4) return;
    thirdRefusal = Clock::nowMs();
    press.stop();
    // Between attempts the dialog stays busy and cannot be closed.
    EXPECT_FALSE(d.btnStart->isEnabled());
    EXPECT_FALSE(d.FormCloseQuery());
    d.btnStop->click();
  });
  press.start(1);
  d.btnStart->click();
  // The restart is set off by silence, not by a click, so program time has to be driven until the
  // closing message appears.
  ASSERT_TRUE(pumpUntil([&] { return !ui.messages().isEmpty(); }, 30000));
  // Two pauses of a second lie between the first and the third refusal.
  ASSERT_GT(firstRefusal, 0);
  // A little under the full 2000 ms, as the timer sees each start slightly late.
  EXPECT_GE(thirdRefusal - firstRefusal, 1800);
  // A single message: the refusals themselves bring up no box.
  EXPECT_EQ(ui.texts(), QStringList{"Operation failed: Process stopped by user!"});
  // One further attempt may slip in beside the Stop, so up to five are allowed. After that the
  // number must stay the same for three seconds.
  const int starts = sniffer.starts();
  EXPECT_LE(starts, 5);
  pump(3000);
  EXPECT_EQ(sniffer.starts(), starts);
  EXPECT_TRUE(d.btnStart->isEnabled());
  EXPECT_FALSE(d.btnStop->isEnabled());
  EXPECT_TRUE(d.FormCloseQuery());
  EXPECT_TRUE(raw().contains("STP-RESTART||"));
}

}  // namespace
