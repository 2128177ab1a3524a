// The main window's side of the info-segment editor: the one editor made at
// start-up or on demand, shown by the DEVICE DIRECT COMMAND tab, and the
// tab's SETTINGS read as the device it works on.
#include <QComboBox>

#include "app/forms/frmMainU.h"
#include "app/frmHelperU.h"
#include "dongle/DongleGlobals.h"
#include "tools/ToolsGlobals.h"
#include "tools/forms/dlgInfoSegmentU.h"

void TfrmMain::createInfoSegmentEditor() { CreateInfoSegmentEditor(); }

TdlgInfoSegment* CreateInfoSegmentEditor() {
  if (!dlgInfoSegment) dlgInfoSegment = new TdlgInfoSegment(frmMain);
  return dlgInfoSegment;
}

bool ShowInfoSegmentEditor() {
  if (gComPort < 0) {
    frmHelper->ShowError(QStringLiteral("Dongle is not connected"));
    return false;
  }
  TdlgInfoSegment* editor = CreateInfoSegmentEditor();
  editor->show();
  editor->raise();
  editor->activateWindow();
  return true;
}

bool ReadDirectCommandTarget(InfoSegmentTarget* target) {
  if (!frmMain || !frmMain->cboOtherDcSync1) return false;
  const TfrmMain& w = *frmMain;
  return InfoSegmentTargetFromTab(w.cboOtherDcSync1->currentText(), w.cboOtherDcSync2->currentText(),
                                  w.cboOtherDcSync3->currentText(),
                                  w.cboOtherDcChannel->currentText(),
                                  w.cboOtherDcLoopAdd->currentText(),
                                  w.cboOtherDcVtype->currentIndex(), target);
}
