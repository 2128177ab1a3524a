// Init, the handlers and the cell painting of the un-commissioning tool.
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <exception>

#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "app/UiServices.h"
#include "app/forms/Controls.h"
#include "app/forms/ModalRunner.h"
#include "app/forms/frmMainU.h"
#include "app/frmHelperU.h"
#include "design/DesignGlobals.h"
#include "tools/ToolsGlobals.h"
#include "tools/forms/UncGridView.h"
#include "tools/forms/dlgUncToolU.h"
#include "app/frmHelperChannelList.h"
#include "design/frmHelperDesign.h"

namespace {

// The sync lists start at 1, so value 0x11 (17) sits at index 16. A value of 0 gives index -1,
// which leaves the box without a selection.
void setSync(QComboBox* box, int value) { box->setCurrentIndex(value - 1); }
// The channel lists start at 0, so here the index is the channel itself.
void setChannel(QComboBox* box, int channel) { box->setCurrentIndex(channel); }

}  // namespace

// Any early return hands back the default structure, which loadConfiguration takes as "nothing
// selected". Besides the windows and grids, both an area in the current row and a configuration id
// in column 8 are required.
UncSelectedConfiguration MainWindowConfiguration() {
  UncSelectedConfiguration c;
  if (!frmMain || !frmMain->sgAreas || !frmMain->sgCfgs || !frmHelper) return c;
  StringGrid* areas = frmMain->sgAreas;
  StringGrid* cfgs = frmMain->sgCfgs;
  const int row = cfgs->row();
  if (areas->cell(0, areas->row()).isEmpty() || cfgs->cell(8, row).isEmpty()) return c;
  c.loaded = true;
  c.cfgId = cfgs->cell(8, row).toInt();
  c.channel = cfgs->cell(0, row).toInt();
  c.backupList = cfgs->cell(1, row).toInt();
  // Columns 3 to 5 hold the three sync values. An empty or non-numeric cell becomes 0, which
  // btnsetcurrcfgClick treats as not assigned.
  for (int k = 0; k < 3; ++k) c.sync[k] = cfgs->cell(3 + k, row).toInt();
  // Comes before the return because loadConfiguration passes gDeviceCount, gDevType and
  // gDevAddress to the model as soon as it has this result.
  LoadDesign(c.cfgId);
  return c;
}

// Must run after construction and before the dialog is shown. The order inside counts: the model
// is emptied before loadConfiguration marks the devices in it, and applyVisibility needs the
// configLoaded that loadConfiguration sets.
void TdlgUncTool::Init(int s1, int s2, int s3, int channel, int wizard, int mainChannel,
                       int backup1, int backup2, int backup3, int backup4, int ws1, int ws2,
                       int ws3) {
  gGridPaintEnabled = true;
  wizardMode = wizard != 0;
  m_radio.wizardMode = wizardMode;
  setSync(cbosync1, s1);
  setSync(cbosync2, s2);
  setSync(cbosync3, s3);
  QComboBox* channels[5] = {cboch, cboch2, cboch3, cboch4, cboch5};
  const int backups[4] = {backup1, backup2, backup3, backup4};
  if (!wizardMode) {
    setChannel(cboch, channel);
    // Outside the wizard a main channel other than 0 wins over the channel argument; with 0 the
    // first choice stands.
    if (mainChannel != 0) setChannel(cboch, mainChannel);
    placeLegend(false);
  } else {
    setChannel(cboch, mainChannel);
    // In wizard mode the second set of sync values replaces the one put in above, and the channel
    // argument is not used.
    setSync(cbosync1, ws1);
    setSync(cbosync2, ws2);
    setSync(cbosync3, ws3);
    placeLegend(true);
  }
  for (int i = 0; i < 4; ++i) setChannel(channels[i + 1], backups[i]);
  // Remembered in a field because EnableControls must leave these boxes alone later; otherwise the
  // end of a scan would unlock them.
  m_identityLocked = wizardMode && cfgUSRLVL == 0;
  if (m_identityLocked) {
    for (QComboBox* box : channels) box->setEnabled(false);
    for (QComboBox* box : {cbosync1, cbosync2, cbosync3}) box->setEnabled(false);
  }
  // The main channel and the first backup are always shown, the other three only with cfgVDSVER.
  // Hidden boxes still keep their values, and options() reports them along with the vds flag.
  for (int i = 2; i < 5; ++i) channels[i]->setVisible(cfgVDSVER);
  model.SetAllUnknown();
  model.ClearConfiguration();
  loadConfiguration();
  applyVisibility(mainChannel);
  model.ClearSelection();
  repaintGrid(-1);
}

void TdlgUncTool::loadConfiguration() {
  const UncSelectedConfiguration c =
      selectedConfiguration ? selectedConfiguration() : UncSelectedConfiguration();
  configLoaded = c.loaded;
  if (!configLoaded) {
    // Without a configuration there is nothing to filter by. The box is connected through clicked,
    // which setChecked does not emit, so no repaint starts from here.
    chkfilter->setChecked(false);
    return;
  }
  configChannel = c.channel;
  int count = 0;
  int unpacked[5];
  UnpackChannelList(c.backupList, count, unpacked);
  // Only the first count entries of unpacked are read, and the rest become 0: a list of channels 5
  // and 9 gives 5, 9, 0, 0.
  for (int i = 0; i < 4; ++i) configBackupChannels[i] = i < count ? unpacked[i] : 0;
  for (int k = 0; k < 3; ++k) configSync[k] = c.sync[k];
  // The device count is clamped to 0..kMaxDevices before the model uses it as the length of the
  // two arrays.
  model.MarkConfiguration(qBound(0, gDeviceCount, kMaxDevices), gDevType, gDevAddress);
}

void TdlgUncTool::applyVisibility(int mainChannelArgument) {
  chkfilter->setVisible(configLoaded);
  btnCfgReport->setVisible(configLoaded);
  chkQuickScan->setVisible(cfgUSRLVL > 0);
  btnsetcurrcfg->setVisible(configLoaded && (!wizardMode || cfgUSRLVL > 0));
  // A wizard call without a main channel can only scan. The un-commission button disappears and
  // the scan button moves up into its place; otherwise it returns to m_scanTop.
  const bool scanOnly = wizardMode && mainChannelArgument == 0;
  btnUnc->setVisible(!scanOnly);
  btnScan->move(btnScan->x(), scanOnly ? btnUnc->y() : m_scanTop);
  const bool shift = cfgUSRLVL > 0;
  chkShiftChFreq->setVisible(shift);
  edtShiftFreq->setVisible(shift);
  chkWarnBW->setVisible(shift);
}

// false marks the start of an operation and true its end. The stop button always gets the opposite
// state, and since FormCloseQuery reads that state, each call with false needs a later one with
// true.
void TdlgUncTool::EnableControls(bool enable) {
  if (!m_identityLocked)
    for (QComboBox* box : {cbosync1, cbosync2, cbosync3, cboch, cboch2, cboch3, cboch4, cboch5})
      box->setEnabled(enable);
  for (QWidget* w : std::initializer_list<QWidget*>{btnsetcurrcfg, chkfilter, btnScan, btnUnc,
                                                    btnClear, btnCfgReport})
    w->setEnabled(enable);
  btnStop->setEnabled(!enable);
  btnStop->setVisible(!enable);
}

UncOptions TdlgUncTool::options() const {
  UncOptions o;
  const QComboBox* syncs[3] = {cbosync1, cbosync2, cbosync3};
  // Reverses setSync: index 16 gives 17 again, and a box without a selection gives 0.
  for (int k = 0; k < 3; ++k) o.sync[k] = syncs[k]->currentIndex() + 1;
  const QComboBox* channels[5] = {cboch, cboch2, cboch3, cboch4, cboch5};
  // A box without a selection has index -1 and is reported as channel 0.
  for (int i = 0; i < 5; ++i) o.channels[i] = qMax(0, channels[i]->currentIndex());
  o.vds = cfgVDSVER;
  o.filter = chkfilter->isChecked();
  o.quickScan = chkQuickScan->isChecked();
  o.shiftMode = chkShiftChFreq->isChecked();
  o.warnShifted = chkWarnBW->isChecked();
  o.shiftText = edtShiftFreq->text();
  return o;
}

ProgressView* TdlgUncTool::progress() { return m_progress.get(); }

bool TdlgUncTool::stopEnabled() const { return btnStop->isEnabled(); }

int TdlgUncTool::gridIndex(const UncGridView* grid) const {
  if (grid == sgsens) return 0;
  return grid == sgmod ? 1 : 2;
}

UncGridView* TdlgUncTool::gridOf(int index) const {
  if (index == 0) return sgsens;
  return index == 1 ? sgmod : sgrem;
}

void TdlgUncTool::repaintGrid(int grid) {
  for (int i = 0; i < kUncGrids; ++i)
    if (grid == -1 || grid == i) gridOf(i)->repaintCells();
}

void TdlgUncTool::sgsensDrawCell(UncGridView* grid, int col, int row, const QRect& rect,
                                 QPainter& painter) {
  if (!gGridPaintEnabled) return;
  // All three grids share this handler; gridIndex tells the model which one is painting. The last
  // argument below numbers the cells row by row, so column 3 of row 2 is 3 + 2 * kUncColumns.
  const UncCellLook look = model.CellLook(gridIndex(grid), col, row, chkfilter->isChecked());
  PaintUncCell(painter, rect, look, col + kUncColumns * row);
}

bool TdlgUncTool::sgsensSelectCell(UncGridView* grid, int col, int row) {
  const int index = gridIndex(grid);
  // A disabled scan button counts as an operation in progress, so the selection cannot move under
  // it.
  if (!btnScan->isEnabled() || m_radio.busy()) return false;
  // The last row may reach past the grid's addresses; those surplus cells cannot be selected.
  if (col + kUncColumns * row >= UncGridAddressCount(index)) return false;
  model.selCol = col;
  model.selRow = row;
  model.selGrid = index;
  // The frame leaves the grid that had it.
  repaintGrid(-1);
  QApplication::processEvents();
  return true;
}

void TdlgUncTool::chkfilterClick() {
  repaintGrid(-1);
  QApplication::processEvents();
}

// This only asks for the stop. With the button disabled, FormCloseQuery rests on m_radio.busy()
// alone, so the window stays open until the radio work has really ended.
void TdlgUncTool::btnStopClick() {
  gUserAbort = true;
  btnStop->setEnabled(false);
  btnStop->setVisible(false);
  chkfilterClick();
}

bool TdlgUncTool::FormCloseQuery() const { return !btnStop->isEnabled() && !m_radio.busy(); }

void TdlgUncTool::closeEvent(QCloseEvent* event) {
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void TdlgUncTool::reject() {
  if (FormCloseQuery()) QDialog::reject();
}

// A null sender clears without the question, which lets code call this directly; the button passes
// itself and is asked.
void TdlgUncTool::btnClearClick(QObject* sender) {
  if (sender &&
      AskYesNo(QStringLiteral("Do you want to clear all device information?")) != mrYes)
    return;
  model.SetAllUnknown();
  chkfilterClick();
}

void TdlgUncTool::btnsetcurrcfgClick() {
  // The three sync values are taken together or not at all. When one of them is 0 the boxes keep
  // their contents and a warning appears, but the channels below are still taken over.
  if (configSync[0] != 0 && configSync[1] != 0 && configSync[2] != 0) {
    setSync(cbosync1, configSync[0]);
    setSync(cbosync2, configSync[1]);
    setSync(cbosync3, configSync[2]);
  } else {
    ShowWarning(
        QStringLiteral("Current configuration does not have a sync word assigned."));
  }
  setChannel(cboch, configChannel);
  QComboBox* backups[4] = {cboch2, cboch3, cboch4, cboch5};
  for (int i = 0; i < 4; ++i) setChannel(backups[i], configBackupChannels[i]);
}

void TdlgUncTool::btnCfgReportClick() {
  EnableControls(false);
  // EnableControls(false) has just switched the stop button on, so it is switched off again here.
  btnStop->setEnabled(false);
  btnStop->setVisible(false);  // the report cannot be stopped
  ProgressStart(QStringLiteral("Build report..."), progress());
  ProgressSet(50, progress());
  try {
    if (openConfigurationReport) openConfigurationReport();
  } catch (const std::exception& e) {
    ShowError(QString::fromLocal8Bit(e.what()));
  }
  ProgressEnd(progress());
  EnableControls(true);
}

void TdlgUncTool::chkShiftChFreqClick() {
  btnUnc->setText(chkShiftChFreq->isChecked() ? QStringLiteral("SHIFT CHANNELS OF UN-COMM DEVICES")
                                              : QStringLiteral("UN-COMMISSION CONFIGURED DEVICES"));
}

void TdlgUncTool::Label18Click() {
  if (cfgUSRLVL == 0 || m_radio.busy()) return;
  model.MarkAllConfigured();
  repaintGrid(-1);
}

void TdlgUncTool::sgsensDblClick() { m_radio.DoubleClick(); }

void TdlgUncTool::btnScanClick(QObject* sender) { m_radio.Run(sender != nullptr); }

void TdlgUncTool::btnUncClick() { m_radio.Uncommission(); }

// With wizard set to 0 the last three arguments of Init go unused. The one channel serves as main
// and as all four backups, so the five boxes start with the same value.
void RunUncToolFromTab(QWidget* owner, int s1, int s2, int s3, int channel) {
  TdlgUncTool dialog(owner);
  dialog.Init(s1, s2, s3, channel, 0, channel, channel, channel, channel, channel, 0x11, 0x22,
              0x33);
  RunModal(dialog);
}

// Here the caller's sync values travel in the last three places, because wizard mode takes those
// and overwrites the first three. channels[0] is the main channel, and 0 in it leads to the
// scan-only layout.
void RunUncToolFromWizard(QWidget* owner, int s1, int s2, int s3, const int channels[5]) {
  TdlgUncTool dialog(owner);
  dialog.Init(0x11, 0x22, 0x33, 0, 1, channels[0], channels[1], channels[2], channels[3],
              channels[4], s1, s2, s3);
  RunModal(dialog);
}
