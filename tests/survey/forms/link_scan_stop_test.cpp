// Ending a link survey through the simulated dongle: the wake-up, the two
// stop frames of a sensor and a module with their pauses, repeats and
// budget, the failure reports, the restarts after the stop, and a bad
// address field.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include <mutex>

#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "dongle/DongleGlobals.h"
#include "sim/SimLink.h"
#include "sim/SimSurvey.h"
#include "survey/forms/dlgLinkScanU.h"

using sim::SimSurvey;

namespace {

const QString kBatteries = QStringLiteral(
    "\r\n\r\nREMOVE BATTERIES FROM DEVICES TO STOP SURVEYING!");
const QString kWarning =
    QStringLiteral("\r\n\r\nWARNING: Power OFF and ON devices to exit survey!");

class SurveyStop : public SimLinkTest {
 protected:
  void SetUp() override {
    SimLinkTest::SetUp();
    survey.install(dongle);
    gComPort = kCom;
    // The stop frames: answered or not as scripted, each with its program time.
    dongle.setHandler("SEND", [this](const sim::WireLine& line, sim::SimDongle&) {
      std::lock_guard<std::mutex> lock(mutex);
      frames << line.text;
      times << Clock::nowMs();
      const bool answer = answers.isEmpty() || answers.takeFirst();
      return answer ? sim::SimDongle::ok() : QByteArray();
    });
    dongle.clearLog();
  }
  void start(TdlgLinkScan& d, int type1 = 1, int addr1 = 1, int channel = 3) {
    d.Init(-addr1, 2, type1, 1, 0, false, channel, 0x11, 0x22, 0x33, QStringLiteral("t"), 0, -1,
           -1, false);
    d.btnScanStart->click();
    ASSERT_TRUE(d.running());
    dongle.clearLog();
  }
  QList<QByteArray> sentFrames() {
    std::lock_guard<std::mutex> lock(mutex);
    return frames;
  }

  SimSurvey survey;
  std::mutex mutex;
  QList<QByteArray> frames;
  QList<qint64> times;
  QList<bool> answers;
};

const QByteArray kSensor1 = "SEND 00 00 03 11 22 33 0F 0B 10 01 01 00 0D 23 5E 5D 00 03";
const QByteArray kSensor2 = "SEND 00 03 03 11 22 33 0F 06 10 01 01 00 0C";

TEST_F(SurveyStop, OneFailedPassIsRepeatedWithoutTheFirstPause) {
  cfgPRSTOP = 1;
  cfgPRSTOPM = 2;
  answers = {false, true, true, true};
  TdlgLinkScan d;
  start(d);
  const qint64 clicked = Clock::nowMs();
  d.btnScanStop->click();
  EXPECT_EQ(sentFrames(), (QList<QByteArray>{kSensor1, kSensor2, kSensor1, kSensor2}));
  EXPECT_TRUE(ui.texts().isEmpty());
  ASSERT_EQ(times.size(), 4);
  EXPECT_GE(times[0] - clicked, 2000);           // the first pass's pause
  EXPECT_GE(times[1] - times[0], 1000 + 2000);   // the frame's time-out, then the pause
  EXPECT_GE(times[2] - times[1], 2000);          // the closing "." run's pause only
  EXPECT_LT(times[2] - times[1], 3500);
  EXPECT_EQ(gCmdTimeout, 0);
  EXPECT_TRUE(d.btnScanStart->isEnabled());
}

TEST_F(SurveyStop, TwoPassesOfAModuleAndTheLastOneDecides) {
  cfgPRSTOP = 2;
  cfgPRSTOPM = 2;
  answers = {false, true, true, false};
  TdlgLinkScan d;
  start(d);
  d.edtType1->setText(QStringLiteral("1"));
  d.btnScanStop->click();
  // The type code of the stop is set at the start: still a sensor.
  EXPECT_EQ(sentFrames().size(), 4);
  EXPECT_EQ(sentFrames().first(), kSensor1);
  // The failed frame's error, not the closing "." run's success.
  EXPECT_EQ(ui.texts(), QStringList{"Operation failed: " + Translate(QStringLiteral("Timeout COM")) +
                                    kBatteries + kWarning});

  // A module started as one: kind byte 11.
  frames.clear();
  answers.clear();
  ui.clear();
  cfgPRSTOP = 3;
  d.btnScanStart->click();
  d.btnScanStop->click();
  EXPECT_EQ(sentFrames(),
            (QList<QByteArray>{"SEND 00 00 03 11 22 33 0F 0B 11 01 01 00 0D 23 5E 5D 00 03",
                               "SEND 00 03 03 11 22 33 0F 06 11 01 01 00 0C",
                               "SEND 00 00 03 11 22 33 0F 0B 11 01 01 00 0D 23 5E 5D 00 03",
                               "SEND 00 03 03 11 22 33 0F 06 11 01 01 00 0C"}));  // budget 2
  EXPECT_TRUE(ui.texts().isEmpty());
}

TEST_F(SurveyStop, RIndicatorAddressesInTheFrames) {
  cfgPRSTOP = 1;
  for (const auto& [address, hex] : {std::pair{89, "F9"}, std::pair{90, "FF"}, std::pair{170, "AA"}}) {
    frames.clear();
    TdlgLinkScan d;
    start(d, 8, address);
    d.btnScanStop->click();
    ASSERT_EQ(sentFrames().size(), 2);
    EXPECT_TRUE(sentFrames().at(1).endsWith(QByteArray(" 11 ") + hex + ' ' + hex + " 00 0C"))
        << sentFrames().at(1).constData();
  }
}

TEST_F(SurveyStop, NoBudgetIsAFailureWithAnEmptyErrorText) {
  cfgPRSTOP = 1;
  cfgPRSTOPM = 0;
  TdlgLinkScan d;
  start(d);
  d.btnScanStop->click();
  EXPECT_TRUE(sentFrames().isEmpty());
  EXPECT_EQ(ui.texts(), QStringList{"Operation failed: " + kBatteries + kWarning});
  EXPECT_TRUE(d.btnScanStart->isVisibleTo(&d));
}

TEST_F(SurveyStop, AutomaticFailureFillsTheResultWithoutABox) {
  cfgPRSTOP = 1;
  cfgPRSTOPM = -1;
  SimSurvey::Script s;
  survey.setScript(s);
  TdlgLinkScan d;
  d.Init(1, -2, 1, 1, 0, false, 3, 0x11, 0x22, 0x33, QStringLiteral("t"), 0, -1, -1, false);
  EXPECT_TRUE(d.AutoFailed);
  EXPECT_EQ(d.ResultText, "Operation failed: " + kBatteries);
  EXPECT_TRUE(ui.messages().isEmpty());  // the caller reports it
  int rssi = 0;
  int quality = 0;
  d.GetResult(rssi, quality);
  EXPECT_EQ(quality, -1);
}

TEST_F(SurveyStop, FailedWakeUpGivesBatteryAdviceOnlyWithTheSetting) {
  cfgPRSTOP = 1;
  for (bool advice : {false, true}) {
    cfgBADVUSF = advice;
    ui.clear();
    TdlgLinkScan d;
    start(d);
    dongle.setSilent(true);
    gCmdTimeout = 2000;  // the wake-up runs with the time-out it finds
    d.btnScanStop->click();
    gCmdTimeout = 0;
    dongle.setSilent(false);
    ASSERT_EQ(ui.texts().size(), 1);
    const QString text = ui.texts().first();
    EXPECT_TRUE(text.startsWith("Operation failed: ")) << qPrintable(text);
    EXPECT_EQ(text.endsWith(kBatteries + kWarning), advice) << qPrintable(text);
    EXPECT_TRUE(sentFrames().isEmpty());
    EXPECT_TRUE(d.btnOk->isEnabled());
  }
}

TEST_F(SurveyStop, RestartsBothDevicesOnTheSurveyChannelAfterTheStop) {
  cfgPINGR = true;
  cfgPONGR = true;
  TdlgLinkScan d;
  d.Init(-1, 2, 1, 5, 0, false, 0, 0xAB, 0xCD, 0xEF, QStringLiteral("t"), 4, -1, -1, false);
  d.btnScanStart->click();
  dongle.clearLog();
  d.btnScanStop->click();
  // Channel 0: the default sync word; the 1000 ms time-out gives the last field 01.
  EXPECT_EQ(dongle.commandTexts(),
            (QList<QByteArray>{".", ".", ".", ".", "NODE-WCFG-RESTART 11 22 33 00 00 01 01", ".",
                               ".", ".", "NODE-WCFG-RESTART 11 22 33 00 01 02 01", "."}));
  EXPECT_TRUE(ui.texts().isEmpty());  // the restarts failed silently (no devices)
  EXPECT_EQ(gCmdTimeout, 0);
}

TEST_F(SurveyStop, BadAddressFieldRestoresTheControlsAndSendsNothing) {
  TdlgLinkScan d;
  start(d);
  d.edtAdd1->setText(QStringLiteral("1x"));
  d.btnScanStop->click();
  EXPECT_TRUE(dongle.commandTexts().isEmpty());
  EXPECT_EQ(ui.texts(), QStringList{"Invalid value!"});
  EXPECT_FALSE(gCapturing);
  EXPECT_FALSE(d.running());
  EXPECT_TRUE(d.btnScanStart->isEnabled());
  EXPECT_TRUE(d.btnOk->isEnabled());
  EXPECT_TRUE(d.btnrestart->isEnabled());
}

}  // namespace
