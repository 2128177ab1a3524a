// The link measurement between two design devices (interactive and
// unattended, through the simulated dongle) and the VdS tool loop against a
// stand-in pre-commissioning run that keeps the run's contract: gBusy and
// the Stop button while it lasts, the btnVDS Tag at 1 or 2 when it ends.
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>

#include "app/forms/ModalRunner.h"
#include "platform/ProgramTimer.h"
#include "support/CommissioningWindow.h"
#include "sim/SimSurvey.h"
#include "survey/forms/dlgLinkScanU.h"
#include "app/frmHelperFormat.h"

using sim::SimSurvey;

namespace {

// Measurements run through the main window, with a simulated survey installed in the dongle and a
// modal runner in place of the user. Each time a link-scan dialog would be shown, the runner takes
// the next scripted act, which clicks the real buttons, and it records the window title. The VdS
// tests build on this: a replaced vdsPreCommRun notes the window's state at its start and ends
// with a scripted Tag, and the following show of the dialog reveals what the tool made of it.
class DeviceLinkQuality : public CommissioningWindow {
 protected:
  void SetUp() override {
    CommissioningWindow::SetUp();
    // A fatal failure in the base set-up returns only from that function, so it has to be asked
    // for here before the dongle is used.
    if (HasFatalFailure()) return;
    survey.install(dongle);
    addDevices({{kTypePtir, 3}});
  }
  void TearDown() override {
    // The runner holds this fixture and acts that refer to a test's local variables, so it is
    // removed before the window is torn down.
    setModalRunner({});
    CommissioningWindow::TearDown();
  }
  // Each show of the link-scan dialog gets the next act.
  void answerShows(QList<std::function<void(TdlgLinkScan&)>> acts) {
    // The lambda is mutable because it uses up its own copy of the acts. A failed ASSERT in it
    // leaves only the lambda; the test itself goes on.
    setModalRunner([this, acts](QDialog& d) mutable {
      auto* dialog = qobject_cast<TdlgLinkScan*>(&d);
      ASSERT_NE(dialog, nullptr);
      titles.append(dialog->windowTitle());
      ASSERT_FALSE(acts.isEmpty()) << "dialog shown once too often";
      acts.takeFirst()(*dialog);
    });
  }
  // The survey goes on until it is stopped, so this waits for a first result, at most 20 seconds,
  // and stops it then. A result of -1 means that nothing has been received yet.
  static void surveyOnce(TdlgLinkScan& d) {
    d.btnScanStart->click();
    Clock::waitFor(20000, [&d] { return d.run().resultRssi() != -1; });
    d.btnScanStop->click();
  }
  // The return value tells whether a measurement was attempted, measured whether a result was
  // taken. A negative address2 selects the unattended way, which shows no dialog.
  bool measure(int address2, bool& measured, QString& text, int& rssi, int& quality,
               QLabel* picture = nullptr) {
    return w().MeasureDeviceLinkQuality(0, 3, 1, kTypePtir, address2, kTypePtir, 3, 0x11, 0x22,
                                        0x33, 0, measured, text, rssi, quality, picture);
  }
  SimSurvey survey;
  QStringList titles;
};

TEST_F(DeviceLinkQuality, InteractiveOkHandsTheResultBack) {
  // Start values that differ from those of rssi and quality below, so results that were never
  // filled in cannot compare equal.
  int shownRssi = -2, shownQuality = -2;
  answerShows({[&](TdlgLinkScan& d) {
    surveyOnce(d);
    d.GetResult(shownRssi, shownQuality);
    d.btnOk->click();
  }});
  bool measured = false;
  QString text = "x";
  int rssi = -1, quality = -1;
  EXPECT_TRUE(measure(2, measured, text, rssi, quality));
  EXPECT_TRUE(measured);
  EXPECT_GT(rssi, 0);
  EXPECT_EQ(QList<int>({rssi, quality}), QList<int>({shownRssi, shownQuality}));
  EXPECT_EQ(text, "");
  // The title names devices 1 and 4, while the command below carries the addresses 1 and 2 and the
  // bytes 11 22 33 passed by measure.
  EXPECT_EQ(titles, QStringList{"Link quality measurement #" + AddressLabel(1) +
                                " <-> #" + AddressLabel(4)});
  EXPECT_TRUE(dongle.commandTexts().contains("SURVEY 00 01 00 03 02 00 02 11 22 33 00"))
      << dongle.commandTexts().join('|').constData();
}

// Cancel discards the result either way, but the return value differs: true when a survey had run,
// false when none had. The outputs start at other values to show that they are reset.
TEST_F(DeviceLinkQuality, InteractiveCancelAndNoDongle) {
  answerShows({[](TdlgLinkScan& d) {
                 surveyOnce(d);
                 d.btnCancel->click();
               },
               [](TdlgLinkScan& d) { d.btnCancel->click(); }});
  bool measured = true;
  QString text = "x";
  int rssi = 5, quality = 5;
  // Cancel after a survey: a measurement was attempted, nothing taken.
  EXPECT_TRUE(measure(2, measured, text, rssi, quality));
  EXPECT_FALSE(measured);
  EXPECT_EQ(QList<int>({rssi, quality}), QList<int>({-1, -1}));
  EXPECT_EQ(text, "");
  // Cancel without any survey.
  EXPECT_FALSE(measure(2, measured, text, rssi, quality));
  EXPECT_FALSE(measured);
  EXPECT_TRUE(ui().messages().isEmpty());
  // No dongle: told so, the dialog not shown.
  gComPort = -1;
  EXPECT_FALSE(measure(2, measured, text, rssi, quality));
  EXPECT_EQ(ui().texts(), QStringList{"Dongle is not connected"});
  EXPECT_EQ(titles.size(), 2);
}

TEST_F(DeviceLinkQuality, UnattendedMeasurementAndItsFailure) {
  // With no acts scripted, any show of the dialog fails the test.
  answerShows({});
  QLabel picture;
  bool measured = false;
  QString text;
  int rssi = -1, quality = -1;
  EXPECT_TRUE(measure(-2, measured, text, rssi, quality, &picture));
  EXPECT_TRUE(measured);
  // Unattended, the text holds the quality as a number instead of staying empty.
  EXPECT_EQ(text, "3");
  EXPECT_EQ(quality, 3);
  EXPECT_GT(rssi, 0);
  EXPECT_FALSE(picture.pixmap().isNull());
  EXPECT_TRUE(titles.isEmpty());  // never shown

  // The failed survey still counts as attempted. Its error goes into the text and not into a
  // message, and the values of the first measurement are replaced by -1.
  SimSurvey::Script s;
  s.error = "BUSY";
  survey.setScript(s);
  EXPECT_TRUE(measure(-2, measured, text, rssi, quality));
  EXPECT_FALSE(measured);
  EXPECT_EQ(text, "Operation failed: BUSY");
  EXPECT_EQ(QList<int>({rssi, quality}), QList<int>({-1, -1}));
  EXPECT_TRUE(ui().messages().isEmpty());
}

// --- the VdS tool ---------------------------------------------------------------

class VdsTool : public DeviceLinkQuality {
 protected:
  void SetUp() override {
    DeviceLinkQuality::SetUp();
    if (HasFatalFailure()) return;
    // The stand-in run: takes the next outcome (the Tag it ends with; -1
    // refuses to start, 0 never ends by itself).
    w().vdsPreCommRun = [this](QObject* sender) {
      senders.append(sender);
      startTags.append(tagOf(w().btnVDS));
      vdsButtonOff.append(!w().btnVDS->isEnabled());
      onConfigurationPage.append(w().pcMain->activePage() == w().tsConfiguration);
      // A run that was not scripted ends as a failure, Tag 2.
      const int outcome = outcomes.isEmpty() ? 2 : outcomes.takeFirst();
      if (outcome == -1) {
        // A refusal sets the Tag at once and never disables the controls.
        setTag(w().btnVDS, 2);
        return;
      }
      // The Tag keeps the value the tool started with, so the tool has to give up by itself.
      if (outcome == 0) return;
      w().EnableCommissioningControls(false);
      ProgramTimer::singleShot(200, &w(), [this, outcome] {
        // Recorded just before the end, when the window must still be busy and offer Stop.
        ranBusy.append(gBusy && w().btnStopPreComm->isEnabled());
        // The Tag is set before the controls come back, so the run is not over without an outcome
        // being in place.
        setTag(w().btnVDS, outcome);
        w().EnableCommissioningControls(true);
      });
    };
  }
  // The user asks the dialog for an automatic commissioning.
  std::function<void(TdlgLinkScan&)> commission(bool idleDevice) {
    return [this, idleDevice](TdlgLinkScan& d) {
      shownTags.append(tagOf(w().btnVDS));
      // The last log line at a show tells how the previous run ended. At the first show there has
      // been no run, which is why the tests compare logs from index 1.
      logs.append(d.memCfgCommLog->toPlainText().split('\n').last());
      d.cboidle->setChecked(idleDevice);
      // The answer has to be ready before AutoCommission asks its question.
      ui().answer(mrYes);
      d.AutoCommission();
    };
  }
  std::function<void(TdlgLinkScan&)> close() {
    return [this](TdlgLinkScan& d) {
      shownTags.append(tagOf(w().btnVDS));
      logs.append(d.memCfgCommLog->toPlainText().split('\n').last());
      d.btnOk->click();
    };
  }
  QList<QObject*> senders;
  QList<int> startTags, shownTags, outcomes;
  QList<bool> onConfigurationPage, ranBusy, vdsButtonOff;
  QStringList logs;
};

// The dialog comes back after each run, so two runs need three shows. Tag 1 is logged as success
// and Tag 2 as failure. The run starts with Tag 4 when the idle box is ticked and 3 when not, and
// the Tag is back at 0 at every show.
TEST_F(VdsTool, EachAutomaticCommissioningRunsThePreCommissioning) {
  outcomes = {1, 2};
  answerShows({commission(true), commission(false), close()});
  // Starts on another page, so the recorded configuration page proves that the tool switched to
  // it.
  w().pcMain->setActivePage(w().tsSiteInfo);
  gDeviceCount = 0;
  w().btnVDS->click();
  EXPECT_EQ(gDeviceCount, 2);  // the selected configuration's design was loaded
  EXPECT_EQ(titles, QStringList(3, "VDS Tool"));
  EXPECT_EQ(senders, (QList<QObject*>{w().btnPreCommManual, w().btnPreCommManual}));
  EXPECT_EQ(startTags, (QList<int>{4, 3}));
  EXPECT_EQ(onConfigurationPage, (QList<bool>{true, true}));
  EXPECT_EQ(ranBusy, (QList<bool>{true, true}));
  EXPECT_EQ(vdsButtonOff, (QList<bool>{true, true}));
  EXPECT_TRUE(w().btnVDS->isEnabled());
  EXPECT_EQ(shownTags, (QList<int>{0, 0, 0}));
  EXPECT_EQ(logs.mid(1), (QStringList{"All devices commissioned.", "Operation failed."}));
  EXPECT_EQ(tagOf(w().btnVDS), 0);
  EXPECT_FALSE(gBusy);
}

// Both runs start with Tag 3 and are logged as failed: the first through its Tag 2, the second
// although its Tag never changes. The tool still returns to the dialog and clears the Tag.
TEST_F(VdsTool, ARunThatRefusesOrNeverEndsEndsTheWait) {
  outcomes = {-1, 0};
  answerShows({commission(false), commission(false), close()});
  w().btnVDS->click();
  EXPECT_EQ(startTags, (QList<int>{3, 3}));
  EXPECT_EQ(logs.mid(1), (QStringList{"Operation failed.", "Operation failed."}));
  EXPECT_EQ(tagOf(w().btnVDS), 0);
}

TEST_F(VdsTool, WithoutSelectedConfigurationOrDongle) {
  answerShows({close()});
  // An empty first cell in the current row means that no configuration is selected; the dialog is
  // shown all the same, but no design is loaded.
  w().sgCfgs->setCell(0, w().sgCfgs->row(), QString());
  gDeviceCount = 0;
  w().btnVDS->click();
  EXPECT_EQ(gDeviceCount, 0);  // nothing loaded
  EXPECT_EQ(titles.size(), 1);
  EXPECT_TRUE(senders.isEmpty());

  gComPort = -1;
  w().btnVDS->click();
  EXPECT_EQ(ui().texts(), QStringList{"Dongle is not connected"});
  EXPECT_EQ(titles.size(), 1);
}

}  // namespace
