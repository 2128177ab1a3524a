// The main window's side of the info-segment editor: the one editor made at
// start-up or on demand, and the DEVICE DIRECT COMMAND tab's two buttons
// that show it.
#include "app/forms/frmMainU.h"
#include "dongle/DongleGlobals.h"
#include "tools/ToolsGlobals.h"
#include "tools/forms/dlgInfoSegmentU.h"

// Made at start-up, the editor builds its controls when it is first shown.
void TfrmMain::createInfoSegmentEditor() {
  if (!dlgInfoSegment)
    dlgInfoSegment = new TdlgInfoSegment(frmMain, TdlgInfoSegment::Build::WhenShown);
}

TdlgInfoSegment* CreateInfoSegmentEditor() {
  if (!dlgInfoSegment) dlgInfoSegment = new TdlgInfoSegment(frmMain);
  return dlgInfoSegment;
}

void ShowInfoSegmentEditor() {
  TdlgInfoSegment* editor = CreateInfoSegmentEditor();
  editor->show();
  editor->raise();
  editor->activateWindow();
}
