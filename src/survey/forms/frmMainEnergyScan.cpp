// The RF ENERGY SCAN page: a new scan of a location of the selected area,
// the record editor, deletion, and the channel switches in the scan grid's
// header; and the opener of the test-detector wizard.
#include <QCoreApplication>
#include <QPushButton>

#include "app/MainWindowGlobals.h"
#include "app/Settings.h"
#include "app/UiServices.h"
#include "app/forms/Controls.h"
#include "app/forms/ModalRunner.h"
#include "app/forms/frmMainU.h"
#include "app/frmHelperU.h"
#include "dongle/DongleGlobals.h"
#include "survey/EnergyScanRecords.h"
#include "survey/forms/dlgEditEnergyScanU.h"
#include "survey/forms/dlgEnergyScanU.h"
#include "project/frmHelperSurveys.h"

namespace {

// The id in column 0 of a grid's selected row; 0 when the row holds none.
int selectedId(const StringGrid* grid) {
  if (!TfrmMain::GridRowHasData(grid)) return 0;
  bool ok = false;
  const int id = grid->cell(0, grid->row()).toInt(&ok);
  return ok ? id : 0;
}

// The selected area and scan record, when a project is open and both rows
// hold an id.
bool selectedScan(TfrmMain& window, int* areaId, int* recordId) {
  if (!window.checkProjectOpen()) return false;
  *areaId = selectedId(window.sgAreas);
  *recordId = selectedId(window.sgScanLocations);
  return *areaId != 0 && *recordId != 0;
}

}  // namespace

void TfrmMain::wireEnergyScanPage() {
  bindAction(btnEnergyScanAdd, [this](QObject* s) { btnEnergyScanAddClick(s); });
  bindAction(btnEnergyScanEdit, [this](QObject* s) { btnEnergyScanEditClick(s); });
  bindAction(btnEnergyScanDel, [this](QObject* s) { btnEnergyScanDelClick(s); });
  // The scan grid's header switches channels: its presses take this handler
  // in place of the common one, which it calls for the rows below.
  disconnect(sgScanLocations, &StringGrid::pressed, this, nullptr);
  connect(sgScanLocations, &StringGrid::pressed, this,
          [this](Qt::MouseButton button, const QPoint& pos) {
            sgScanLocationsMouseDown(button, sgScanLocations->viewport()->mapToGlobal(pos), pos);
          });
}

void TfrmMain::btnEnergyScanAddClick(QObject*) {
  if (gComPort == -1) {
    ShowError(QStringLiteral("Dongle is not connected"));
    return;
  }
  if (!checkProjectOpen()) return;
  const int areaId = selectedId(sgAreas);
  if (areaId == 0) return;
  TdlgEnergyScan dialog(this);
  dialog.SetLocation(QString());
  if (RunModal(dialog) != mrOk) return;
  int rssi[kScanChannels];
  int quality[kScanChannels];
  QString location;
  dialog.GetResult(rssi, quality, location);
  AddEnergyScan(areaId, location, rssi, quality);
  loadEnergyScans(areaId);
  sgScanLocations->setRow(sgScanLocations->rowCount() - 1);
  showSiteInfo();
}

void TfrmMain::btnEnergyScanEditClick(QObject*) {
  int areaId = 0;
  int recordId = 0;
  if (!selectedScan(*this, &areaId, &recordId)) return;
  const int row = sgScanLocations->row();
  QString location = sgScanLocations->cell(2, row);
  int x = sgScanLocations->cell(41, row).toInt();
  int y = sgScanLocations->cell(42, row).toInt();
  TdlgEditEnergyScan dialog(this);
  dialog.SetRecord(areaId, sgAreas->cell(3, sgAreas->row()), y, x, sgScanLocations->cell(3, row),
                   location);
  if (RunModal(dialog) != mrOk) return;
  dialog.GetRecord(location, x, y);
  EditEnergyScanLocation(recordId, location, x, y);
  SaveGridRow(sgScanLocations);
  loadEnergyScans(areaId);
  RestoreGridRow(sgScanLocations);
  showSiteInfo();
}

void TfrmMain::btnEnergyScanDelClick(QObject*) {
  int areaId = 0;
  int recordId = 0;
  if (!selectedScan(*this, &areaId, &recordId)) return;
  SaveGridRow(sgScanLocations);
  DeleteEnergyScan(recordId);
  loadEnergyScans(areaId);
  RestoreGridRow(sgScanLocations);
  showSiteInfo();
}

void TfrmMain::sgScanLocationsMouseDown(Qt::MouseButton, const QPoint& globalPos,
                                        const QPoint& localPos) {
  const int channel = ScanHeaderChannelAt(localPos.x(), localPos.y(), gScanColumnX);
  if (channel >= 0) {
    // For this run of the program only: the INI file keeps its switches.
    cfgRFCH[channel] = !cfgRFCH[channel];
    sgScanLocations->viewport()->repaint();
    QCoreApplication::processEvents();
    return;
  }
  if (localPos.y() >= 32) sgAreasMouseDown(sgScanLocations, globalPos, localPos);
}
