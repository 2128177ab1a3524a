// Operations of the main window that later subsystems provide, and the
// bridges to their service-module operations. Each stands here as the one
// place its subsystem fills: until then it does what the window needs to stay
// consistent and shows the user nothing that does not exist yet.
//
// To fill one: write the real definition in your own family file (or make
// the bridge call your operation) and delete the placeholder here.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWidget>

#include "app/MainWindowGlobals.h"
#include "app/Settings.h"
#include "app/StartupRules.h"
#include "app/frmHelperU.h"
#include "app/forms/Controls.h"
#include "app/forms/frmMainU.h"
#include "design/DeviceTypes.h"

// Clears the design tool selection and the pending picks, repaints the map.
void TfrmMain::pnlDesignClick(QObject*) {
  gDesignTool = -1;
  gToolStep = 0;
  gPickDevice = gPickItem = gPickX = gPickY = -1;
  pb->update();
}

// Palette paging: with a sender move by 4; without one only set the buttons' state.
void TfrmMain::btnCfgDeviceIncClick(QObject* sender) {
  const int limit = ((gOfferedTypeCount - 1) / 4) * 4;
  if (sender && gPaletteFirst < limit) gPaletteFirst += 4;
  btnCfgDeviceDec->setEnabled(gPaletteFirst > 3);
  btnCfgDeviceInc->setEnabled(gOfferedTypeCount > 4 && gPaletteFirst < limit);
  if (sender) showPalette();
}

void TfrmMain::btnCfgDeviceDecClick(QObject* sender) {
  if (sender && gPaletteFirst >= 4) gPaletteFirst -= 4;
  const int limit = ((gOfferedTypeCount - 1) / 4) * 4;
  btnCfgDeviceDec->setEnabled(gPaletteFirst > 3);
  btnCfgDeviceInc->setEnabled(gOfferedTypeCount > 4 && gPaletteFirst < limit);
  showPalette();
}

// --- the enable operations of the configuration pages ----------------------

void TfrmMain::EnableDesignControls(bool enable) {
  for (QWidget* w : {static_cast<QWidget*>(pnldevices), static_cast<QWidget*>(shdesignop)})
    w->setEnabled(enable);
  gBusy = !enable;
}

void TfrmMain::EnableCommissioningControls(bool enable) {
  btnPreComm->setEnabled(enable);
  btnPreCommManual->setEnabled(enable);
  const bool stop = tagOf(btnStopPreComm) == 999 ? enable : !enable;
  btnStopPreComm->setEnabled(stop);
  btnStopPreComm->setVisible(stop);
  gBusy = !enable;
}

void TfrmMain::EnableDiagControls(bool enable) {
  btnStartDiag->setEnabled(enable);
  chkDiagLog->setEnabled(enable);
  const bool stop = tagOf(btnStopDiag) == 999 ? enable : !enable;
  btnStopDiag->setEnabled(stop);
  btnStopDiag->setVisible(stop);
}

void TfrmMain::ResetCommissioningState() {}

// --- map -------------------------------------------------------------------

// Sizes the map to the zoom: the picture's natural size kept in its Hint, or
// 4096 pixels without a picture.
void TfrmMain::tbCfgZoomChange(QObject*) {
  int width = TfrmHelper::MapToScreen(4096);
  int height = width;
  if (tagOf(imgCfgMap) == 1) {
    const qint64 size = imgCfgMap->property("hint").toLongLong();
    width = TfrmHelper::MapToScreen(int(size / 10000));
    height = TfrmHelper::MapToScreen(int(size % 10000));
    imgCfgMap->setFixedSize(width, height);
  }
  mapCanvas->setFixedSize(qMax(width, 1), qMax(height, 1));
  pb->setGeometry(0, 0, mapCanvas->width(), mapCanvas->height());
  pb->update();
}

// --- dongle management and remote control ----------------------------------

// The dongle manager (without sender: its firmware-upgrade start).
void TfrmMain::btnDongleInfoClick(QObject*) {}

void TfrmMain::tmrFilePollingTimer() {}

// --- bridges to the project database ---------------------------------------

void TfrmMain::loadDiagnostics(int) {}

// --- bridges to the design model and the area picture ----------------------

// loadDesign, saveUndo and gatewayMapPosition: design/forms/frmMainDesign.cpp.

// --- floor-plan editing ----------------------------------------------------

// The map screenshot of the DIAGNOSTIC page; the diagnostic records store it.
void TfrmMain::SetDiagnosticImage() {}

// pbPaint: editor/forms/frmMainMapPaint.cpp.

// --- bridges to the dongle link --------------------------------------------

// createDongleLink, addOemInfo, dongleStatusText, dongleFirmwareVersion and
// fillFrequencyMemo: dongle/forms/frmMainDongle.cpp.
// The device info-segment editor kept from start-up at user levels above 0.
void TfrmMain::createInfoSegmentEditor() {}
