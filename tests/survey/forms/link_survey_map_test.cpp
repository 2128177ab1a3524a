// Survey records from the links of the design and the measurement of a link
// from the maps: matching in either orientation and on a backup channel,
// the open-or-create question (also from a double click on the DESIGN map),
// the silent form with and without replace, the link texts and the
// walls-correction notes; the COMMISSIONING and DIAGNOSTIC measurement
// through the simulated dongle and its log entry.
#include <QCheckBox>
#include <QPlainTextEdit>

#include "app/UiServices.h"
#include "survey/LinkSurveyRecords.h"
#include "support/LinkSurveyWindow.h"
#include "survey/forms/dlgEditLocLinkQU.h"
#include "survey/forms/dlgLinkScanU.h"
#include "app/frmHelperFormat.h"
#include "design/frmHelperDesign.h"
#include "design/frmHelperLinks.h"
#include "editor/map/frmHelperMapHits.h"
#include "project/frmHelperConfigurations.h"

namespace {

// Calls CreateSurveyFromLink and MeasureCfgLinkQuality on the main window and checks the database
// rows, the survey grid, the messages and the log they leave behind. SetUp lays a small design
// over the fixture's area, so links and devices are addressed by their index in the global arrays.
// Answers and dialog handlers are queued before the call that needs them. Where a test changes
// records by SQL or through the silent form, it reloads the grid before it relies on a match.
class LinkSurveyFromLinks : public LinkSurveyWindow {
 protected:
  void SetUp() override {
    LinkSurveyWindow::SetUp();
    smallDesign();
    ui().clear();
  }
  QPoint at(int device) const { return QPoint(gDevX[device], gDevY[device]); }
  // Column 6 of the survey grid holds the record id, as bytes so that it can be appended to an SQL
  // text.
  QByteArray idOfRow(int row) const { return grid()->cell(6, row).toLatin1(); }
  QStringList surveyCommands() const {
    QStringList out;
    for (const QByteArray& t : dongle.commandTexts())
      if (t.startsWith("SURVEY")) out << QString::fromLatin1(t);
    return out;
  }
};

TEST_F(LinkSurveyFromLinks, AMatchingRecordOpensInEitherOrientationAndOnABackupChannel) {
  // Link 2 runs from the sensor (1) to the call point (2); the record is
  // drawn the other way round, on the backup channel 6.
  addRecord(QStringLiteral("X"), QStringLiteral("Y"), 1, 1, 2, 2, 5);
  // The first record lies at unrelated points and must be passed over; only this second one fits
  // the link, which is why row 2 is expected to be selected.
  addRecord(QStringLiteral("CP"), QStringLiteral("Sensor"), gDevX[2], gDevY[2], gDevX[1], gDevY[1], 6);
  m_dialogs.then<TdlgEditLocLinkQ>([](TdlgEditLocLinkQ& d) {
    EXPECT_EQ(d.windowTitle(), "Edit selected location link quality record");
    EXPECT_EQ(d.edtFromLocation->text(), "CP");
    d.btnCancel->click();
  });
  // The second argument 0 asks for the form with dialogs, the third is the replace flag. A match
  // opens at once, without the question.
  w().CreateSurveyFromLink(2, 0, 0);
  EXPECT_EQ(grid()->row(), 2);
  EXPECT_TRUE(ui().texts().isEmpty());

  // On a channel outside the configuration's the user is asked.
  exec("UPDATE rf_link_q_area SET channel = 7");
  // The SQL went past the window, so the grid still holds the old channels until it is loaded
  // again.
  w().loadLinkSurveys(areaId());
  ui().answer(mrNo);
  w().CreateSurveyFromLink(2, 0, 0);
  EXPECT_EQ(ui().texts(), QStringList{"Do you want to create a survey record from this link?"});
  EXPECT_EQ(records(), 2);
  // Still the one dialog from the first half: the refusal opened no editor and wrote no record.
  EXPECT_EQ(m_dialogs.shown(), 1);
}

TEST_F(LinkSurveyFromLinks, ACreatedRecordCarriesTheLinkTextsAndPlaces) {
  // A correction is set, yet the notes must stay empty below, because this link has no prediction
  // (shown as "/") that it could apply to.
  gWallsCorrection = -3;
  ui().answer(mrYes);
  m_dialogs.then<TdlgEditLocLinkQ>([this](TdlgEditLocLinkQ& d) {
    EXPECT_EQ(d.windowTitle(), "Create a new location link quality record");
    EXPECT_EQ(d.edtFromLocation->text(), DeviceLinkText(0));
    EXPECT_EQ(d.edtToLocation->text(), "Kitchen (device #" + AddressLabel(2) +
                                           " add:" + QString::number(gDevAddress[1]) + ")");
    // The link's first end becomes the ping marker and its other end the pong marker, in the
    // unscaled coordinates of the design.
    EXPECT_EQ(d.marks().xPing, gDevX[0]);
    EXPECT_EQ(d.marks().yPong, gDevY[1]);
    EXPECT_EQ(d.edtsimatt->text(), "/");
    EXPECT_TRUE(d.memNotes->toPlainText().isEmpty());
    d.edtAtt->setText(QStringLiteral("50"));
    d.btnOk->click();
  });
  w().CreateSurveyFromLink(0, 0, 0);
  ASSERT_EQ(records(), 1);
  EXPECT_EQ(grid()->row(), 1);
  EXPECT_EQ(grid()->cell(2, 1).left(7), "Kitchen");
  // The 50 typed in the editor is the measured value. The attenuation column holds the prediction,
  // which stays at -1.
  EXPECT_EQ(value("SELECT attenuation FROM rf_link_q_area"), -1);
  EXPECT_EQ(value("SELECT channel FROM rf_link_q_area"), 5);
  EXPECT_EQ(value("SELECT x_pong FROM rf_link_q_area"), gDevX[1]);
  // Cancel writes nothing.
  ui().answer(mrYes);
  m_dialogs.then<TdlgEditLocLinkQ>([](TdlgEditLocLinkQ& d) { d.btnCancel->click(); });
  w().CreateSurveyFromLink(1, 0, 0);
  EXPECT_EQ(records(), 1);
}

TEST_F(LinkSurveyFromLinks, TheSilentFormWritesOnceAndReplacesOnlyUnmeasuredRecords) {
  gWallsCorrection = -3;
  // The value is written to the database and reaches gLinkAtten only through LoadDesign, in
  // hundredths: 66.5 becomes 6650.
  SetLinkAttenuation(cfgId(), gLinkFather[1], gLinkChild[1], 66.5);
  LoadDesign(cfgId());
  ASSERT_EQ(gLinkAtten[1], 6650);
  // With the second argument 1 there is neither a question nor an editor; the record is written
  // directly with raw value and quality 0, which marks it as not measured.
  w().CreateSurveyFromLink(1, 1, 0);
  EXPECT_TRUE(ui().texts().isEmpty());
  EXPECT_EQ(m_dialogs.shown(), 0);
  ASSERT_EQ(records(), 1);
  EXPECT_EQ(grid()->rowCount(), 2);  // the caller reloads
  EXPECT_TRUE(grid()->cell(6, 1).isEmpty());
  EXPECT_EQ(text("SELECT notes FROM rf_link_q_area"), "Walls correction: -3 dB");
  EXPECT_EQ(value("SELECT attenuation FROM rf_link_q_area"), 6650);
  EXPECT_EQ(sqliteRows("SELECT rssi, quality, channel FROM rf_link_q_area"), "0|0|5");
  // The new record has to be in the grid before the second call can find it; the count of 1 then
  // shows that no duplicate was written.
  w().loadLinkSurveys(areaId());
  w().CreateSurveyFromLink(1, 1, 0);
  EXPECT_EQ(records(), 1);

  // Replace: an unmeasured match is written again with the new prediction.
  SetLinkAttenuation(cfgId(), gLinkFather[1], gLinkChild[1], 70);
  LoadDesign(cfgId());
  gWallsCorrection = 2;
  // The replace flag is now 1. The row count stays at 1 while the prediction and the note change,
  // so the old values have given way to the new ones.
  w().CreateSurveyFromLink(1, 1, 1);
  ASSERT_EQ(records(), 1);
  EXPECT_EQ(value("SELECT attenuation FROM rf_link_q_area"), 7000);
  EXPECT_EQ(text("SELECT notes FROM rf_link_q_area"), "Walls correction: 2 dB");

  // A measured match stays as it was.
  w().loadLinkSurveys(areaId());
  exec("UPDATE rf_link_q_area SET quality = 2, rssi = 77");
  w().loadLinkSurveys(areaId());
  // The id is kept because a record deleted and written anew could look the same; the queries by
  // this id show that the very same row is still there.
  const QByteArray measured = idOfRow(1);
  w().CreateSurveyFromLink(1, 1, 1);
  EXPECT_EQ(records(), 1);
  EXPECT_EQ(value("SELECT rssi FROM rf_link_q_area WHERE id = " + measured), 77);
  EXPECT_EQ(value("SELECT attenuation FROM rf_link_q_area WHERE id = " + measured), 7000);
}

TEST_F(LinkSurveyFromLinks, ADoubleClickOnADesignLinkOffersItsRecord) {
  ASSERT_TRUE(w().cboDesignShowLinks->isChecked());
  // The middle of the drawn link between the sensor and the call point.
  int link = -1;
  QPoint mid;
  for (int k = 0; k < gLinkCount; ++k) {
    int fx, fy, cx, cy, type, father, child;
    LinkEndPoints(k, fx, fy, cx, cy, type, father, child);
    // The sum is 3 for the pair 1 and 2 in either order, so the test does not depend on which end
    // is the father.
    if (father + child == 3) {
      link = k;
      mid = QPoint((fx + cx) / 2, (fy + cy) / 2);
    }
  }
  ASSERT_NE(link, -1);
  const int x = MapToScreen(mid.x());
  const int y = MapToScreen(mid.y());
  int hit = -1;
  // Checked before the double click, so that a wrong screen position fails here and is not
  // mistaken for a missing question.
  ASSERT_TRUE(HitLink(x, y, hit));
  ui().answer(mrNo);
  doubleClick(x, y);
  EXPECT_EQ(ui().texts(), QStringList{"Do you want to create a survey record from this link?"});
  EXPECT_EQ(records(), 0);
}

TEST_F(LinkSurveyFromLinks, CommissioningMeasuresOnTheDefaultIdentity) {
  EditConfiguration(cfgId(), kKeepNumber, kKeepNumber, kKeepNumber, 0xAB, 0xCD, 0xEF,
                               kKeepText(), kKeepText());
  w().ReloadProject(true);
  w().CreateSurveyFromLink(-1, 0, 0);  // no record row: nothing
  // Column 3 holds the first sync byte in decimal, 0xAB as "171". This makes sure the
  // configuration really has its own sync word, so that the $11:$22:$33 in the dialog cannot come
  // from it.
  ASSERT_EQ(w().sgCfgs->cell(3, w().sgCfgs->row()), QString::number(0xAB));
  w().memCfgCommLog->setPlainText(QStringLiteral("earlier"));
  m_dialogs.then<TdlgLinkScan>([](TdlgLinkScan& s) {
    EXPECT_EQ(s.windowTitle(), "Link quality measurement #" + AddressLabel(2) +
                                   " <-> #" + AddressLabel(3));
    EXPECT_EQ(s.edtSync->text(), "$11:$22:$33");
    s.btnScanStart->click();
    ASSERT_TRUE(Clock::waitFor(15000, [&] { return s.run().resultRssi() != -1; }));
    s.btnScanStop->click();
    s.btnOk->click();
  });
  EXPECT_TRUE(w().MeasureCfgLinkQuality(2, true));
  const QStringList sent = surveyCommands();
  ASSERT_FALSE(sent.isEmpty());
  // The flag true selects the default sync word, and the command must carry it too, together with
  // the configuration's channel 5.
  EXPECT_TRUE(sent[0].endsWith(" 11 22 33 00")) << sent[0].toStdString();
  EXPECT_TRUE(sent[0].contains(QStringLiteral(" 05 "))) << sent[0].toStdString();
  const QStringList log = w().memCfgCommLog->toPlainText().split(u'\n');
  // The four lines are the earlier text, an empty separator, the tested pair and the result, so
  // the log is appended to and not replaced.
  ASSERT_EQ(log.size(), 4);
  EXPECT_TRUE(log[1].isEmpty());
  EXPECT_EQ(log[2], "Test link devices #" + AddressLabel(2) + " <-> #" +
                        AddressLabel(3));
  EXPECT_TRUE(log[3].startsWith("Attenuation = ")) << log[3].toStdString();
  EXPECT_TRUE(log[3].endsWith("]")) << log[3].toStdString();
  // Cancel logs only the empty line.
  m_dialogs.then<TdlgLinkScan>([](TdlgLinkScan& s) { s.btnCancel->click(); });
  // The call returns true although the user cancelled: the value says that the dialog could be
  // opened, not that a result exists.
  EXPECT_TRUE(w().MeasureCfgLinkQuality(2, true));
  EXPECT_EQ(w().memCfgCommLog->toPlainText().split(u'\n').size(), 5);
}

TEST_F(LinkSurveyFromLinks, DiagnosticNeedsTheNetworksSyncWord) {
  w().memDiagLog->clear();
  EditConfiguration(cfgId(), kKeepNumber, kKeepNumber, kKeepNumber, 0, 0, 0,
                               kKeepText(), kKeepText());
  w().ReloadProject(true);
  // With the flag false the configuration's own sync word is used, and three zero bytes count as
  // none: the call reports this and returns false before a dialog opens.
  EXPECT_FALSE(w().MeasureCfgLinkQuality(2, false));
  EXPECT_EQ(ui().texts(), QStringList{"The network is not commissioned (sync word is not assigned)."});
  EXPECT_EQ(m_dialogs.shown(), 0);

  EditConfiguration(cfgId(), kKeepNumber, kKeepNumber, kKeepNumber, 0xAB, 0xCD, 0xEF,
                               kKeepText(), kKeepText());
  w().ReloadProject(true);
  ui().clear();
  m_dialogs.then<TdlgLinkScan>([](TdlgLinkScan& s) {
    EXPECT_EQ(s.edtSync->text(), "$AB:$CD:$EF");
    EXPECT_EQ(s.edtChComm->text(), "5");
    s.btnCancel->click();
  });
  EXPECT_TRUE(w().MeasureCfgLinkQuality(2, false));

  gComPort = -1;
  EXPECT_FALSE(w().MeasureCfgLinkQuality(2, false));
  // The messages were last cleared before the successful call, so this exact list also shows that
  // that call reported nothing.
  EXPECT_EQ(ui().texts(), QStringList{"Dongle is not connected"});
}

}  // namespace
