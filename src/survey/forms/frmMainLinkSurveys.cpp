// The LINKS QUALITY page: new, edit, copy and delete of the area's
// link-quality records, the notes of the selected one, and the record editor
// opened on them.
#include <QPushButton>

#include <exception>
#include <functional>

#include "app/MainWindowGlobals.h"
#include "app/UiServices.h"
#include "app/forms/Controls.h"
#include "app/forms/GuardedHandler.h"
#include "app/forms/ModalRunner.h"
#include "app/forms/frmMainU.h"
#include "app/frmHelperU.h"
#include "project/ProjectRecords.h"
#include "survey/LinkSurveyRecords.h"
#include "survey/forms/LinkSurveyEditing.h"
#include "survey/forms/dlgEditLocLinkQU.h"
#include "project/forms/frmHelperSiteView.h"
#include "project/frmHelperSurveys.h"

// The id of the selected area, or kNoId when the row holds no data. The handlers test for kNoId
// before they touch any record.
int LinkSurveyAreaId(const TfrmMain& w) {
  if (!TfrmMain::GridRowHasData(w.sgAreas)) return kNoId;
  return gridId(w.sgAreas->cell(0, w.sgAreas->row()));
}

// The record id sits in column 6 of the survey grid, not in column 0 as in the area grid.
int LinkSurveyRecordId(const TfrmMain& w) {
  if (!TfrmMain::GridRowHasData(w.sgLocLinkQ)) return kNoId;
  return gridId(w.sgLocLinkQ->cell(6, w.sgLocLinkQ->row()));
}

// Fills the editor from r and writes the user's values back only on OK; after a cancel r is
// unchanged. The attenuation goes in but does not come back, so callers decide what to store for
// it.
bool EditLinkSurveyRecord(TfrmMain& w, int mode, int areaId, LinkSurveyRecord& r) {
  const int cfgId = w.selectedCfgId();
  TdlgEditLocLinkQ dialog(&w);
  dialog.ConfigurationChannel =
      cfgId == kNoId ? -1 : w.sgCfgs->cell(0, w.sgCfgs->row()).toInt();
  // The dialog takes y before x and pong before ping, unlike AddLinkSurvey. These are all plain
  // integers, so a swapped pair would compile without complaint.
  dialog.SetRecord(mode, areaId, r.attenuation, cfgId, r.channel, r.yPong, r.xPong, r.yPing,
                   r.xPing, r.notes, r.quality, r.rssi, r.to, r.from,
                   w.sgAreas->cell(3, w.sgAreas->row()));
  if (RunModal(dialog) != mrOk) return false;
  dialog.GetRecord(r.from, r.to, r.channel, r.yPong, r.xPong, r.yPing, r.xPing, r.notes, r.quality,
                   r.rssi);
  return true;
}

void AddLinkSurveyRecord(int areaId, const LinkSurveyRecord& r) {
  AddLinkSurvey(areaId, r.from, r.to, r.rssi, r.quality, r.notes, r.xPing, r.yPing,
                           r.xPong, r.yPong, r.channel, r.attenuation);
}

// Reloads the grid and selects its last row, which is where add and copy expect the new record to
// appear.
void ShowLastLinkSurvey(TfrmMain& w, int areaId) {
  w.loadLinkSurveys(areaId);
  w.sgLocLinkQ->setRow(w.sgLocLinkQ->rowCount() - 1);
  w.showSiteInfo();
}

// Each handler runs inside guarded, so a new action on this page should be wrapped the same way.
// The Unmeasured deletion has no button bound here.
void TfrmMain::wireLinkSurveyPage() {
  bindAction(btnLocLinkQadd, [this](QObject* s) { guarded([this, s] { btnLocLinkQaddClick(s); }); });
  bindAction(btnLocLinkQedit, [this](QObject* s) { guarded([this, s] { btnLocLinkQeditClick(s); }); });
  bindAction(btnLocLinkQcopy, [this](QObject* s) { guarded([this, s] { btnLocLinkQcopyClick(s); }); });
  bindAction(btnLocLinkQdel, [this](QObject*) {
    guarded([this] { btnLocLinkQdelClick(LinkSurveyDeletion::One); });
  });
  bindAction(btnLocLinkQdelAll, [this](QObject*) {
    guarded([this] { btnLocLinkQdelClick(LinkSurveyDeletion::All); });
  });
  connect(sgLocLinkQ, &StringGrid::rowSelected, this,
          [this](int row) { guarded([this, row] { sgLocLinkQSelectCell(sgLocLinkQ, row); }); });
}

// Adds a record that is not tied to a design link: it starts from gCfgChannel and needs a selected
// area, but no selected configuration.
void TfrmMain::btnLocLinkQaddClick(QObject*) {
  if (!checkProjectOpen()) return;
  const int areaId = LinkSurveyAreaId(*this);
  if (areaId == kNoId) return;
  LinkSurveyRecord record;
  record.channel = gCfgChannel;
  if (!EditLinkSurveyRecord(*this, TdlgEditLocLinkQ::kModeNew, areaId, record)) return;
  record.attenuation = -1;
  AddLinkSurveyRecord(areaId, record);
  ShowLastLinkSurvey(*this, areaId);
}

// Edits the selected record with the values shown in the grid row, so the row must be current.
// CreateSurveyFromLink also calls this, after selecting the matching row.
void TfrmMain::btnLocLinkQeditClick(QObject*) {
  if (!checkProjectOpen()) return;
  const int areaId = LinkSurveyAreaId(*this);
  const int recordId = LinkSurveyRecordId(*this);
  if (areaId == kNoId || recordId == kNoId) return;
  const int row = sgLocLinkQ->row();
  // A cell that holds no number gives 0.
  auto number = [this, row](int col) { return sgLocLinkQ->cell(col, row).toInt(); };
  LinkSurveyRecord r;
  r.from = sgLocLinkQ->cell(1, row);
  r.to = sgLocLinkQ->cell(2, row);
  r.notes = sgLocLinkQ->cell(7, row);
  r.rssi = number(3);
  r.quality = number(4);
  r.xPing = number(8);
  r.yPing = number(9);
  r.xPong = number(10);
  r.yPong = number(11);
  r.channel = number(12);
  r.attenuation = number(13);
  if (!EditLinkSurveyRecord(*this, TdlgEditLocLinkQ::kModeEdit, areaId, r)) return;
  // No attenuation is passed, so an edit hands over no new value for it.
  EditLinkSurvey(recordId, r.from, r.to, r.rssi, r.quality, r.notes, r.xPing, r.yPing,
                            r.xPong, r.yPong, r.channel);
  // The reload rebuilds the rows, so the position is saved before it and restored after it;
  // another order would lose the user's place.
  SaveGridRow(sgLocLinkQ);
  loadLinkSurveys(areaId);
  RestoreGridRow(sgLocLinkQ);
  showSiteInfo();
}

// Copies the stored record by its id without opening the editor, then selects the last row so that
// the copy can be edited next.
void TfrmMain::btnLocLinkQcopyClick(QObject*) {
  if (!checkProjectOpen()) return;
  const int areaId = LinkSurveyAreaId(*this);
  const int recordId = LinkSurveyRecordId(*this);
  if (areaId == kNoId || recordId == kNoId) return;
  CopyLinkSurvey(recordId, sgLocLinkQ->row());
  ShowLastLinkSurvey(*this, areaId);
}

// One and All need a selected record, while Unmeasured needs only the area. One keeps the grid
// position across the reload; the other two do not, since many rows may go. Only All asks first.
void TfrmMain::btnLocLinkQdelClick(LinkSurveyDeletion deletion) {
  if (!checkProjectOpen()) return;
  const int areaId = LinkSurveyAreaId(*this);
  if (areaId == kNoId) return;
  const int recordId = LinkSurveyRecordId(*this);
  switch (deletion) {
    case LinkSurveyDeletion::One:
      if (recordId == kNoId) return;
      SaveGridRow(sgLocLinkQ);
      DeleteLinkSurvey(recordId);
      loadLinkSurveys(areaId);
      RestoreGridRow(sgLocLinkQ);
      break;
    case LinkSurveyDeletion::All:
      // With no record selected, as in an empty grid, the question is not asked at all.
      if (recordId == kNoId) return;
      if (AskYesNo(QStringLiteral("Are you sure you want to delete all records?")) != mrYes)
        return;
      DeleteAreaLinkSurveys(areaId);
      loadLinkSurveys(areaId);
      break;
    case LinkSurveyDeletion::Unmeasured:
      DeleteUnmeasuredLinkSurveys(areaId);
      loadLinkSurveys(areaId);
      break;
  }
  showSiteInfo();
}

// The header and rows without a record id return false and leave the notes as they are. The
// rowSelected connection ignores the result.
bool TfrmMain::sgLocLinkQSelectCell(QObject*, int row) {
  if (row <= 0 || sgLocLinkQ->cell(6, row).isEmpty()) return false;
  ShowLinkSurveyNotes(row);
  return true;
}
