// The export of the designed links to the area survey end to end on a small
// design with a wall: the predictions the evaluation writes, the three
// choices, the unmeasured records deleted first or overwritten, the progress
// steps and both messages; CLOSE and a No to the no-walls question write
// nothing. And the choice dialog itself.
#include <QCheckBox>
#include <QProgressBar>
#include <QToolButton>

#include <algorithm>

#include "app/UiServices.h"
#include "meshgen/forms/dlgChoose2U.h"
#include "support/DialogLayout.h"
#include "survey/LinkSurveyRecords.h"
#include "support/LinkSurveyWindow.h"

namespace {

class SurveyExport : public LinkSurveyWindow {
 protected:
  void SetUp() override {
    LinkSurveyWindow::SetUp();
    smallDesign();
    w().MapAddWall(550, 100, 550, 700);
    w().MapSetMetricReference(100, 750, 300, 750, 1000);  // 20 pixels a metre
    ASSERT_EQ(gWallCount, 1);
    gWallsCorrection = -2;
    QObject::connect(w().pbOperation, &QProgressBar::valueChanged,
            [this](int v) { m_progress.append(v); });
    ui().clear();
  }
  void choose(int choice, bool del, bool overwrite) {
    m_dialogs.then<TdlgChoose2>([=](TdlgChoose2& d) {
      d.chkdel->setChecked(del);
      d.cboOverwrite->setChecked(overwrite);
      QPushButton* buttons[] = {d.btnOk, d.Button1, d.Button2};
      (choice < 0 ? d.btnCancel : buttons[choice])->click();
    });
  }
  void exportLinks() { w().btnCfgExportToSurvey->click(); }
  QList<qint64> predictions() const {
    QList<qint64> out;
    ProjectQuery q("SELECT attenuation FROM links ORDER BY rowid");
    for (; !q.eof(); q.next()) out << q.table().fieldAsInteger(QStringLiteral("attenuation"));
    return out;
  }
  QList<qint64> exported() const {
    QList<qint64> out;
    ProjectQuery q("SELECT attenuation FROM rf_link_q_area WHERE quality = 0 ORDER BY id");
    for (; !q.eof(); q.next()) out << q.table().fieldAsInteger(QStringLiteral("attenuation"));
    return out;
  }

  QList<int> m_progress;
};

TEST_F(SurveyExport, AllLinksWithTheirPredictionsAfterTheUnmeasuredAreDeleted) {
  addRecord(QStringLiteral("old"), QStringLiteral("plan"), 5, 5, 9, 9, 5, 0);
  addRecord(QStringLiteral("kept"), QStringLiteral("measured"), 5, 5, 9, 9, 5, 2);
  m_dialogs.then<TdlgChoose2>([](TdlgChoose2& d) {
    EXPECT_EQ(d.windowTitle(), "Export links to survey");
    EXPECT_TRUE(d.chkdel->isChecked());  // DOLDSV
    EXPECT_FALSE(d.cboOverwrite->isChecked());
    d.btnOk->click();
  });
  exportLinks();
  EXPECT_EQ(ui().texts(), QStringList{"Links exported!"});
  const QList<qint64> predicted = predictions();
  ASSERT_EQ(predicted.size(), 3);
  for (qint64 p : predicted) EXPECT_GT(p, 0);
  QList<qint64> sorted = exported();
  EXPECT_EQ(sorted, predicted);
  EXPECT_EQ(records(), 4);
  EXPECT_EQ(text("SELECT location_ping FROM rf_link_q_area WHERE quality = 2"), "kept");
  EXPECT_EQ(text("SELECT notes FROM rf_link_q_area ORDER BY id DESC LIMIT 1"),
            "Walls correction: -2 dB");
  // The sensor's link crosses the wall: its prediction is the higher one.
  EXPECT_EQ(grid()->rowCount(), 5);
  EXPECT_EQ(grid()->row(), 4);
  for (int step : {ExportProgress(0, 3), ExportProgress(1, 3), ExportProgress(2, 3)})
    EXPECT_TRUE(m_progress.contains(step)) << step;
  EXPECT_FALSE(w().lblElaborating->isVisible());
  EXPECT_EQ(sqliteRows("SELECT COUNT(*) FROM rf_link_q_area WHERE attenuation > 0"), "3");
}

TEST_F(SurveyExport, OnlyPrimaryOrOnlyCriticalLinks) {
  choose(kExportPrimaryLinks, true, false);
  exportLinks();
  EXPECT_EQ(exported().size(), 2);
  const QList<qint64> predicted = predictions();
  const qint64 highest = *std::max_element(predicted.begin(), predicted.end());
  const qint64 lowest = *std::min_element(predicted.begin(), predicted.end());
  ASSERT_GT(highest / 100, lowest / 100);
  // The maximum at the highest prediction's whole dB: that link and any
  // other at or above it.
  cfgMAXATTES = int(highest / 100);
  ui().clear();
  choose(kExportCriticalLinks, true, false);
  exportLinks();
  const QList<qint64> critical = exported();
  int expected = 0;
  for (qint64 p : predicted) expected += p >= cfgMAXATTES * 100 ? 1 : 0;
  EXPECT_EQ(critical.size(), expected);
  EXPECT_TRUE(critical.contains(highest));
  EXPECT_FALSE(critical.contains(lowest));
  EXPECT_EQ(ui().texts(), QStringList{"Links exported!"});

  // Nothing critical: the unmeasured are gone and nothing is written.
  cfgMAXATTES = 400;
  ui().clear();
  choose(kExportCriticalLinks, true, false);
  exportLinks();
  EXPECT_EQ(ui().texts(), QStringList{"There are no links to export!"});
  EXPECT_EQ(records(), 0);
  EXPECT_FALSE(w().lblElaborating->isVisible());
}

TEST_F(SurveyExport, OverwriteReplacesOnlyUnmeasuredRecordsOfTheSamePlaces) {
  // Link 0 (gateway - sensor) has an unmeasured record, link 1 a measured one.
  addRecord(QStringLiteral("plan"), QStringLiteral("G-S"), gDevX[1], gDevY[1], gDevX[0], gDevY[0], 5, 0);
  addRecord(QStringLiteral("done"), QStringLiteral("G-M"), gDevX[0], gDevY[0], gDevX[2], gDevY[2], 5,
            3, -1, 60);
  choose(kExportAllLinks, false, true);
  exportLinks();
  EXPECT_EQ(records(), 3);
  EXPECT_EQ(value("SELECT COUNT(*) FROM rf_link_q_area WHERE location_ping = ?",
                  {dbText(QStringLiteral("plan"))}),
            0);
  EXPECT_EQ(value("SELECT rssi FROM rf_link_q_area WHERE quality = 3"), 60);
  EXPECT_EQ(value("SELECT attenuation FROM rf_link_q_area WHERE quality = 3"), -1);
  EXPECT_EQ(exported().size(), 2);

  // Without overwrite the records that match stay: nothing new.
  ui().clear();
  choose(kExportAllLinks, false, false);
  exportLinks();
  EXPECT_EQ(records(), 3);
  EXPECT_EQ(ui().texts(), QStringList{"Links exported!"});
}

TEST_F(SurveyExport, CloseAndANoWithoutWallsWriteNothing) {
  addRecord(QStringLiteral("old"), QStringLiteral("plan"), 5, 5, 9, 9, 5, 0);
  choose(-1, false, true);
  exportLinks();
  EXPECT_FALSE(cfgDOLDSV);
  EXPECT_TRUE(cfgOOLDSV);
  EXPECT_TRUE(ui().texts().isEmpty());
  EXPECT_EQ(records(), 1);
  EXPECT_TRUE(m_progress.isEmpty());

  w().MapDeleteWall(0);
  ASSERT_EQ(gWallCount, 0);
  ui().answer(mrNo);
  choose(kExportAllLinks, true, false);
  exportLinks();
  ASSERT_EQ(ui().texts().size(), 1);
  EXPECT_TRUE(ui().texts()[0].startsWith(
      "Without walls the links attenuation simulation will be not realistic."));
  EXPECT_EQ(records(), 1);
  EXPECT_TRUE(m_progress.isEmpty());
}

TEST_F(SurveyExport, TheChoiceDialogStartsCollapsedAndOpensItsOptions) {
  ProgramLookScope look;
  TdlgChoose2 d(&w());
  d.SetOptions(true, false);
  d.show();
  QApplication::processEvents();
  EXPECT_FALSE(d.expanded());
  EXPECT_FALSE(d.pnladv->isVisible());
  EXPECT_GE(d.height(), TdlgChoose2::kCollapsedHeight);
  EXPECT_EQ(layoutFaults(d), QStringList());
  d.btnEnlarge1->click();
  QApplication::processEvents();
  EXPECT_TRUE(d.pnladv->isVisible());
  EXPECT_GE(d.height(), TdlgChoose2::kExpandedHeight);
  EXPECT_EQ(layoutFaults(d), QStringList());
  d.close();  // the window's own close leaves no choice
  int choice = 5;
  bool del = false, overwrite = true;
  d.GetChoice(choice, del, overwrite);
  EXPECT_EQ(choice, -1);
  EXPECT_TRUE(del);
  EXPECT_FALSE(overwrite);
}

}  // namespace
