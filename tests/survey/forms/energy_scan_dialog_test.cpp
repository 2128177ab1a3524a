// The energy-scan dialog end to end through the simulated dongle: the wire
// order of the channel starts, the result handed back, silent channels with
// their restarts and the time-out, a failed switch, Stop, and what OK and
// Start refuse.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

#include "app/Settings.h"
#include "dongle/DongleGlobals.h"
#include "platform/ProgramTimer.h"
#include "sim/SimEnergyScan.h"
#include "sim/SimLink.h"
#include "survey/forms/dlgEnergyScanU.h"

using sim::SimEnergyScan;

namespace {

// Each test scripts channels of the simulated dongle, enables some of them in the global settings
// and operates the dialog through its buttons. Start sends the commands and the scan then runs on
// program time while pumpUntil processes events. The outcome is checked in three places: the
// commands on the wire, the messages shown, and the channel data in the dialog's run or from
// GetResult. That last step needs an accepted OK, which sets ResultState to 1.
class ScanDialog : public SimLinkTest {
 protected:
  void SetUp() override {
    SimLinkTest::SetUp();
    scan.install(dongle);
    gComPort = kCom;
    // Cleared after the set-up, so that the tests can compare the complete list of commands.
    dongle.clearLog();
  }

  // Clears all the channel switches first, so the defaults of the settings do not add channels to
  // the scan.
  void enableOnly(std::initializer_list<int> channels) {
    std::fill(std::begin(cfgRFCH), std::end(cfgRFCH), false);
    for (int c : channels) cfgRFCH[c] = true;
  }
  void levels(int channel, QList<int> values) {
    SimEnergyScan::Channel script;
    script.levels = std::move(values);
    scan.setChannel(channel, script);
  }
  // Start, then let the scan run until the dialog is idle again (at most
  // `ms` of program time).
  bool runScan(TdlgEnergyScan& dialog, int ms = 160000) {
    dialog.btnScanStart->click();
    return pumpUntil([&] { return !dialog.scanning(); }, ms);
  }
  // Leaves out the "." commands that stop the sensing before each start and after the end.
  QList<QByteArray> scanCommands() const {
    QList<QByteArray> starts;
    for (const QByteArray& text : dongle.commandTexts())
      if (text.startsWith("ENERGY-SCAN")) starts.append(text);
    return starts;
  }
  static QStringList shown(const ScriptedUi& ui) { return ui.texts(); }

  SimEnergyScan scan;
};

// Each channel start is preceded by two "." commands, and two more follow the last channel.
// Channel 17 appears as hexadecimal 11.
TEST_F(ScanDialog, ScansTheEnabledChannelsInOrderAndHandsBackTheResult) {
  enableOnly({3, 9, 10, 17});
  levels(3, {170, 165, 175});
  levels(9, {150});
  levels(10, {185});
  levels(17, {200});
  TdlgEnergyScan dialog;
  dialog.SetLocation(QString());
  // A dwell of one second keeps the scan short in program time.
  dialog.cboScanSamples->setCurrentText(QStringLiteral("1"));
  // With QV_SHOT_DIR set (scripts/screenshots.sh), the graph of the scan is
  // saved for a person to look at.
  const QByteArray shots = qgetenv("QV_SHOT_DIR");
  if (!shots.isEmpty()) dialog.show();
  ASSERT_TRUE(runScan(dialog));
  if (!shots.isEmpty()) {
    QDir().mkpath(QString::fromLocal8Bit(shots));
    dialog.grab().save(QString::fromLocal8Bit(shots) + "/energy_scan_dialog.png");
  }
  EXPECT_EQ(shown(ui), QStringList{"Scan executed!"});
  EXPECT_EQ(dongle.commandTexts(),
            (QList<QByteArray>{".", ".", "ENERGY-SCAN 03", ".", ".", "ENERGY-SCAN 09", ".", ".",
                               "ENERGY-SCAN 0A", ".", ".", "ENERGY-SCAN 11", ".", "."}));
  EXPECT_FALSE(gCapturing);
  EXPECT_FALSE(link.IsReceivePumpOn());

  // The location is handed back without its outer blanks.
  dialog.edtLocation->setText(QStringLiteral("  Stair B  "));
  dialog.btnOk->click();
  ASSERT_EQ(dialog.ResultState, 1);
  // One slot for each channel from 0 to 17; disabled ones are filled too, with -1 and 63.
  int rssi[18];
  int quality[18];
  QString location;
  dialog.GetResult(rssi, quality, location);
  EXPECT_EQ(location, "Stair B");
  EXPECT_EQ(rssi[3], 165);
  // The upper bits hold the class; the lower six hold a quarter of the average.
  EXPECT_EQ(quality[3] >> 6, 2);  // MARGINAL
  // How often each of the three levels arrives within the dwell is not fixed, so the average is
  // only bounded: 165 / 4 = 41 to 175 / 4 = 43.
  EXPECT_GE(quality[3] & 63, 165 / 4);
  EXPECT_LE(quality[3] & 63, 175 / 4);
  EXPECT_EQ(rssi[9], 150);
  // 64 + 37 = 101; with a single level the average is exact.
  EXPECT_EQ(quality[9], 1 * 64 + 150 / 4);
  EXPECT_EQ(rssi[10], 185);
  EXPECT_EQ(quality[10], 3 * 64 + 185 / 4);
  EXPECT_EQ(rssi[17], 200);
  EXPECT_EQ(quality[17], 3 * 64 + 50);
  for (int c : {0, 1, 2, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16}) {
    EXPECT_EQ(rssi[c], -1) << c;
    EXPECT_EQ(quality[c], 63) << c;
  }
}

// Only 0xB4, which is 180, counts. The one-digit 0x9 is refused, otherwise the lowest level would
// be 9.
TEST_F(ScanDialog, LinesThatAreNoSamplesAreSkipped) {
  enableOnly({6});
  SimEnergyScan::Channel noisy;
  noisy.lines = {"garbage", "RSSI = 0xZZ", "RSSI = 0x9", "RSSI = 0xB4", "[OK]"};
  scan.setChannel(6, noisy);
  TdlgEnergyScan dialog;
  dialog.SetLocation(QStringLiteral("Loft"));
  dialog.cboScanSamples->setCurrentText(QStringLiteral("1"));
  ASSERT_TRUE(runScan(dialog));
  EXPECT_EQ(dialog.run().channel(6).lowest, 180);
  EXPECT_EQ(dialog.run().channel(6).bandHigh, 180);
  EXPECT_EQ(dialog.run().channel(6).cls, 2);
}

TEST_F(ScanDialog, SilentChannelIsRestartedAndThenGoesOn) {
  enableOnly({2});
  SimEnergyScan::Channel late;
  late.levels = {170};
  // The first two starts bring no samples and the third one does, which makes three equal commands
  // on the wire. The sample then sets the retry count back to 0.
  late.silentStarts = 2;
  scan.setChannel(2, late);
  TdlgEnergyScan dialog;
  dialog.SetLocation(QStringLiteral("Cellar"));
  dialog.cboScanSamples->setCurrentText(QStringLiteral("1"));
  ASSERT_TRUE(runScan(dialog));
  EXPECT_EQ(scanCommands(), QList<QByteArray>(3, "ENERGY-SCAN 02"));
  EXPECT_EQ(shown(ui), QStringList{"Scan executed!"});
  EXPECT_EQ(dialog.run().channel(2).cls, 2);
  EXPECT_EQ(dialog.run().retries(), 0);
}

// The time-out ends the whole scan and not just the channel: channel 5 is enabled but never
// started. Sensing is still stopped on the dongle, and the dialog can be used again.
TEST_F(ScanDialog, SixthSilentPeriodEndsTheScanWithATimeout) {
  enableOnly({2, 5});
  SimEnergyScan::Channel quiet;
  quiet.silent = true;
  scan.setChannel(2, quiet);
  TdlgEnergyScan dialog;
  dialog.SetLocation(QStringLiteral("Cellar"));
  ASSERT_TRUE(runScan(dialog));
  EXPECT_EQ(scanCommands(), QList<QByteArray>(6, "ENERGY-SCAN 02"));  // start and five retries
  EXPECT_EQ(shown(ui), QStringList{"Operation failed with a timeout!"});
  const QList<QByteArray> sent = dongle.commandTexts();
  EXPECT_EQ(sent.mid(sent.size() - 2), (QList<QByteArray>{".", "."}));  // sensing stopped
  EXPECT_EQ(dialog.run().channel(2).lowest, -1);
  EXPECT_TRUE(dialog.btnScanStart->isVisible() || !dialog.isVisible());
  EXPECT_TRUE(dialog.btnOk->isEnabled());
}

// Channel 1 is finished before the switch to 2 fails, and channel 3 is not tried. The finished
// channel is kept, which is enough for OK to accept the result.
TEST_F(ScanDialog, FailedSwitchStopsTheScan) {
  enableOnly({1, 2, 3});
  levels(1, {150});
  SimEnergyScan::Channel busy;
  busy.error = "BUSY";
  scan.setChannel(2, busy);
  TdlgEnergyScan dialog;
  dialog.SetLocation(QStringLiteral("Hall"));
  dialog.cboScanSamples->setCurrentText(QStringLiteral("1"));
  ASSERT_TRUE(runScan(dialog));
  EXPECT_EQ(scanCommands(), (QList<QByteArray>{"ENERGY-SCAN 01", "ENERGY-SCAN 02"}));
  EXPECT_EQ(shown(ui), QStringList{"Operation failed: BUSY"});
  const QList<QByteArray> sent = dongle.commandTexts();
  EXPECT_EQ(sent.mid(sent.size() - 2), (QList<QByteArray>{".", "."}));
  EXPECT_EQ(dialog.run().channel(1).cls, 1);
  EXPECT_FALSE(dialog.scanning());
  dialog.btnOk->click();
  EXPECT_EQ(dialog.ResultState, 1);
}

TEST_F(ScanDialog, StopKeepsTheClassifiedChannelsAndTheInterruptedOne) {
  enableOnly({0, 1, 2, 3, 4, 5});
  // Levels 150, 155 and so on up to 175, so each channel can be recognised by its result.
  for (int c = 0; c <= 5; ++c) levels(c, {150 + 5 * c});
  TdlgEnergyScan dialog;
  dialog.SetLocation(QStringLiteral("Office"));
  dialog.cboScanSamples->setCurrentText(QStringLiteral("1"));
  dialog.btnScanStart->click();
  // Waits for a first sample on channel 5 and stops before its dwell is over: it then has an
  // average but no class.
  ASSERT_TRUE(pumpUntil(
      [&] { return dialog.run().current() == 5 && dialog.run().channel(5).count > 0; },
      60000));
  ASSERT_TRUE(dialog.scanning());
  EXPECT_TRUE(dialog.btnScanStop->isEnabled());
  dialog.btnScanStop->click();
  // Stop takes effect within the click, without further events, and shows no message.
  EXPECT_FALSE(dialog.scanning());
  EXPECT_TRUE(ui.texts().isEmpty());
  for (int c = 0; c <= 4; ++c) EXPECT_NE(dialog.run().channel(c).cls, -1) << c;
  EXPECT_EQ(dialog.run().channel(5).cls, -1);
  dialog.btnOk->click();
  ASSERT_EQ(dialog.ResultState, 1);
  int rssi[18];
  int quality[18];
  QString location;
  dialog.GetResult(rssi, quality, location);
  EXPECT_EQ(rssi[5], 175);
  // 175 / 4 = 43.
  EXPECT_EQ(quality[5], 175 / 4);  // class 0 with its average
  EXPECT_EQ(quality[4] >> 6, 2);
}

// The location is checked first, so the blank name gives just that message. With a name, OK still
// refuses: the channel has samples but was stopped before it was classified. ResultState stays at
// 2 after each refusal and after Cancel.
TEST_F(ScanDialog, OkNeedsALocationAndAClassifiedChannel) {
  enableOnly({0});
  levels(0, {160});
  TdlgEnergyScan dialog;
  dialog.SetLocation(QString());
  dialog.btnScanStart->click();
  ASSERT_TRUE(pumpUntil([&] { return dialog.run().channel(0).count > 0; }));
  dialog.btnScanStop->click();
  dialog.edtLocation->setText(QStringLiteral("   "));
  dialog.btnOk->click();
  dialog.edtLocation->setText(QStringLiteral("Roof"));
  dialog.btnOk->click();
  EXPECT_EQ(shown(ui),
            (QStringList{"Invalid location name!", "No RSSI or quality data available!"}));
  EXPECT_EQ(dialog.ResultState, 2);
  dialog.btnCancel->click();
  EXPECT_EQ(dialog.ResultState, 2);
}

// The channels are checked before anything is sent, and so is the dwell. Each of the four bad
// texts gives its own message.
TEST_F(ScanDialog, StartRefusesWithoutChannelsOrAValidDwell) {
  enableOnly({});
  TdlgEnergyScan dialog;
  dialog.SetLocation(QStringLiteral("Hall"));
  dialog.btnScanStart->click();
  enableOnly({4});
  for (const char* bad : {"0", "1.5", "abc", ""}) {
    dialog.cboScanSamples->setCurrentText(QLatin1String(bad));
    dialog.btnScanStart->click();
  }
  EXPECT_EQ(shown(ui), (QStringList{"All channels are disabled.", "Invalid value!", "Invalid value!",
                                    "Invalid value!", "Invalid value!"}));
  // Gives a command sent with a delay the time to appear before the log is checked for being
  // empty.
  Clock::waitMs(200);
  EXPECT_TRUE(dongle.commandTexts().isEmpty());
  EXPECT_FALSE(dialog.scanning());
}

TEST_F(ScanDialog, ClosingIsRefusedWhileAChannelIsCaptured) {
  enableOnly({7});
  levels(7, {170});
  TdlgEnergyScan dialog;
  dialog.SetLocation(QStringLiteral("Hall"));
  // The dialog has to be on show here, because Qt reports a widget in a hidden window as not
  // visible.
  dialog.show();
  dialog.btnScanStart->click();
  ASSERT_TRUE(dialog.scanning());
  EXPECT_FALSE(dialog.btnOk->isEnabled());
  EXPECT_FALSE(dialog.btnCancel->isEnabled());
  EXPECT_FALSE(dialog.btnScanStart->isVisible());
  EXPECT_TRUE(dialog.btnScanStop->isVisible());
  // Closing the window and rejecting the dialog are separate ways out, and both must be refused
  // during a capture.
  dialog.close();
  dialog.reject();
  EXPECT_TRUE(dialog.isVisible());
  dialog.btnScanStop->click();
  // After Stop the same call closes the dialog.
  dialog.close();
  EXPECT_FALSE(dialog.isVisible());
}

// The first command is sent within the click, so its failure is known when the click returns. The
// capture flag and the receive pump must both be off then, or a later command would find them
// still set.
TEST_F(ScanDialog, FirstStartFailureLeavesTheDialogIdle) {
  enableOnly({4});
  SimEnergyScan::Channel busy;
  busy.error = "NO RADIO";
  scan.setChannel(4, busy);
  TdlgEnergyScan dialog;
  dialog.SetLocation(QStringLiteral("Hall"));
  dialog.btnScanStart->click();
  EXPECT_EQ(shown(ui), QStringList{"Operation failed: NO RADIO"});
  EXPECT_FALSE(dialog.scanning());
  EXPECT_TRUE(dialog.btnScanStart->isEnabled());
  EXPECT_FALSE(gCapturing);
  EXPECT_FALSE(link.IsReceivePumpOn());
}

}  // namespace

namespace {

// A dongle that never answers: while Start waits for it, the dialog's
// progress line says so and how long, second by second, and the bar moves
// through the command's share as the time-out runs out.
TEST_F(ScanDialog, ASilentDongleIsSeenToBeWaitedForAndForHowLong) {
  enableOnly({0});
  dongle.setSilent(true);
  TdlgEnergyScan dialog;
  dialog.SetLocation(QString());
  // With QV_SHOT_DIR set (under a real X display), a picture of the wait.
  const QByteArray shots = qgetenv("QV_SHOT_DIR");
  if (!shots.isEmpty()) dialog.show();
  // Captions and bar positions are appended together, so an index in one list belongs to the same
  // moment in the other.
  QStringList captions;
  QList<int> positions;
  ProgramTimer watch;
  QObject::connect(&watch, &ProgramTimer::timeout, [&] {
    // Recorded on a change of the text only, so each second of the wait leaves one entry.
    if (captions.isEmpty() || captions.last() != dialog.lblProgress->text()) {
      captions << dialog.lblProgress->text();
      positions << dialog.pbOperation->value();
      if (!shots.isEmpty() && captions.last().endsWith(QStringLiteral(" 20 / 35 s")))
        dialog.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/energy_scan_waiting.png"));
    }
  });
  // Started before the click, because the click returns only after the time-out; the timer fires
  // from the events processed during that wait.
  watch.start(1);
  dialog.btnScanStart->click();
  watch.stop();
  EXPECT_EQ(shown(ui), QStringList{"Operation failed: Timeout COM"});
  const QString waiting = QStringLiteral("Starting... - Waiting for the dongle: %1 / 35 s");
  EXPECT_TRUE(captions.contains(waiting.arg(1))) << captions.join('|').toStdString();
  EXPECT_TRUE(captions.contains(waiting.arg(20)));
  EXPECT_TRUE(captions.contains(waiting.arg(34)));
  // The first of the four commands ("." "." "*100" "ENERGY-SCAN 00") holds the
  // bar's first quarter: it moves through it, never back.
  const int at20 = positions.at(captions.indexOf(waiting.arg(20)));
  const int at34 = positions.at(captions.indexOf(waiting.arg(34)));
  // An even move through the first 25 would be near 14 after 20 of 35 seconds and near 24 after
  // 34. The bounds leave room for rounding but catch a bar that stands still or runs beyond its
  // share.
  EXPECT_GT(at20, 5);
  EXPECT_GT(at34, at20);
  EXPECT_LE(at34, 25);
}

}  // namespace
