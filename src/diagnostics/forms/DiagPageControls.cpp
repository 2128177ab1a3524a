/*
 * Collects pointers to the main form's existing widgets in a new list; it changes none of them, so
 * switching is the caller's.
 */
#include "diagnostics/forms/DiagPageControls.h"

#include <QPushButton>

#include "app/forms/Controls.h"
#include "app/forms/frmMainU.h"

QList<QWidget*> DiagPageOperationControls(const TfrmMain& w) {
  return {w.btnStartDiag, w.btnrtdiag,        w.btnEditDiag,   w.btnDiagReport,
          w.btnDelDiag,   w.btnDelDiagAll,    w.sgDiagnostic,  w.btnSaveSite,
          w.btnAbout,     w.btnShortGuidePdf, w.btnDongleInfo, w.btnCfgScreenshot};
}
