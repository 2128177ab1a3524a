// The RF ENERGY SCAN page on a real project file with the simulated dongle
// connected: a new scan stored as the area's record, editing its location
// and position, deleting it, the channel switches in the grid's header, and
// the record editor's picture panel.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

#include "app/MainWindowGlobals.h"
#include "dongle/DongleGlobals.h"
#include "dongle/Qmx2COM.h"
#include "support/SimDongleStart.h"
#include "support/SiteWindow.h"
#include "editor/forms/dlgEditAreaU.h"
#include "sim/SimDongle.h"
#include "sim/SimEnergyScan.h"
#include "survey/forms/dlgEditEnergyScanU.h"
#include "survey/forms/dlgEnergyScanU.h"
#include "survey/forms/dlgLocLinkQwizardU.h"

using sim::SimEnergyScan;

namespace {

// Drives the main window's survey page through its own buttons and grid, then checks the grid
// cells, the rf_energy_scan table and the commands the simulated dongle received. Dialogs and
// message boxes are answered ahead of time: a handler or answer is queued first, and the click
// that opens the dialog follows, so that order matters throughout. The set-up adds an area through
// its editor, so one dialog is already counted when a test body starts. The channels a scan covers
// come from the global cfgRFCH switches, which each scanning test sets before it starts a scan.
class ScanPage : public SiteWindow {
 protected:
  void SetUp() override {
    // A fatal assertion leaves only the function it stands in; the macro makes SetUp stop as well.
    // The dongle and its scan script are put in place before the project starts, because the start
    // is expected to end with gComPort on the simulated port.
    ASSERT_NO_FATAL_FAILURE(prepareSimDongleStart(m_env, dongle));
    scan.install(dongle);
    for (int c = 0; c < 18; ++c) {
      SimEnergyScan::Channel script;
      // Each channel gets a level of its own, so a stored value tells which channel it came from:
      // channel 1 gives 152, channel 12 gives 174.
      script.levels = {150 + 2 * c};
      scan.setChannel(c, script);
    }
    startWithNewProject();
    ASSERT_EQ(gComPort, kSimDongleCom);
    addArea(QStringLiteral("Ground floor"));
    w().pcMain->setActivePage(w().tsSurvey);
    w().pcSurvey->setActivePage(w().tsSurveyEnergyScan);
    w().show();
    QApplication::processEvents();
  }
  void TearDown() override {
    // gtest runs TearDown even after a fatal failure in SetUp, hence the null check. The pump and
    // the connection end here, while the simulated dongle is still alive as a member of the
    // fixture.
    if (gDongle) {
      gDongle->SetReceivePump(false);
      gDongle->Disconnect();
    }
    SiteWindow::TearDown();
  }

  void addArea(const QString& name) {
    // The handler is queued before the click that opens the editor. It captures the name by value,
    // as it runs later from inside the dialog.
    m_dialogs.then<TdlgEditArea>([name](TdlgEditArea& d) {
      d.edtName->setText(name);
      d.btnOk->click();
    });
    w().btnAddArea->click();
  }
  // Column 0 of the areas grid holds the record id, so this is the id of the selected area.
  int areaId() const { return m_window->sgAreas->cell(0, m_window->sgAreas->row()).toInt(); }
  StringGrid* grid() { return w().sgScanLocations; }

  // A scan of the enabled channels with a one-second dwell, stored as `location`.
  void newScan(const QString& location) {
    m_dialogs.then<TdlgEnergyScan>([location](TdlgEnergyScan& d) {
      d.cboScanSamples->setCurrentText(QStringLiteral("1"));
      d.btnScanStart->click();
      // A failed assertion here leaves only the handler, before OK is pressed; the calling test
      // goes on and fails on its own checks.
      ASSERT_TRUE(Clock::waitFor(150000, [&] { return !d.scanning(); }));
      d.edtLocation->setText(location);
      d.btnOk->click();
    });
    w().btnEnergyScanAdd->click();
    // With the list emptied here, a test that compares m_ui.texts() later sees only the boxes of
    // its own steps.
    m_ui.clear();  // "Scan executed!"
  }
  // Sends only a press, without a release, straight to the grid's viewport. The point is in
  // viewport coordinates, the same ones gScanColumnX is compared with.
  void pressGrid(const QPoint& at, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* viewport = grid()->viewport();
    QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), button, button,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
  }
  // Paints at once instead of waiting for the event loop. The header test calls this before it
  // reads the column positions from gScanColumnX.
  void paintGrid() {
    grid()->viewport()->repaint();
    QApplication::processEvents();
  }
  // Keeps the order of sending, so tests can check both how many channels were scanned and in
  // which sequence.
  QList<QByteArray> scanCommands() const {
    QList<QByteArray> starts;
    for (const QByteArray& text : dongle.commandTexts())
      if (text.startsWith("ENERGY-SCAN")) starts.append(text);
    return starts;
  }

  // Declared before scan, so scan is destroyed first, while the dongle it was installed on still
  // exists.
  sim::SimDongle dongle;
  SimEnergyScan scan;
};

TEST_F(ScanPage, NewScanBecomesTheSelectedLastRecordOfTheArea) {
  std::fill(std::begin(cfgRFCH), std::end(cfgRFCH), false);
  cfgRFCH[1] = cfgRFCH[12] = true;
  newScan(QStringLiteral("Reception"));
  newScan(QStringLiteral("Kitchen"));
  // The header is row 0, so two records give three rows and the newest one sits in row 2.
  ASSERT_EQ(grid()->rowCount(), 3);
  EXPECT_EQ(grid()->row(), 2);
  EXPECT_EQ(grid()->cell(2, 2), "Kitchen");
  EXPECT_EQ(grid()->cell(1, 2).toInt(), areaId());
  EXPECT_EQ(value("SELECT COUNT(*) FROM rf_energy_scan"), 2);
  const QByteArray id = grid()->cell(0, 2).toLatin1();
  EXPECT_EQ(value("SELECT rssi1 FROM rf_energy_scan WHERE id = " + id), 152);
  // The expected value is 64 plus a quarter of the level in whole numbers: 152 / 4 = 38 gives 102.
  // For channel 12 below, 2 * 64 + 174 / 4 = 128 + 43 = 171.
  EXPECT_EQ(value("SELECT quality1 FROM rf_energy_scan WHERE id = " + id), 64 + 152 / 4);
  EXPECT_EQ(value("SELECT rssi12 FROM rf_energy_scan WHERE id = " + id), 174);
  EXPECT_EQ(value("SELECT quality12 FROM rf_energy_scan WHERE id = " + id), 2 * 64 + 174 / 4);
  // A channel that is switched off still has its columns in the record, with -1 as its level and
  // 63 as its quality.
  EXPECT_EQ(value("SELECT rssi5 FROM rf_energy_scan WHERE id = " + id), -1);
  EXPECT_EQ(value("SELECT quality5 FROM rf_energy_scan WHERE id = " + id), 63);
  // -1 stands for a location that has not been placed on the area's picture.
  EXPECT_EQ(value("SELECT x FROM rf_energy_scan WHERE id = " + id), -1);
  EXPECT_EQ(value("SELECT type FROM rf_energy_scan WHERE id = " + id), 0);
  // Two enabled channels in each of two scans make four start commands.
  EXPECT_EQ(scanCommands().size(), 4);
  // The screenshot is taken only when the environment variable names a folder; the checks above do
  // not depend on it.
  const QByteArray shots = qgetenv("QV_SHOT_DIR");
  if (!shots.isEmpty()) {
    paintGrid();
    w().grab().save(QString::fromLocal8Bit(shots) + "/energy_scan_page.png");
  }
}

TEST_F(ScanPage, CancelWritesNothingAndNoDongleIsRefused) {
  m_dialogs.then<TdlgEnergyScan>([](TdlgEnergyScan& d) { d.btnCancel->click(); });
  w().btnEnergyScanAdd->click();
  EXPECT_EQ(value("SELECT COUNT(*) FROM rf_energy_scan"), 0);
  // An empty grid keeps one blank row below its header, so the row count alone does not tell it
  // from a grid with one record; the empty id cell does.
  EXPECT_EQ(grid()->rowCount(), 2);
  EXPECT_TRUE(grid()->cell(0, 1).isEmpty());
  // Without a port the page refuses before it opens a dialog, which is why the dialog count below
  // stays at two.
  gComPort = -1;
  w().btnEnergyScanAdd->click();
  EXPECT_EQ(m_ui.texts(), QStringList{"Dongle is not connected"});
  EXPECT_EQ(m_dialogs.shown(), 2);  // the area editor and the one scan dialog
}

TEST_F(ScanPage, NewScanDwellsSixtySecondsPerChannelUnlessChanged) {
  std::fill(std::begin(cfgRFCH), std::end(cfgRFCH), false);
  cfgRFCH[4] = true;
  QString shown;
  int selected = -1;
  int seconds = 0;
  // Capturing by reference works because the click below returns only after the dialog has closed,
  // so the locals outlive the handler and are filled when the checks read them.
  m_dialogs.then<TdlgEnergyScan>([&](TdlgEnergyScan& d) {
    shown = d.cboScanSamples->currentText();
    selected = d.cboScanSamples->currentIndex();
    d.btnScanStart->click();
    ASSERT_TRUE(Clock::waitFor(150000, [&] { return !d.scanning(); }));
    seconds = d.edtTime->text().toInt();
    d.edtLocation->setText(QStringLiteral("Hall"));
    d.btnOk->click();
  });
  w().btnEnergyScanAdd->click();
  EXPECT_EQ(shown, "60");
  EXPECT_EQ(selected, 1);  // the list's own "60" item
  // The channel ends at its first sample after more than 60 s.
  EXPECT_GT(seconds, 60);
  EXPECT_LT(seconds, 70);
  EXPECT_EQ(m_ui.texts(), QStringList{"Scan executed!"});
}

TEST_F(ScanPage, EditChangesOnlyLocationAndPositionAndKeepsTheRow) {
  std::fill(std::begin(cfgRFCH), std::end(cfgRFCH), false);
  cfgRFCH[0] = true;
  newScan(QStringLiteral("Reception"));
  newScan(QStringLiteral("Kitchen"));
  // Selecting the first of two records tells a kept selection from a jump to the last row, which
  // is what a new scan does.
  grid()->setRow(1);
  const QByteArray id = grid()->cell(0, 1).toLatin1();
  const qint64 date = value("SELECT _date FROM rf_energy_scan WHERE id = " + id);
  m_dialogs.then<TdlgEditEnergyScan>([](TdlgEditEnergyScan& d) {
    EXPECT_EQ(d.edtArea->text(), "Ground floor");
    EXPECT_EQ(d.edtLocation->text(), "Reception");
    EXPECT_FALSE(d.edtDate->text().isEmpty());
    EXPECT_EQ(d.lblImageState->text(), "No area image");
    d.pbMouseDown(QPoint(10, 10));  // nothing to place on
    EXPECT_EQ(d.positionX(), -1);
    // The blanks around the name are there to be trimmed: the grid shows "Front desk" afterwards.
    d.edtLocation->setText(QStringLiteral(" Front desk "));
    d.btnOk->click();
  });
  w().btnEnergyScanEdit->click();
  EXPECT_EQ(grid()->row(), 1);
  EXPECT_EQ(grid()->cell(2, 1), "Front desk");
  EXPECT_EQ(grid()->cell(2, 2), "Kitchen");
  EXPECT_EQ(value("SELECT _date FROM rf_energy_scan WHERE id = " + id), date);
  EXPECT_EQ(value("SELECT rssi0 FROM rf_energy_scan WHERE id = " + id), 150);
  EXPECT_EQ(value("SELECT quality0 FROM rf_energy_scan WHERE id = " + id), 64 + 150 / 4);
}

TEST_F(ScanPage, EditorPlacesTheLocationOnAPictureDrawnSmallerThanItsSize) {
  // The file name is queued before the click, which takes it in place of a file dialog.
  m_ui.answerFile(jpegFile(QStringLiteral("plan.jpg"), 1600, 1200));
  w().btnAddImageArea->click();
  std::fill(std::begin(cfgRFCH), std::end(cfgRFCH), false);
  cfgRFCH[0] = true;
  newScan(QStringLiteral("Reception"));
  const QByteArray id = grid()->cell(0, 1).toLatin1();
  m_dialogs.then<TdlgEditEnergyScan>([](TdlgEditEnergyScan& d) {
    ASSERT_TRUE(d.hasPicture());
    EXPECT_FALSE(d.lblImageState->isVisible());
    // The smaller window forces the picture below its own 1600 pixels, and the events have to be
    // processed before its drawn size can be read.
    d.resize(900, 760);
    QApplication::processEvents();
    const QSize drawn = d.img->size();
    ASSERT_LT(drawn.width(), 1600);
    // A 4:3 picture has width * 3 equal to height * 4. Rounding to whole pixels may shift this a
    // little: 801 x 601 gives 2403 against 2404.
    EXPECT_LE(qAbs(drawn.width() * 3 - drawn.height() * 4), 4);  // proportional
    EXPECT_EQ(d.img->pos(), QPoint(0, 0));
    EXPECT_DOUBLE_EQ(d.scale(), 1600.0 / drawn.width());
    // Positions are kept in pixels of the full picture. Drawn at 800 x 600 the scale is 2, so a
    // press at (400, 150) is stored as (800, 300).
    d.pbMouseDown(QPoint(drawn.width() / 2, drawn.height() / 4));
    EXPECT_EQ(d.positionX(), int(drawn.width() / 2 * d.scale()));
    EXPECT_EQ(d.positionY(), int(drawn.height() / 4 * d.scale()));
    const int x = d.positionX();
    d.pbMouseDown(QPoint(drawn.width() + 3, 10));  // beside the picture: no change
    EXPECT_EQ(d.positionX(), x);
    d.btnOk->click();
  });
  w().btnEnergyScanEdit->click();
  const qint64 x = value("SELECT x FROM rf_energy_scan WHERE id = " + id);
  // Half of the 1600 pixels is 800; the range leaves room for the rounding of the drawn width.
  EXPECT_GT(x, 700);
  EXPECT_LT(x, 900);
  // Channel columns start at 5 and take two each, so the eighteen channels end at column 40 and x
  // follows in 5 + 2 * 18 = 41.
  EXPECT_EQ(grid()->cell(41, 1).toLongLong(), x);

  m_dialogs.then<TdlgEditEnergyScan>([x](TdlgEditEnergyScan& d) {
    // The editor opened again starts from the stored position, and its delete button resets both
    // coordinates to -1.
    EXPECT_EQ(d.positionX(), x);
    d.btnDel->click();
    EXPECT_EQ(d.positionX(), -1);
    EXPECT_EQ(d.positionY(), -1);
    d.btnOk->click();
  });
  w().btnEnergyScanEdit->click();
  EXPECT_EQ(value("SELECT x FROM rf_energy_scan WHERE id = " + id), -1);
  EXPECT_EQ(value("SELECT y FROM rf_energy_scan WHERE id = " + id), -1);
}

TEST_F(ScanPage, EditorOfAnAreaWithAnUnreadablePicture) {
  std::fill(std::begin(cfgRFCH), std::end(cfgRFCH), false);
  cfgRFCH[0] = true;
  newScan(QStringLiteral("Reception"));
  // The picture and the position are changed directly in the database, behind the window's back;
  // the two reload calls below make the page take them up.
  exec("UPDATE areas SET picture = ? WHERE id = ?", {SqlValue::blob("not a jpeg"), areaId()});
  exec("UPDATE rf_energy_scan SET x = 40, y = 50");
  w().ReloadProject(true);
  w().loadEnergyScans(areaId());
  m_dialogs.then<TdlgEditEnergyScan>([](TdlgEditEnergyScan& d) {
    EXPECT_EQ(d.lblImageState->text(), "Invalid image");
    EXPECT_FALSE(d.hasPicture());
    d.btnDel->click();  // nothing to delete from without a picture
    d.pbMouseDown(QPoint(5, 5));
    EXPECT_EQ(d.positionX(), 40);
    EXPECT_EQ(d.positionY(), 50);
    d.edtLocation->setText(QString());
    // OK with an empty name is refused and leaves the dialog open, so the handler has to end it
    // with Cancel.
    d.btnOk->click();
    EXPECT_TRUE(d.isVisible());
    d.btnCancel->click();
  });
  w().btnEnergyScanEdit->click();
  EXPECT_EQ(m_ui.texts(), QStringList{"Invalid location name!"});
  EXPECT_EQ(value("SELECT x FROM rf_energy_scan"), 40);
}

TEST_F(ScanPage, DeleteAsksFirst) {
  std::fill(std::begin(cfgRFCH), std::end(cfgRFCH), false);
  cfgRFCH[0] = true;
  newScan(QStringLiteral("Reception"));
  newScan(QStringLiteral("Kitchen"));
  grid()->setRow(1);
  // The answer is queued before the click that asks. After No both records must still be there.
  m_ui.answer(mrNo);
  w().btnEnergyScanDel->click();
  EXPECT_EQ(value("SELECT COUNT(*) FROM rf_energy_scan"), 2);
  m_ui.answer(mrYes);
  w().btnEnergyScanDel->click();
  EXPECT_EQ(m_ui.texts(), QStringList(2, "Are you sure you want to delete the selected record ?"));
  EXPECT_EQ(value("SELECT COUNT(*) FROM rf_energy_scan"), 1);
  // The remaining record moves up into row 1, and the selection stays on that row.
  EXPECT_EQ(grid()->cell(2, 1), "Kitchen");
  EXPECT_EQ(grid()->row(), 1);
}

TEST_F(ScanPage, HeaderPressSwitchesExactlyThatChannelForTheNextScan) {
  std::fill(std::begin(cfgRFCH), std::end(cfgRFCH), true);
  paintGrid();
  const int x5 = gScanColumnX[5];
  ASSERT_GT(x5, gScanColumnX[4]);
  // A channel's header covers 24 pixels, from x5 to x5 + 23. The presses below try its last column
  // with the right button, then its first column at height 31; each one toggles the switch.
  pressGrid(QPoint(x5 + 24, 10));  // one pixel beyond channel 5's header
  for (int c = 0; c < 18; ++c) EXPECT_TRUE(cfgRFCH[c]) << c;
  pressGrid(QPoint(x5 + 23, 10), Qt::RightButton);
  EXPECT_FALSE(cfgRFCH[5]);
  for (int c = 0; c < 18; ++c)
    if (c != 5) {
      EXPECT_TRUE(cfgRFCH[c]) << c;
    }
  pressGrid(QPoint(x5, 31));
  EXPECT_TRUE(cfgRFCH[5]);
  pressGrid(QPoint(x5, 10));
  // Channel 5 has to be off from here on, both for the grey number in the picture and for the scan
  // at the end.
  ASSERT_FALSE(cfgRFCH[5]);

  // The header number of a channel switched off is grey, the others black:
  // the darkest pixel of each header tells.
  const QImage shot = grid()->viewport()->grab().toImage();
  auto darkest = [&shot](int left) {
    int lightness = 255;
    for (int y = 2; y < 30; ++y)
      for (int x = left; x < left + 22; ++x) lightness = qMin(lightness, qGray(shot.pixel(x, y)));
    return lightness;
  };
  EXPECT_LT(darkest(gScanColumnX[4]), 100);
  EXPECT_GT(darkest(x5), 150);

  // The next scan skips it: with its neighbours the only others left on,
  // the dongle hears 04 and then 06.
  for (int c = 0; c < 18; ++c)
    if (c != 4 && c != 6) cfgRFCH[c] = false;
  newScan(QStringLiteral("Reception"));
  EXPECT_EQ(scanCommands(), (QList<QByteArray>{"ENERGY-SCAN 04", "ENERGY-SCAN 06"}));
  EXPECT_EQ(grid()->cell(5 + 2 * 5, 1), "-1");  // rssi of channel 5
  // Channel 4 was scripted with 150 + 2 * 4 = 158, shown in column 5 + 2 * 4 = 13.
  EXPECT_EQ(grid()->cell(5 + 2 * 4, 1), "158");
}

TEST_F(ScanPage, ContextMenuOffersTheThreeActions) {
  std::fill(std::begin(cfgRFCH), std::end(cfgRFCH), false);
  cfgRFCH[0] = true;
  newScan(QStringLiteral("Reception"));
  const QRect cell = grid()->cellRect(1, 1);
  pressGrid(cell.center(), Qt::RightButton);
  // The menu is filled according to the grid that is passed in, so the handler is called with the
  // scan grid.
  w().sgAreasClick(grid());
  QStringList entries;
  for (QAction* a : w().PopupMenu1->actions())
    if (!a->isSeparator()) entries.append(a->objectName());
  // Object names are compared rather than captions, and the list also fixes the order of the
  // actions.
  EXPECT_EQ(entries, (QStringList{"btnEnergyScanAdd", "btnEnergyScanEdit", "btnEnergyScanDel"}));
  w().PopupMenu1->hide();
}

TEST_F(ScanPage, SurveyWizardOpensFromTheDirectCommandActions) {
  m_dialogs.then<TdlgLocLinkQwizard>([](TdlgLocLinkQwizard& d) {
    EXPECT_EQ(d.step(), 1);
    d.btnOk->click();
  });
  w().btnOtherDcLinkSurveyWiz->click();
  gComPort = -1;
  w().btnOtherDcLinkSurveyWiz->click();
  EXPECT_EQ(m_ui.texts(), QStringList{"Dongle is not connected"});
  EXPECT_EQ(m_dialogs.shown(), 2);  // the area editor and the wizard once
}

}  // namespace
