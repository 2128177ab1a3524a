// "STORE IN REPORT" of the options dialog: the options as they stand on the
// screen become a block at the start of the selected configuration's notes,
// confirmed in the configuration editor.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "app/DateTimeText.h"
#include "app/UiServices.h"
#include "app/forms/ModalRunner.h"
#include "app/forms/Controls.h"
#include "app/forms/frmMainU.h"
#include "editor/forms/dlgEditCfgU.h"
#include "meshgen/MeshOptions.h"
#include "meshgen/forms/dlgChooseU.h"
#include "project/forms/frmHelperSiteView.h"
#include "project/frmHelperConfigurations.h"

// Reads the controls and not the m_ fields, since those change only in btnOkClick and would miss
// what the user has just set. Nothing is written if there is no main window, if the area or
// configuration id is empty, or if the editor ends with anything but OK.
void TdlgChoose::btnStoreClick() {
  if (!frmMain) return;
  TfrmMain& w = *frmMain;
  const StringGrid* cfgs = w.sgCfgs;
  const int row = cfgs->row();
  const QString areaId = w.sgAreas->cell(0, w.sgAreas->row());
  const QString cfgId = cfgs->cell(8, row);
  if (areaId.isEmpty() || cfgId.isEmpty()) return;
  // An empty or non-numeric cell gives 0, because toInt reports no error here.
  auto number = [cfgs, row](int col) { return cfgs->cell(col, row).toInt(); };
  // Any text other than "0" counts as locked, an empty cell included.
  const bool locked = cfgs->cell(9, row) != QLatin1String("0");

  MeshOptionsSummary summary;
  summary.time = DateTimeText(QDateTime::currentDateTime());
  summary.optimisationCaption = rgOptions->title();
  summary.optimisationItem = (rbReliability->isChecked() ? rbReliability : rbBattery)->text();
  summary.repeaterCaption = chkRepeater->text();
  summary.repeater = chkRepeater->isChecked();
  summary.chainCaption = chkBadAttSolution->text();
  summary.chain = chkBadAttSolution->isChecked();
  summary.correctionLabel = lblbonus->text();
  summary.correctionText = cbobonus->currentText();
  // Works on a copy of the notes; the grid and the stored configuration stay as they are until the
  // editor is confirmed.
  const QString notes = ReplaceMeshOptionsBlock(cfgs->cell(7, row), MeshOptionsBlock(summary));

  TdlgEditCfg editor(this);
  editor.SetConfiguration(false, number(0), number(1), number(2), number(3), number(4), number(5),
                          notes, cfgs->cell(11, row), locked, false);
  if (RunModal(editor) != mrOk) return;
  int channel = 0, backup = 0, power = 0, sync[3] = {0, 0, 0};
  QString newNotes, name;
  editor.GetConfiguration(channel, backup, power, sync[0], sync[1], sync[2], newNotes, name);
  // Saves what the editor returns, so changes the user made there to the notes, name or channel
  // are kept along with the block.
  EditConfiguration(cfgId.toInt(), channel, backup, power, sync[0], sync[1], sync[2],
                               newNotes, name);
  // The order matters: the row is saved before the configurations are loaded again and restored
  // afterwards, so that showSiteInfo runs with the selection back in place.
  TfrmMain::SaveGridRow(w.sgCfgs);
  LoadConfigurations(areaId.toInt());
  TfrmMain::RestoreGridRow(w.sgCfgs);
  w.showSiteInfo();
}
