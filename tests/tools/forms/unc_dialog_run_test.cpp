// The un-commissioning tool's dialog at work: its cells painted offscreen in
// the states' colours with the selection frame and the marks, selecting and
// double-clicking cells with the mouse, runs started and stopped by its
// buttons, and the configuration report opened from it.
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "UncDialogSupport.h"
#include "app/Settings.h"
#include "platform/ProgramTimer.h"

namespace {

using sim::uncDevice;

// The colour at a point of a cell, away from its number.
QColor fillAt(const QImage& image, const QRect& cell) {
  // Five pixels in from the left is also clear of the selection frame, which covers the cell's
  // top-left pixel.
  return image.pixelColor(cell.left() + 5, cell.top() + cell.height() / 2);
}

// One exact match is enough, so a mark or a stroke of a number is found without knowing its shape.
// right() and bottom() of a QRect still belong to it, hence the <= in both loops.
bool anyPixel(const QImage& image, const QRect& area, const QColor& colour) {
  for (int x = area.left(); x <= area.right(); ++x)
    for (int y = area.top(); y <= area.bottom(); ++y)
      if (image.pixelColor(x, y) == colour) return true;
  return false;
}

TEST_F(UncDialog, CellsArePaintedInTheStatesColours) {
  // Each pair is a device type and an address. Type 1 belongs to the sensor grid, type 0 to the
  // module grid and type 8 to the remote grid, so address 1 is configured as a module but not as a
  // sensor.
  selectConfiguration(3, 0, 0x21, 0x22, 0x23, {{0, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 25}, {8, 5}});
  TdlgUncTool& d = fromTab(0x0A, 0x0B, 0x0C, 5);
  // The first index is the grid (0 sensors, 1 modules, 2 remotes) and the second the address. The
  // states are written straight into the model, so no scan is needed.
  d.model.addrState[0][2] = kAddrUncommissioned;
  d.model.addrState[0][3] = kAddrConfigured;
  d.model.addrState[0][4] = kAddrChannelsShifted;
  d.model.addrState[0][6] = kAddrConfigured;  // not in the configuration
  d.model.wrongType[0][25] = true;
  d.model.tamper[0][25] = true;
  d.model.addrState[2][5] = kAddrUncommissioned;
  d.repaint();
  const QImage sensors = render(d.sgsens);
  UncGridView* g = d.sgsens;
  EXPECT_EQ(fillAt(sensors, g->cellRect(2, 0)), QColor(0, 255, 0));
  EXPECT_EQ(fillAt(sensors, g->cellRect(3, 0)), QColor(255, 0, 0));
  EXPECT_EQ(fillAt(sensors, g->cellRect(4, 0)), QColor(0, 128, 0));
  EXPECT_EQ(fillAt(sensors, g->cellRect(6, 0)), QColor(255, 255, 255));  // filtered out
  EXPECT_EQ(fillAt(sensors, g->cellRect(1, 0)), QColor(255, 255, 255));
  // A row holds twenty addresses, so 25 = 1 * 20 + 5 is at column 5, row 1. Both of its flags are
  // set, so both marks must show: one at the top left, the other at the top right.
  const QRect marked = g->cellRect(5, 1);
  EXPECT_TRUE(anyPixel(sensors, QRect(marked.left() + 8, marked.top() + 2, 6, 5), QColor(0, 0, 128)));
  EXPECT_TRUE(anyPixel(sensors, QRect(marked.right() - 13, marked.top() + 2, 6, 5),
                       QColor(255, 255, 0)));
  EXPECT_TRUE(anyPixel(sensors, marked.adjusted(14, 4, -14, -4), QColor(0, 0, 0)));  // "25"
  // Without the filter every cell shows its state.
  d.chkfilter->setChecked(false);
  // setChecked() does not emit clicked, so the click handler is called by hand.
  d.chkfilterClick();
  EXPECT_EQ(fillAt(render(d.sgsens), g->cellRect(6, 0)), QColor(255, 0, 0));
  // Sensor 1 was white above only because the filter hid it; this is the colour of an address
  // whose state is unknown.
  EXPECT_EQ(fillAt(render(d.sgsens), g->cellRect(1, 0)), QColor(255, 206, 0));
  const QByteArray shots = qgetenv("QV_SHOT_DIR");
  if (!shots.isEmpty()) d.grab().save(QString::fromLocal8Bit(shots) + "/unc_tool.png");
  // The remote grid: cells 90 to 99 are blank, without a number.
  const QImage remotes = render(d.sgrem);
  EXPECT_EQ(fillAt(remotes, d.sgrem->cellRect(5, 0)), QColor(0, 255, 0));
  // Column 12 of row 4 would be address 4 * 20 + 12 = 92.
  const QRect blank = d.sgrem->cellRect(12, 4);
  EXPECT_EQ(fillAt(remotes, blank), QColor(255, 255, 255));
  EXPECT_FALSE(anyPixel(remotes, blank, QColor(0, 0, 0)));
}

TEST_F(UncDialog, SelectingACellFramesItAndIsRefusedWhileAnOperationRuns) {
  TdlgUncTool& d = fromTab(0x0A, 0x0B, 0x0C, 5);
  const QPoint at = d.sgmod->cellRect(7, 2).center();
  mouse(d.sgmod, QEvent::MouseButtonPress, at);
  EXPECT_EQ(d.model.selGrid, 1);
  EXPECT_EQ(d.model.selCol, 7);
  EXPECT_EQ(d.model.selRow, 2);
  const QRect cell = d.sgmod->cellRect(7, 2);
  const QImage image = render(d.sgmod);
  // The frame takes the cell's edge only; the inside keeps the colour of its state.
  EXPECT_EQ(image.pixelColor(cell.topLeft()), QColor(0, 0, 255));
  EXPECT_EQ(image.pixelColor(cell.left() + 5, cell.center().y()), QColor(255, 206, 0));
  // Another grid takes the frame.
  mouse(d.sgsens, QEvent::MouseButtonPress, d.sgsens->cellRect(0, 0).center());
  // The three grids share one selection, so a press in one of them must take the frame away from
  // the other.
  EXPECT_EQ(d.model.selGrid, 0);
  EXPECT_EQ(render(d.sgmod).pixelColor(cell.topLeft()), QColor(255, 206, 0));
  // Blank remote cells and any cell during an operation are refused.
  mouse(d.sgrem, QEvent::MouseButtonPress, d.sgrem->cellRect(10, 4).center());
  EXPECT_EQ(d.model.selGrid, 0);
  d.EnableControls(false);
  mouse(d.sgrem, QEvent::MouseButtonPress, d.sgrem->cellRect(1, 0).center());
  EXPECT_EQ(d.model.selGrid, 0);
  // The press just refused is repeated at the same cell, so only the state of the controls can
  // explain the different result.
  d.EnableControls(true);
  mouse(d.sgrem, QEvent::MouseButtonPress, d.sgrem->cellRect(1, 0).center());
  EXPECT_EQ(d.model.selGrid, 2);
}

TEST_F(UncDialog, DoubleClickUncommissionsTheDeviceUnderTheMouse) {
  add(uncDevice(7, 21, identity(0x0A, 0x0B, 0x0C, 5)));
  TdlgUncTool& d = fromTab(0x0A, 0x0B, 0x0C, 5);
  // The answer is queued first, because the question comes up while the double click is still
  // being handled.
  ui.answer(mrYes);
  // Column 1, row 1 is address 1 * 20 + 1 = 21, the device added above.
  doubleClick(d.sgsens, 1, 1);
  EXPECT_EQ(ui.texts(),
            QStringList{"The device at address: 21 is configured. Do you want to un-commission it?"});
  EXPECT_EQ(d.model.addrState[0][21], kAddrUncommissioned);
  const QImage image = render(d.sgsens);
  EXPECT_EQ(fillAt(image, d.sgsens->cellRect(1, 1)), QColor(0, 255, 0));
  EXPECT_EQ(image.pixelColor(d.sgsens->cellRect(1, 1).topLeft()), QColor(0, 0, 255));  // selected
  EXPECT_TRUE(d.btnScan->isEnabled());
  EXPECT_TRUE(d.btnStop->isHidden());
  EXPECT_EQ(gCmdTimeout, 0);
}

TEST_F(UncDialog, ScanRunsUntilStopAndRefusesToCloseMeanwhile) {
  selectConfiguration(5, 0, 0x0A, 0x0B, 0x0C, {{0, 1}, {1, 2}, {7, 3}});
  add(uncDevice(1, 2));
  add(uncDevice(0, 1, identity(0x0A, 0x0B, 0x0C, 5)));  // 3 never answers
  TdlgUncTool& d = fromTab(0x0A, 0x0B, 0x0C, 5);
  d.show();
  // closable, selectable and frozen start at the values the checks below refuse, so the test fails
  // if the timer's handler never gets to press Stop.
  bool closable = true;
  bool selectable = true;
  bool ignoredDoubleClick = true;
  bool frozen = false;
  ProgramTimer press;
  // btnScan->click() returns only when the run is over, so whatever must happen during the run is
  // done from this timer's handler.
  QObject::connect(&press, &ProgramTimer::timeout, [&] {
    int probes = 0;
    // Waits until the silent address 3 has been probed twice on channel 0. The checks at the end
    // rely on addresses 1 and 2 having answered by then.
    for (const ProbeFrame& p : probeFrames(sent()))
      if (p.address == 3 && p.channel == 0) ++probes;
    if (probes < 2 || !d.btnStop->isEnabled()) return;
    // Stopped before anything else, so the handler cannot start again if a call below lets events
    // through.
    press.stop();
    // Between the run's own repaints the cells keep what they showed.
    const QRect cell = d.sgsens->cellRect(10, 7);
    // Sensor 150 is the cell at column 10, row 7, as 150 = 7 * 20 + 10. Its state is put back to
    // unknown afterwards, so the run goes on with the model as it was.
    d.model.addrState[0][150] = kAddrConfigured;
    d.sgsens->repaint();
    frozen = fillAt(render(d.sgsens), cell) == QColor(255, 255, 255);
    d.model.addrState[0][150] = kAddrUnknown;
    closable = d.FormCloseQuery();
    d.close();
    selectable = d.sgsensSelectCell(d.sgsens, 9, 0);
    // The number of frames sent before and after shows whether the double click started an
    // operation of its own.
    const int before = int(sent().size());
    d.sgsensDblClick();
    ignoredDoubleClick = int(sent().size()) == before;
    d.btnStop->click();
  });
  press.start(2);
  d.btnScan->click();
  EXPECT_FALSE(closable);
  EXPECT_TRUE(d.isVisible());
  EXPECT_FALSE(selectable);
  EXPECT_TRUE(ignoredDoubleClick);
  EXPECT_TRUE(frozen);
  EXPECT_EQ(ui.texts(), QStringList{"Scan stopped by user!"});
  EXPECT_EQ(d.model.addrState[0][2], kAddrUncommissioned);
  EXPECT_EQ(d.model.addrState[1][1], kAddrConfigured);
  EXPECT_EQ(d.model.addrState[0][3], kAddrUnknown);
  EXPECT_TRUE(d.btnScan->isEnabled());
  EXPECT_TRUE(d.btnStop->isHidden());
  EXPECT_EQ(gCmdTimeout, 0);
  EXPECT_TRUE(d.FormCloseQuery());
  d.close();
  EXPECT_FALSE(d.isVisible());
}

TEST_F(UncDialog, TheConfigurationReportOpensWithTheControlsOff) {
  selectConfiguration(5, 0, 0x0A, 0x0B, 0x0C, {{0, 1}});
  TdlgUncTool& d = fromTab(0x0A, 0x0B, 0x0C, 5);
  bool scanEnabled = true;
  bool stopShown = true;
  QString caption;
  // Takes the place of the real report and notes how the dialog looks while it is being built. The
  // throw then shows that a failed report still brings the controls back and that its text reaches
  // the user.
  d.openConfigurationReport = [&] {
    scanEnabled = d.btnScan->isEnabled();
    stopShown = !d.btnStop->isHidden();
    caption = d.lblProgress->text();
    throw std::runtime_error("no report");
  };
  d.btnCfgReport->click();
  EXPECT_FALSE(scanEnabled);
  EXPECT_FALSE(stopShown);
  EXPECT_EQ(caption, "Build report...");
  EXPECT_TRUE(d.btnScan->isEnabled());
  EXPECT_TRUE(d.btnStop->isHidden());
  EXPECT_EQ(ui.texts(), QStringList{"no report"});
}

}  // namespace
