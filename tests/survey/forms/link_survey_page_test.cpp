// The LINKS QUALITY page on a real project file: new, edit, copy and the
// three deletions of link-quality records, the notes of the selected record,
// the rows that cannot be selected, the context menu's actions and the grid
// icon of a record saved without a quality class. Rows are read back with the
// sqlite3 tool from the saved file.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>

#include "app/GridCellLook.h"
#include "app/UiServices.h"
#include "survey/LinkSurveyRecords.h"
#include "support/LinkSurveyWindow.h"
#include "survey/forms/dlgEditLocLinkQU.h"
#include "app/frmHelperRadioValues.h"

namespace {

// Drives the page through its own buttons and checks each effect from several sides: grid cells,
// the notes box, the dialogs shown and the saved rows. Records come either from addRecord or from
// an editor whose user is scripted in advance. Such a script, like a yes/no answer, has to be
// queued before the click that needs it, because the dialog opens inside that click. Grid row 0 is
// the heading, so the first record is in row 1 and a grid of n records has n + 1 rows, while an
// empty one keeps a blank row 1.
class LinkSurveyPage : public LinkSurveyWindow {
 protected:
  // The editor filled by a user: names, attenuation and, when given, a class.
  void fillEditor(const QString& from, const QString& to, const QString& attenuation,
                  int quality) {
    // Captures by value: the script runs at a later button click, when the arguments of this call
    // may be gone.
    m_dialogs.then<TdlgEditLocLinkQ>([=](TdlgEditLocLinkQ& d) {
      d.edtFromLocation->setText(from);
      d.edtToLocation->setText(to);
      d.edtAtt->setText(attenuation);
      // With a negative quality no class button is pressed and the editor's preset class 0 is what
      // gets saved.
      if (quality >= 0) d.qualityButtons[quality]->click();
      d.btnOk->click();
      EXPECT_EQ(d.ResultState, 1);
    });
  }
  // Column 6 holds the record's id; it comes as bytes so that it can be appended to the SQL text
  // of a query.
  QByteArray idOfRow(int row) const { return grid()->cell(6, row).toLatin1(); }
};

TEST_F(LinkSurveyPage, NewRecordsStartEmptyOnTheConfigurationsChannel) {
  // The channel 5 expected in the editor and in the saved rows comes from here, so a different
  // fixture channel stops the test at once.
  ASSERT_EQ(gCfgChannel, 5);
  m_dialogs.then<TdlgEditLocLinkQ>([](TdlgEditLocLinkQ& d) {
    EXPECT_EQ(d.windowTitle(), "Create a new location link quality record");
    EXPECT_EQ(d.cboChannel->currentText(), "5");
    EXPECT_EQ(d.edtArea->text(), "Hall");
    EXPECT_TRUE(d.edtFromLocation->text().isEmpty());
    EXPECT_TRUE(d.memNotes->toPlainText().isEmpty());
    EXPECT_EQ(d.edtsimatt->text(), "/");
    EXPECT_EQ(d.edtAtt->text(), QString::fromLatin1(RssiDbmText(0, -1)));
    EXPECT_EQ(d.selectedQuality(), 0);
    EXPECT_FALSE(d.cboDevices->isHidden());  // a configuration is selected
    EXPECT_EQ(d.marks().xPing, -1);
    EXPECT_EQ(d.ConfigurationChannel, 5);
    // The blanks are deliberate: the grid and the file must both hold "Stairs" without them.
    d.edtFromLocation->setText(QStringLiteral(" Stairs "));
    d.edtToLocation->setText(QStringLiteral("Roof"));
    d.edtAtt->setText(QStringLiteral("60"));
    d.qualityButtons[2]->click();
    d.btnOk->click();
  });
  w().btnLocLinkQadd->click();
  fillEditor(QStringLiteral("Cellar"), QStringLiteral("Garage"), QStringLiteral("45.5"), -1);
  w().btnLocLinkQadd->click();
  ASSERT_EQ(grid()->rowCount(), 3);
  EXPECT_EQ(grid()->row(), 2);
  EXPECT_EQ(grid()->cell(1, 1), "Stairs");
  EXPECT_EQ(grid()->cell(1, 2), "Cellar");
  // The typed attenuation is saved as a raw value in the rssi column, so the expected numbers go
  // through the same conversion.
  const int rssi60 = DbmToRssi(60, -1);
  const int rssi45 = DbmToRssi(45.5, -1);
  // Ordering by id puts the Stairs record first. The attenuation column stays -1 although 60 and
  // 45.5 were typed, because it holds the prediction and not the measurement; the four coordinates
  // are -1 because no marks were set.
  EXPECT_EQ(sqliteRows("SELECT rssi, quality, x_ping, y_ping, x_pong, y_pong, channel, attenuation "
                       "FROM rf_link_q_area ORDER BY id"),
            QStringLiteral("%1|2|-1|-1|-1|-1|5|-1\n%2|0|-1|-1|-1|-1|5|-1").arg(rssi60).arg(rssi45));
  EXPECT_EQ(text("SELECT location_ping FROM rf_link_q_area WHERE id = " + idOfRow(1)), "Stairs");
  EXPECT_TRUE(ui().texts().isEmpty());

  // A record saved without a class (a survey left without a result) is not
  // measured: the UNKNOWN icon.
  addRecord(QStringLiteral("X"), QStringLiteral("Y"), 1, 2, 3, 4, 5, -1);
  GridCellQuery q;
  // Only rowCells changes between the two checks, while q.row stays 3. The icon therefore follows
  // the quality in cell 4: -1 gives icon 6 and the 2 of row 1 gives icon 8.
  q.tag = 5;
  q.col = 7;
  q.row = 3;
  q.colCount = grid()->colCount();
  q.rowCells = grid()->rowCells(3);
  EXPECT_EQ(q.rowCells.value(4), "-1");
  EXPECT_EQ(GridCellPresentation(q).icon, 6);
  q.rowCells = grid()->rowCells(1);
  EXPECT_EQ(GridCellPresentation(q).icon, 8);
}

TEST_F(LinkSurveyPage, EditRenewsTheDateKeepsThePredictionAndTheRow) {
  addRecord(QStringLiteral("A"), QStringLiteral("B"), 1, 2, 3, 4, 5);
  addRecord(QStringLiteral("C"), QStringLiteral("D"), 10, 20, 30, 40, 6, 2, 6600, 90);
  addRecord(QStringLiteral("E"), QStringLiteral("F"), 1, 2, 3, 4, 5);
  // One old date for all three records makes the renewed one stand out; the list is then loaded
  // again, since the change went past the window.
  exec("UPDATE rf_link_q_area SET _date = 1000");
  w().loadLinkSurveys(areaId());
  grid()->setRow(2);
  m_dialogs.then<TdlgEditLocLinkQ>([](TdlgEditLocLinkQ& d) {
    EXPECT_EQ(d.windowTitle(), "Edit selected location link quality record");
    EXPECT_EQ(d.edtFromLocation->text(), "C");
    EXPECT_EQ(d.memNotes->toPlainText(), "n:C");
    EXPECT_EQ(d.cboChannel->currentText(), "6");
    // The prediction is stored in hundredths: 6600 is shown as 66.0.
    EXPECT_EQ(d.edtsimatt->text(), QString::fromLatin1(LevelText(66.0)));
    EXPECT_TRUE(d.edtsimatt->styleSheet().contains(QLatin1String("FF8000")));
    EXPECT_EQ(d.edtAtt->text(), QString::fromLatin1(RssiDbmText(90, -1)));
    EXPECT_EQ(d.selectedQuality(), 2);
    EXPECT_EQ(d.marks().xPong, 30);
    d.edtToLocation->setText(QStringLiteral("Dock"));
    // The list starts at channel 1, so index 8 is channel 9.
    d.cboChannel->setCurrentIndex(8);
    d.btnOk->click();
  });
  w().btnLocLinkQedit->click();
  EXPECT_EQ(grid()->row(), 2);
  EXPECT_EQ(grid()->cell(2, 2), "Dock");
  const QByteArray id = idOfRow(2);
  EXPECT_EQ(value("SELECT attenuation FROM rf_link_q_area WHERE id = " + id), 6600);
  EXPECT_EQ(value("SELECT channel FROM rf_link_q_area WHERE id = " + id), 9);
  // The attenuation text was left alone in the editor, so turning 90 into text and back must give
  // 90 again.
  EXPECT_EQ(value("SELECT rssi FROM rf_link_q_area WHERE id = " + id), 90);
  EXPECT_GT(value("SELECT _date FROM rf_link_q_area WHERE id = " + id), 1000);
  // The other two records keep their date, which shows that the save touched the edited one alone.
  EXPECT_EQ(value("SELECT COUNT(*) FROM rf_link_q_area WHERE _date = 1000"), 2);
  EXPECT_EQ(w().memLocLinkQ->toPlainText(), "n:C");
}

TEST_F(LinkSurveyPage, CopyNamesTheCopiedRowAndSelectsTheCopy) {
  addRecord(QStringLiteral("A"), QStringLiteral("B"), 1, 2, 3, 4, 5, 3, 1200, 80);
  addRecord(QStringLiteral("C"), QStringLiteral("D"), 1, 2, 3, 4, 5);
  grid()->setRow(1);
  w().btnLocLinkQcopy->click();
  // Two records, the copy and the heading. The copy goes to the end, row 3, and takes the
  // selection from its source in row 1.
  ASSERT_EQ(grid()->rowCount(), 4);
  EXPECT_EQ(grid()->row(), 3);
  EXPECT_EQ(grid()->cell(1, 3), "A");
  EXPECT_EQ(grid()->cell(13, 3), "1200");
  EXPECT_EQ(grid()->cell(4, 3), "3");
  EXPECT_EQ(grid()->cell(7, 3), "[copy of survey link #1]\r\nn:A");
  // The cell keeps the stored CR LF, but a QPlainTextEdit hands its text back with a bare line
  // feed.
  EXPECT_EQ(w().memLocLinkQ->toPlainText(), "[copy of survey link #1]\nn:A");
}

TEST_F(LinkSurveyPage, DeleteOneAllAndTheUnmeasured) {
  addRecord(QStringLiteral("A"), QStringLiteral("B"), 1, 2, 3, 4, 5, 0);
  addRecord(QStringLiteral("C"), QStringLiteral("D"), 1, 2, 3, 4, 5, 2);
  addRecord(QStringLiteral("E"), QStringLiteral("F"), 1, 2, 3, 4, 5, -1);
  addRecord(QStringLiteral("G"), QStringLiteral("H"), 1, 2, 3, 4, 5, 1);
  grid()->setRow(3);
  ui().answer(mrYes);
  w().btnLocLinkQdel->click();
  EXPECT_EQ(ui().texts(), QStringList{"Are you sure you want to delete the selected record ?"});
  EXPECT_EQ(records(), 3);
  // G moves up from row 4 into the deleted row's place, so the selection stays at 3 and the notes
  // must change to G's.
  EXPECT_EQ(grid()->row(), 3);
  EXPECT_EQ(grid()->cell(1, 3), "G");
  EXPECT_EQ(w().memLocLinkQ->toPlainText(), "n:G");

  ui().clear();
  // A, C and G are left with classes 0, 2 and 1. Class 0 counts as unmeasured, so A goes, and this
  // deletion asks no question.
  w().btnLocLinkQdelClick(LinkSurveyDeletion::Unmeasured);
  EXPECT_TRUE(ui().texts().isEmpty());
  EXPECT_EQ(sqliteRows("SELECT quality FROM rf_link_q_area ORDER BY id"), "2\n1");

  // The answer No has to leave both records in place; the same click is then repeated with Yes.
  ui().answer(mrNo);
  w().btnLocLinkQdelAll->click();
  EXPECT_EQ(ui().texts(), QStringList{"Are you sure you want to delete all records?"});
  EXPECT_EQ(records(), 2);
  ui().clear();
  ui().answer(mrYes);
  w().btnLocLinkQdelAll->click();
  EXPECT_EQ(records(), 0);
  EXPECT_EQ(sqliteRows("SELECT COUNT(*) FROM rf_link_q_area"), "0");
  // An emptied grid keeps its heading and one blank row, whose empty id cell tells it from a
  // record.
  EXPECT_EQ(grid()->rowCount(), 2);
  EXPECT_TRUE(grid()->cell(6, 1).isEmpty());
  // Nothing selected: the record actions do nothing.
  ui().clear();
  w().btnLocLinkQedit->click();
  w().btnLocLinkQcopy->click();
  w().btnLocLinkQdel->click();
  EXPECT_TRUE(ui().texts().isEmpty());
  EXPECT_EQ(records(), 0);
}

TEST_F(LinkSurveyPage, NotesOfTheSelectedRowAndRowsThatCannotBeSelected) {
  EXPECT_FALSE(w().sgLocLinkQSelectCell(grid(), 1));  // the empty grid's row
  addRecord(QStringLiteral("A"), QStringLiteral("B"), 1, 2, 3, 4, 5);
  addRecord(QStringLiteral("C"), QStringLiteral("D"), 1, 2, 3, 4, 5);
  // Moving the grid's row is enough to refresh the notes; no button is involved.
  grid()->setRow(2);
  EXPECT_EQ(w().memLocLinkQ->toPlainText(), "n:C");
  grid()->setRow(1);
  EXPECT_EQ(w().memLocLinkQ->toPlainText(), "n:A");
  EXPECT_FALSE(w().sgLocLinkQSelectCell(grid(), 0));
  // Called directly with no grid while the grid itself stands on row 1: the notes follow the row
  // passed in, not the sender or the current row.
  EXPECT_TRUE(w().sgLocLinkQSelectCell(nullptr, 2));
  EXPECT_EQ(w().memLocLinkQ->toPlainText(), "n:C");
}

TEST_F(LinkSurveyPage, TheContextMenuOffersThePageActions) {
  // The list includes the configuration's export button, which the menu offers beside the record
  // actions; a failure prints the object name of the button concerned.
  for (QPushButton* b : {w().btnLocLinkQadd, w().btnLocLinkQedit, w().btnLocLinkQcopy,
                         w().btnLocLinkQdel, w().btnLocLinkQdelAll, w().btnCfgExportToSurvey})
    EXPECT_TRUE(w().hasAction(b)) << b->objectName().toStdString();
  EXPECT_EQ(w().btnLocLinkQcopy->toolTip(), "Copy link survey");
  EXPECT_EQ(w().btnLocLinkQdelAll->toolTip(), "Delete all link surveys");
}

}  // namespace
