// The wizard's link tests with the real measurement: START surveys each link
// unattended through the main window's link-scan dialog and the simulated
// dongle; STOP in the pause between two links ends the series at once, and
// a link whose survey fails puts no box before the engineer.
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/AppGlobals.h"
#include "support/CommissioningWindow.h"
#include "commissioning/forms/dlgGtwPrecWizardU.h"
#include "design/DesignGlobals.h"
#include "platform/ProgramTimer.h"
#include "sim/SimSurvey.h"
#include "support/UserInput.h"

using sim::SimSurvey;

namespace {

class PrecWizardLinkTests : public CommissioningWindow {
 protected:
  void SetUp() override {
    CommissioningWindow::SetUp();
    if (HasFatalFailure()) return;
    survey.install(dongle);
    addDevices({{kTypePtir, 3}, {kTypePtir, 4}});
    ASSERT_EQ(gDeviceCount, 3);
    // The gateway's two links.
    gLinkCount = 2;
    for (int i = 0; i < 2; ++i) {
      gLinkFather[i] = gDevId[0];
      gLinkChild[i] = gDevId[1 + i];
      gLinkType[i] = kPrimaryLink;
    }
  }
  // Method [A] to the link tests of step 14.
  void open(TdlgGtwPrecWizard& wizard) {
    wizard.Init(gDevAddress[0]);
    wizard.show();
    wizard.btnOption1->click();
    wizard.btnNext->click();
    wizard.btnNext->click();
    ASSERT_EQ(wizard.Step, 14);
    QApplication::processEvents();
  }
  static QStringList qualities(const TdlgGtwPrecWizard& wizard) {
    QStringList out;
    for (int r = 1; r < wizard.sglinks->rowCount(); ++r) out << wizard.sglinks->cell(3, r);
    return out;
  }

  SimSurvey survey;
};

// STOP pressed in the pause after the first link, or while the second link
// is surveyed: no link is surveyed after it, the series ends at once and the
// wizard is the engineer's again; START later completes the series.
TEST_F(PrecWizardLinkTests, StopEndsTheRunningMeasurementAndTheSeriesAtOnce) {
  struct Case {
    const char* moment;
    int surveysBefore;       // SURVEY commands when STOP is pressed
    int sinceSurveyMs;       // program time after the last one
    QStringList qualities;   // Q after STOP
  };
  const Case cases[] = {
      {"in the pause", 1, 16000, {"3", ""}},
      {"in the measurement", 2, 3000, {"3", "0"}},  // interrupted: UNKNOWN
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moment);
    TdlgGtwPrecWizard wizard(&w());
    open(wizard);
    const int before = survey.starts();
    qint64 lastSurveyAt = -1;
    int seen = before;
    qint64 stoppedAt = -1;
    int surveysAtStop = -1;
    ProgramTimer watch;
    QObject::connect(&watch, &ProgramTimer::timeout, [&] {
      if (stoppedAt >= 0) return;
      if (survey.starts() != seen) {
        seen = survey.starts();
        lastSurveyAt = Clock::nowMs();
      }
      if (seen - before != c.surveysBefore || Clock::nowMs() - lastSurveyAt < c.sinceSurveyMs)
        return;
      stoppedAt = Clock::nowMs();
      surveysAtStop = seen - before;
      wizard.btnScanStop->click();
    });
    watch.start(1);
    wizard.btnScanStart->click();
    const qint64 ended = Clock::nowMs();
    watch.stop();
    ASSERT_GE(stoppedAt, 0) << "STOP was never pressed";
    EXPECT_EQ(surveysAtStop, c.surveysBefore);
    EXPECT_EQ(survey.starts() - before, c.surveysBefore);  // nothing surveyed after STOP
    EXPECT_LT(ended - stoppedAt, 1500);                    // ended at once
    EXPECT_EQ(qualities(wizard), c.qualities);
    // Everything back for the engineer, without a box.
    EXPECT_TRUE(wizard.btnOk->isEnabled());
    EXPECT_TRUE(wizard.sglinks->isEnabled());
    EXPECT_TRUE(wizard.btnScanStart->isVisible());
    EXPECT_FALSE(wizard.btnScanStop->isVisible());
    EXPECT_TRUE(ui().messages().isEmpty()) << ui().texts().join('|').toStdString();
    // START completes the series.
    gUserAbort = false;
    wizard.btnScanStart->click();
    EXPECT_EQ(qualities(wizard), (QStringList{"3", "3"}));
  }
}

TEST_F(PrecWizardLinkTests, ALinkWhoseSurveyFailsShowsNoBoxAndTheSeriesGoesOn) {
  TdlgGtwPrecWizard wizard(&w());
  open(wizard);
  // The first survey's stop: the dongle answers the wake-up with a late
  // "[ERROR TIMEOUT]" of the survey.
  bool scripted = false;
  ProgramTimer watch;
  QObject::connect(&watch, &ProgramTimer::timeout, [&] {
    if (scripted || survey.starts() < 1) return;
    scripted = true;
    dongle.scriptReply(".", sim::SimDongle::error("TIMEOUT"));
  });
  watch.start(1);
  wizard.btnScanStart->click();
  watch.stop();
  ASSERT_TRUE(scripted);
  EXPECT_TRUE(ui().messages().isEmpty()) << ui().texts().join('|').toStdString();
  EXPECT_EQ(survey.starts(), 2);
  EXPECT_EQ(qualities(wizard), (QStringList{"0", "3"}));  // the failed link: UNKNOWN
  EXPECT_TRUE(wizard.btnOk->isEnabled());
}

}  // namespace

namespace {

// STOP pressed with the mouse in the 5 s pause that follows a first link
// whose survey the dongle ended with a time-out, the wizard running modally
// as the COMMISSIONING page opens it: the series ends as the button goes
// down, not only once the button comes up again (a slow click, a press the
// release of which comes late), and the next link is never surveyed.
TEST_F(PrecWizardLinkTests, StopPressedAfterALinkThatTimedOutEndsTheSeriesAtOnce) {
  SimSurvey::Script failing;
  failing.error = "TIMEOUT";
  survey.setScript(failing);
  constexpr int kHeldMs = 1500;  // the button stays down this long
  bool opened = false;
  qint64 pressedAt = -1;
  qint64 ended = -1;
  QStringList qualitiesAtEnd;
  bool startBack = false;
  QTimer::singleShot(0, [&] {
    auto* wizard = qobject_cast<TdlgGtwPrecWizard*>(QApplication::activeModalWidget());
    if (!wizard) return;
    opened = true;
    UserInput::click(wizard->btnOption1);
    UserInput::click(wizard->btnNext);
    UserInput::click(wizard->btnNext);
    QApplication::processEvents();
    qint64 failedAt = -1;
    ProgramTimer release;
    release.setSingleShot(true);
    QObject::connect(&release, &ProgramTimer::timeout,
                     [wizard] { UserInput::release(wizard->btnScanStop); });
    ProgramTimer watch;
    QObject::connect(&watch, &ProgramTimer::timeout, [&] {
      if (failedAt < 0 && wizard->sglinks->cell(3, 1) == QLatin1String("0"))
        failedAt = Clock::nowMs();
      if (failedAt < 0 || pressedAt >= 0 || Clock::nowMs() - failedAt < 1200) return;
      pressedAt = Clock::nowMs();  // inside the pause
      UserInput::press(wizard->btnScanStop);
      release.start(kHeldMs);
    });
    watch.start(1);
    UserInput::click(wizard->btnScanStart);
    ended = Clock::nowMs();
    watch.stop();
    if (release.isActive()) {
      release.stop();
      UserInput::release(wizard->btnScanStop);
    }
    qualitiesAtEnd = qualities(*wizard);
    startBack = wizard->btnScanStart->isVisible() && !wizard->btnScanStop->isVisible();
    UserInput::click(wizard->btnOk);
  });
  dongle.clearLog();
  OpenGtwPrecWizard(&w(), gDevAddress[0]);
  ASSERT_TRUE(opened);
  ASSERT_GE(pressedAt, 0) << "the first link did not fail";
  EXPECT_LT(ended - pressedAt, kHeldMs / 3);  // ended while the button was down
  int surveys = 0;
  for (const QByteArray& c : dongle.commandTexts())
    if (c.startsWith("SURVEY")) ++surveys;
  EXPECT_EQ(surveys, 1);  // the second link was never surveyed
  EXPECT_EQ(qualitiesAtEnd, (QStringList{"0", ""}));
  EXPECT_TRUE(startBack);
  EXPECT_TRUE(ui().messages().isEmpty()) << ui().texts().join('|').toStdString();
}

}  // namespace
