// The DIAGNOSTIC page's record operations through its grid and the context
// menu: selecting stored diagnostics, notes, deleting, and the floor plan
// as a record's picture.
#include <QAction>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QSlider>

#include "support/DiagWindow.h"

#include "app/AppGlobals.h"
#include "app/forms/ModalRunner.h"
#include "project/ProjectDb.h"
#include "diagnostics/NetworkTable.h"
#include "editor/forms/dlgEditSiteU.h"
#include "design/frmHelperDesign.h"
#include "diagnostics/forms/frmHelperDiagView.h"
#include "diagnostics/frmHelperDiagStatements.h"
#include "project/frmHelperDiagRecords.h"

namespace {

class DiagPage : public DiagWindow {
 protected:
  // Three records, the middle one with a low battery reported by D1 (slot 2).
  void SetUp() override {
    DiagWindow::SetUp();
    for (int i = 0; i < 3; ++i) {
      m_ids[i] = AddDiagnostic(cfgId(), QStringLiteral("notes %1").arg(i),
                                          QStringLiteral("log %1").arg(i));
    }
    DeviceRegisterSet d1;
    d1.clear();
    d1.registers1to19[0] = 0x60;
    AddDiagnosticDeviceReg(m_ids[1], 2, d1);
    w().loadDiagnostics(cfgId());
    ui().clear();
  }
  StringGrid* grid() const { return w().sgDiagnostic; }
  int d1() const { return DeviceIndexBySlot(2); }
  // The context menu of the grid on a row, and one of its entries chosen.
  void choose(const char* entry, int row) {
    const QRect cell = grid()->cellRect(1, row);
    w().sgAreasMouseDown(grid(), grid()->viewport()->mapToGlobal(cell.center()), cell.center());
    w().sgAreasClick(grid());
    QAction* chosen = nullptr;
    for (QAction* a : w().PopupMenu1->actions())
      if (a->objectName() == QLatin1String(entry)) chosen = a;
    w().PopupMenu1->hide();
    ASSERT_NE(chosen, nullptr) << entry;
    chosen->trigger();
  }
  int records() { return int(scalar("SELECT COUNT(*) FROM diagnostic")); }
  int m_ids[3] = {};
};

TEST_F(DiagPage, RowsShowTheirStoredDiagnostic) {
  ASSERT_EQ(grid()->rowCount(), 4);
  EXPECT_EQ(grid()->cell(0, 1), QString::number(m_ids[2]));  // newest first
  EXPECT_EQ(grid()->cell(7, 1), QStringLiteral("3"));
  EXPECT_EQ(w().memDiagNotes->toPlainText(), QStringLiteral("notes 2"));
  EXPECT_EQ(gDiagBattery[d1()], -1);
  grid()->setRow(2);
  EXPECT_EQ(w().memDiagLog->toPlainText(), QStringLiteral("log 1"));
  EXPECT_EQ(gDiagBattery[d1()], 4);
  // The shown row is not loaded again.
  w().memDiagNotes->setPlainText(QStringLiteral("typed"));
  EXPECT_TRUE(w().sgDiagnosticSelectCell(grid(), 2));
  EXPECT_EQ(w().memDiagNotes->toPlainText(), QStringLiteral("typed"));
  EXPECT_TRUE(w().sgDiagnosticSelectCell(nullptr, 2));  // without sender it is
  EXPECT_EQ(w().memDiagNotes->toPlainText(), QStringLiteral("notes 1"));
  // Header and empty rows are refused; the grid keeps the shown row.
  EXPECT_FALSE(w().sgDiagnosticSelectCell(grid(), 0));
  grid()->setRowCount(5);
  grid()->setRow(4);
  EXPECT_EQ(grid()->row(), 2);
  EXPECT_EQ(w().memDiagNotes->toPlainText(), QStringLiteral("notes 1"));
}

TEST_F(DiagPage, NoSecondQueryWhileAResultIsOpen) {
  {
    ProjectQuery open("SELECT * FROM diagnostic");
    LoadStoredDiagnostic(2);
    EXPECT_EQ(w().memDiagNotes->toPlainText(), QStringLiteral("notes 2"));
  }
  LoadStoredDiagnostic(2);
  EXPECT_EQ(w().memDiagNotes->toPlainText(), QStringLiteral("notes 1"));
}

TEST_F(DiagPage, NotesAreEditedWithOkAndKeptOnCancel) {
  setModalRunner([](QDialog& dialog) { dialog.close(); });
  choose("btnEditDiag", 1);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM diagnostic WHERE notes = ?", {dbText(QStringLiteral("notes 2"))}), 1);
  setModalRunner([](QDialog& dialog) {
    auto& editor = dynamic_cast<TdlgEditSite&>(dialog);
    EXPECT_EQ(editor.memDetails->toPlainText(), QStringLiteral("notes 2"));
    editor.memDetails->setPlainText(QStringLiteral("checked after the repair"));
    editor.btnOkClick();
  });
  choose("btnEditDiag", 1);
  setModalRunner(nullptr);
  EXPECT_EQ(w().memDiagNotes->toPlainText(), QStringLiteral("checked after the repair"));
  EXPECT_EQ(grid()->cell(3, 1), QStringLiteral("checked after the repair"));
}

TEST_F(DiagPage, DeleteOneAndAllWithTheirQuestions) {
  gProjectModified = false;
  ui().answer(mrNo);
  choose("btnDelDiag", 3);
  EXPECT_EQ(records(), 3);
  EXPECT_FALSE(gProjectModified);
  EXPECT_EQ(grid()->row(), 3);
  ui().answer(mrYes);
  choose("btnDelDiag", 3);  // the oldest, the last row
  EXPECT_EQ(records(), 2);
  EXPECT_EQ(grid()->rowCount(), 3);
  EXPECT_EQ(grid()->row(), 2);  // the new last row
  EXPECT_EQ(w().memDiagNotes->toPlainText(), QStringLiteral("notes 1"));
  EXPECT_EQ(ui().texts(), (QStringList{QStringLiteral("Are you sure you want to delete the selected record ?"),
                                       QStringLiteral("Are you sure you want to delete the selected record ?")}));
  ui().answer(mrYes);
  choose("btnDelDiagAll", 1);
  EXPECT_EQ(records(), 0);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM diagnostic_device_reg"), 0);
  EXPECT_EQ(grid()->rowCount(), 2);
  EXPECT_TRUE(grid()->cell(0, 1).isEmpty());
  EXPECT_TRUE(w().memDiagNotes->toPlainText().isEmpty());
}

TEST_F(DiagPage, TheFloorPlanAsTheRecordsPicture) {
  const QString temporary = gUserDir + QStringLiteral("_tmp.jpg");
  w().SetDiagnosticImage();  // no picture yet: nothing asked
  EXPECT_TRUE(ui().texts().isEmpty());
  EXPECT_EQ(grid()->cell(6, 1), QStringLiteral("1"));
  EXPECT_FALSE(QFile::exists(temporary));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM diagnostic WHERE picture IS NOT NULL"), 1);

  ui().answer(mrNo);
  w().SetDiagnosticImage();
  EXPECT_EQ(ui().texts(), QStringList{QStringLiteral("Do you want to change the diagnostic image?")});

  // Too big to render: the warning, the old picture kept, no file left.
  const QByteArray before = [] {
    auto t = gProjectDb->getTable("SELECT picture FROM diagnostic WHERE picture IS NOT NULL");
    return t->fieldAsBlob(QStringLiteral("picture"));
  }();
  w().tbCfgZoom->setValue(9);  // the floor plan at a zoom beyond the picture's limit
  w().tbCfgZoomChange(nullptr);
  ui().clear();
  ui().answer(mrYes);
  w().SetDiagnosticImage();
  EXPECT_EQ(ui().texts().last(),
            QStringLiteral("The screenshot is too big for the report. Please reduce the zoom and retry."));
  EXPECT_FALSE(QFile::exists(temporary));
  auto t = gProjectDb->getTable("SELECT picture FROM diagnostic WHERE picture IS NOT NULL");
  EXPECT_EQ(t->fieldAsBlob(QStringLiteral("picture")), before);
}

}  // namespace

namespace {

// The records grid: its shown columns fill it, none cuts what it holds
// (headers included), and the date and time show whole.
TEST_F(DiagPage, TheRecordsGridSizesItsColumnsToTheGridAndTheirTexts) {
  w().resize(1280, 800);
  QApplication::processEvents();
  const QByteArray shots = qgetenv("QV_SHOT_DIR");
  if (!shots.isEmpty()) w().grab().save(QString::fromLocal8Bit(shots) + "/diag_records.png");
  StringGrid* g = grid();
  int shown = 0;
  for (int c = 0; c < g->colCount() && g->colWidth(c) > 1; ++c) shown = c + 1;
  ASSERT_EQ(shown, 3);
  const QRect last = g->cellRect(shown - 1, 0);
  EXPECT_LE(last.right(), g->viewport()->width());
  EXPECT_GE(last.right(), g->viewport()->width() - 2);  // no room left unused
  for (int c = 0; c < shown; ++c) EXPECT_GE(g->colWidth(c), TfrmMain::sgAreasCellWidth(g, c)) << c;
  for (int row = 1; row < g->rowCount(); ++row)
    for (int c = 0; c < shown; ++c) EXPECT_EQ(g->cellHint(c, row), QString()) << c << ' ' << row;
}

}  // namespace
