// The link-scan dialog's survey end to end through the simulated dongle: the
// SURVEY command on the wire, the values after a scripted sequence, the
// restarts after silence and the time-out, the automatic mode, the survey
// log, and what OK accepts.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "dongle/DongleGlobals.h"
#include "platform/ProgramTimer.h"
#include "sim/SimLink.h"
#include "sim/SimSurvey.h"
#include "survey/forms/ImageButtonGroup.h"
#include "survey/forms/dlgLinkScanU.h"
#include "app/frmHelperRadioValues.h"

using sim::SimSurvey;

namespace {

// Lets the link-scan dialog survey over a scripted sequence of lines and checks what it sends,
// shows, logs and returns. The script has to be set before the start; then the dialog's timers
// take the lines while pumpUntil keeps the event loop turning, and the outcome is read from
// d.run(), the fields and the message boxes. The automatic mode needs no pumping, because Init
// runs the whole survey and returns with ResultText filled. kGood is the valid line most scripts
// use; its level reads back as 70.
const QByteArray kGood = SimSurvey::line(66, 70, 3, 3);

class LinkScan : public SimLinkTest {
 protected:
  void SetUp() override {
    SimLinkTest::SetUp();
    survey.install(dongle);
    gComPort = kCom;
    // Cleared last, so commandTexts() holds only what the dialog itself sends.
    dongle.clearLog();
  }
  // silentStarts is the number of starts that get no lines before one is answered, while silent
  // leaves every start unanswered.
  void script(const QList<QByteArray>& lines, int silentStarts = 0, bool silent = false) {
    SimSurvey::Script s;
    s.lines = lines;
    s.silentStarts = silentStarts;
    s.silent = silent;
    survey.setScript(s);
  }
  // The DEVICE DIRECT COMMAND form: close-only, sensors 1 and 2.
  static void initTool(TdlgLinkScan& d, int channel = 3) {
    // The minus on the first address is what makes the form close-only; with a positive one Cancel
    // is offered too.
    d.Init(-1, 2, 1, 1, 0, false, channel, 0x11, 0x22, 0x33, QStringLiteral("Link quality measurement"), 0,
           -1, -1, false);
  }
  // Leaves out the "." commands that wake the dongle, so the size of the list is the number of
  // starts.
  QList<QByteArray> surveyCommands() const {
    QList<QByteArray> out;
    for (const QByteArray& t : dongle.commandTexts())
      if (t.startsWith("SURVEY")) out << t;
    return out;
  }
  bool waitLines(TdlgLinkScan& d, int lines) {
    // A result of -1 means that no valid line has come yet, so the count of lines alone is not
    // enough.
    return pumpUntil([&] { return d.run().graph().count >= lines && d.run().resultRssi() != -1; },
                     20000);
  }

  SimSurvey survey;
};

TEST_F(LinkScan, StartSendsSurveyAndStopOnlyWakesTheDongle) {
  script({kGood});
  TdlgLinkScan d;
  initTool(d);
  EXPECT_FALSE(d.btnCancel->isVisible());
  EXPECT_EQ(d.btnOk->text(), "CLOSE");
  EXPECT_EQ(d.Label5->text(), " 001 <- 002 ");
  EXPECT_EQ(d.Label6->text(), " 002 <- 001 ");
  EXPECT_EQ(d.edtSync->text(), "$11:$22:$33");
  d.btnScanStart->click();
  // Device 1 goes first as 00 01, then channel 3 as 00 03, then device 2 as 02 00. The sync word
  // follows, and the last byte is the speed.
  EXPECT_EQ(dongle.commandTexts(),
            (QList<QByteArray>{".", ".", "SURVEY 00 01 00 03 02 00 02 11 22 33 00"}));
  EXPECT_TRUE(d.SurveyStarted);
  // The interval depends on the speed: 151 at speed 0 here, 251 at speed 4 in the next test.
  EXPECT_EQ(d.tmrCapture->interval(), 151);
  EXPECT_TRUE(d.btnScanStop->isVisibleTo(&d));
  EXPECT_FALSE(d.btnScanStart->isVisibleTo(&d));
  EXPECT_FALSE(d.btnOk->isEnabled());
  EXPECT_FALSE(d.btnrestart->isEnabled());
  ASSERT_TRUE(waitLines(d, 3));
  EXPECT_EQ(d.edtRssi->text(), QString::fromLatin1(RssiText(70)));
  EXPECT_EQ(d.edtRssiAtt->text(), QString::fromLatin1(RssiDbmText(70, -1)));
  const QByteArray shots = qgetenv("QV_SHOT_DIR");
  if (!shots.isEmpty()) {
    // The longer wait only fills the graph for the picture; its result is ignored, so a slow run
    // does not fail the test.
    pumpUntil([&] { return d.run().graph().count >= 60; }, 20000);
    d.grab().save(QString::fromLocal8Bit(shots) + "/link_scan_survey.png");
  }
  dongle.clearLog();
  d.btnScanStop->click();
  // There is no stop command on the wire: the two wake-up dots alone end the survey.
  EXPECT_EQ(dongle.commandTexts(), (QList<QByteArray>{".", "."}));
  EXPECT_FALSE(gCapturing);
  EXPECT_FALSE(d.tmr->isActive());
  EXPECT_FALSE(d.tmrCapture->isActive());
  EXPECT_TRUE(d.btnScanStart->isVisibleTo(&d));
  EXPECT_TRUE(d.btnScanStart->isEnabled());
  EXPECT_TRUE(d.btnOk->isEnabled());
  EXPECT_TRUE(d.btnrestart->isEnabled());
  EXPECT_TRUE(ui.texts().isEmpty());
  int rssi = 0;
  int quality = 0;
  // The last values remain available after the stop, when the timers are no longer running.
  d.GetResult(rssi, quality);
  EXPECT_EQ(rssi, 70);
  EXPECT_GE(quality, 0);
  d.btnOk->click();
  EXPECT_EQ(d.ResultState, 1);
}

TEST_F(LinkScan, InvertedRIndicatorAndSpeedOnTheWire) {
  script({kGood});
  TdlgLinkScan d;
  d.Init(95, 2, 8, 5, 0, true, 3, 0xAB, 0xCD, 0xEF, QStringLiteral("t"), 4, -1, -1, false);
  d.edtSpd->setText(QStringLiteral("4"));
  d.btnScanStart->click();
  // Device 2 (a module) first; the R. Indicator 95 goes out as FF.
  EXPECT_EQ(surveyCommands(), QList<QByteArray>{"SURVEY 01 02 00 03 FF 01 04 AB CD EF 04"});
  EXPECT_EQ(d.tmrCapture->interval(), 251);
  d.btnScanStop->click();
  dongle.clearLog();
  d.edtAdd1->setText(QStringLiteral("5"));
  d.cboInverted->setChecked(false);
  d.btnScanStart->click();
  // Without the inversion device 1 leads again, and its new address gives 5 + 160 = 165, which is
  // A5.
  EXPECT_EQ(surveyCommands(), QList<QByteArray>{"SURVEY 01 A5 00 03 02 01 04 AB CD EF 04"});
  d.btnScanStop->click();
}

TEST_F(LinkScan, InvalidAdminValueStartsNothing) {
  TdlgLinkScan d;
  initTool(d);
  // One kind of error each: a sync word with two bytes instead of three, a channel above the 255
  // that fits in a byte, and an address that is not a number.
  for (const auto& [edit, text] : {std::pair{d.edtSync, "$11:$22"}, std::pair{d.edtCh, "256"},
                                   std::pair{d.edtAdd2, "x"}}) {
    const QString before = edit->text();
    edit->setText(QLatin1String(text));
    ui.clear();
    d.btnScanStart->click();
    EXPECT_EQ(ui.texts(), QStringList{"Invalid value!"}) << text;
    // Restored so that the next round has a single invalid field and cannot fail because of this
    // one.
    edit->setText(before);
  }
  // The values are checked before the dongle is touched, so not even a wake-up dot is sent.
  EXPECT_TRUE(dongle.commandTexts().isEmpty());
  EXPECT_TRUE(d.btnScanStart->isVisibleTo(&d));
}

TEST_F(LinkScan, SilenceRestartsFiveTimesThenStopsWithATimeout) {
  script({kGood}, 0, true);
  TdlgLinkScan d;
  initTool(d);
  d.btnScanStart->click();
  // The run has to end by itself; the limit only keeps the test from hanging.
  ASSERT_TRUE(pumpUntil([&] { return !d.running(); }, 120000));
  EXPECT_EQ(surveyCommands().size(), 6);  // the start and five restarts
  EXPECT_EQ(ui.texts(), QStringList{"Operation failed with a timeout!"});
  const QList<QByteArray> sent = dongle.commandTexts();
  EXPECT_EQ(sent.mid(sent.size() - 2), (QList<QByteArray>{".", "."}));
  EXPECT_TRUE(d.btnScanStart->isEnabled());
  // No line arrived, so the result keeps the value that stands for none.
  EXPECT_EQ(d.run().resultRssi(), -1);
}

TEST_F(LinkScan, LinesAfterSilentStartsResetTheRestartCount) {
  script({kGood}, 2);
  TdlgLinkScan d;
  initTool(d);
  d.btnScanStart->click();
  ASSERT_TRUE(pumpUntil([&] { return d.run().resultRssi() != -1; }, 60000));
  // Two unanswered starts and the third that brings lines. The count then returns to 0, so the
  // limit of five applies to silence without a break and not to the whole run.
  EXPECT_EQ(surveyCommands().size(), 3);
  EXPECT_EQ(d.run().restarts(), 0);
  d.btnScanStop->click();
  EXPECT_TRUE(ui.texts().isEmpty());
}

TEST_F(LinkScan, FailedStartReportsAndHandsTheDialogBack) {
  SimSurvey::Script s;
  // The dongle answers the start with an error instead of keeping silent, so there is no restart
  // and the message carries the error text.
  s.error = "BUSY";
  survey.setScript(s);
  TdlgLinkScan d;
  initTool(d);
  d.btnScanStart->click();
  EXPECT_EQ(ui.texts(), QStringList{"Operation failed: BUSY"});
  EXPECT_FALSE(d.running());
  EXPECT_TRUE(d.btnOk->isEnabled());
  EXPECT_TRUE(d.btnScanStart->isVisibleTo(&d));
  const QList<QByteArray> sent = dongle.commandTexts();
  // The dongle is woken even though the survey never began.
  EXPECT_EQ(sent.mid(sent.size() - 2), (QList<QByteArray>{".", "."}));
}

TEST_F(LinkScan, AutomaticModeRunsInsideInit) {
  script({kGood});
  TdlgLinkScan d;
  // The minus on the second address selects the automatic mode, so the survey is already over when
  // this call returns.
  d.Init(1, -2, 1, 1, 0, false, 3, 0x11, 0x22, 0x33, QStringLiteral("t"), 0, -1, -1, false);
  EXPECT_TRUE(d.automaticMode());
  EXPECT_FALSE(d.AutoFailed);
  EXPECT_EQ(d.ResultText, "3");  // class 3 by the filter, 70 is GOOD by level
  EXPECT_FALSE(d.running());
  EXPECT_FALSE(gCapturing);
  EXPECT_FALSE(d.isVisible());
  EXPECT_TRUE(ui.texts().isEmpty());
  const QList<QByteArray> sent = dongle.commandTexts();
  EXPECT_EQ(sent.mid(sent.size() - 2), (QList<QByteArray>{".", "."}));
}

TEST_F(LinkScan, AutomaticModeWithoutAValidLineGivesMinusOne) {
  // Neither line can be read as a measurement. The start itself worked, so this is not a failure:
  // AutoFailed stays false and the result is -1.
  script({"garbage", "0B1002"});
  TdlgLinkScan d;
  d.Init(1, -2, 1, 1, 0, false, 3, 0x11, 0x22, 0x33, QStringLiteral("t"), 0, -1, -1, false);
  EXPECT_FALSE(d.AutoFailed);
  EXPECT_EQ(d.ResultText, "-1");
  EXPECT_TRUE(ui.texts().isEmpty());
}

TEST_F(LinkScan, AutomaticModeFailedStartFillsTheResultWithoutABox) {
  SimSurvey::Script s;
  s.error = "BUSY";
  survey.setScript(s);
  // Declared before the dialog, so the label outlives the dialog that was given its pointer.
  QLabel picture;
  TdlgLinkScan d;
  d.SetQualityImage(&picture);
  d.Init(1, -2, 1, 1, 0, false, 3, 0x11, 0x22, 0x33, QStringLiteral("t"), 0, -1, -1, false);
  EXPECT_TRUE(d.AutoFailed);
  // The text that the manual mode shows in a box is handed to the caller here, with AutoFailed
  // telling it from a quality value.
  EXPECT_EQ(d.ResultText, "Operation failed: BUSY");
  EXPECT_TRUE(ui.texts().isEmpty());
  int rssi = 0;
  int quality = 0;
  d.GetResult(rssi, quality);
  EXPECT_EQ(quality, -1);
}

TEST_F(LinkScan, AutomaticModeMirrorsTheQualityInThePicture) {
  script({kGood});
  QLabel picture;
  TdlgLinkScan d;
  // Must come before Init, which runs the whole survey and would otherwise finish without the
  // picture.
  d.SetQualityImage(&picture);
  d.Init(1, -2, 1, 1, 0, false, 3, 0x11, 0x22, 0x33, QStringLiteral("t"), 0, -1, -1, false);
  ASSERT_EQ(d.ResultText, "3");
  EXPECT_FALSE(picture.pixmap().isNull());
  EXPECT_EQ(d.bgquality->itemIndex(), 3);
}

TEST_F(LinkScan, SurveyLogGetsTheHeaderOnceAndEveryConsumedLine) {
  // The second line cannot be read; it must still produce a log entry, which repeats the last
  // valid level.
  script({kGood, "garbage"}, 0, false);
  TdlgLinkScan d;
  initTool(d);
  d.cbolog->setChecked(true);
  d.btnScanStart->click();
  ASSERT_TRUE(waitLines(d, 4));
  d.btnScanStop->click();
  QFile f(QDir(gUserDir).filePath(QStringLiteral("survey.log")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = f.readAll().split('\n');
  ASSERT_GE(lines.size(), 4);
  EXPECT_EQ(lines.at(0), "time|rssi|attenuation|error rate|quality");
  EXPECT_EQ(lines.count("time|rssi|attenuation|error rate|quality"), 1);
  // Every line the ticks took, the garbage ones with the values on display.
  int garbage = 0;
  // The text ends with a line break, so the split leaves an empty last piece. With 6 pieces, piece
  // 0 is the header, 1 to 4 are entries and 5 is empty.
  for (int i = 1; i < lines.size() - 1; ++i) {
    const QList<QByteArray> fields = lines.at(i).split('|');
    ASSERT_EQ(fields.size(), 5) << lines.at(i).constData();
    EXPECT_EQ(fields.at(1), RssiText(70));
    EXPECT_EQ(fields.at(3), "UNKN");  // the filter has not answered yet
    garbage += fields.at(4) == "UNKN" ? 1 : 0;
  }
  // Every entry has an unknown quality, those of valid lines included, so the count equals all
  // pieces less the header and the empty end.
  EXPECT_EQ(garbage, lines.size() - 2);
  EXPECT_TRUE(lines.last().isEmpty());
}

TEST_F(LinkScan, UnwritableSurveyLogIsSkippedSilently) {
  script({kGood});
  // A folder with the log's name makes opening the file fail without any change of permissions.
  ASSERT_TRUE(QDir(gUserDir).mkpath(QStringLiteral("survey.log")));
  TdlgLinkScan d;
  initTool(d);
  d.cbolog->setChecked(true);
  d.btnScanStart->click();
  ASSERT_TRUE(waitLines(d, 3));
  d.btnScanStop->click();
  EXPECT_TRUE(ui.texts().isEmpty());
  // The survey itself goes on and delivers its result although nothing can be logged.
  EXPECT_EQ(d.run().resultRssi(), 70);
}

TEST_F(LinkScan, OkWithoutResultWarnsInTheNormalForm) {
  TdlgLinkScan d;
  d.Init(1, 2, 1, 1, 0, false, 3, 0x11, 0x22, 0x33, QStringLiteral("t"), 0, -1, -1, false);
  EXPECT_TRUE(d.btnCancel->isVisibleTo(&d));
  d.btnOk->click();
  EXPECT_EQ(ui.texts(), QStringList{"No attenuation or quality data available!"});
  // Without a result the normal form ends with state 2 after its warning, while the close-only
  // form below gives 1, as it has no result to deliver.
  EXPECT_EQ(d.ResultState, 2);
  TdlgLinkScan closeOnly;
  initTool(closeOnly);
  closeOnly.btnOk->click();
  EXPECT_EQ(closeOnly.ResultState, 1);
}

}  // namespace
