// Survey records from the links of the design (the DESIGN map's double click
// and the export), and the measurement of a link from the COMMISSIONING and
// DIAGNOSTIC maps.
#include <QLineEdit>
#include <QPlainTextEdit>

#include "app/MainWindowGlobals.h"
#include "app/UiServices.h"
#include "app/forms/Controls.h"
#include "app/forms/ModalRunner.h"
#include "app/forms/frmMainU.h"
#include "app/frmHelperU.h"
#include "design/DesignGlobals.h"
#include "dongle/DongleGlobals.h"
#include "project/ProjectRecords.h"
#include "survey/LinkSurveyRecords.h"
#include "survey/forms/LinkSurveyEditing.h"
#include "survey/forms/dlgEditLocLinkQU.h"
#include "survey/forms/dlgLinkScanU.h"
#include "app/frmHelperFormat.h"
#include "app/frmHelperRadioValues.h"
#include "design/frmHelperDesign.h"
#include "project/frmHelperSurveys.h"

namespace {

// The father and child design indices of link `link`; false when the link or
// one of its devices is not in the loaded design.
bool linkDevices(int link, int* father, int* child) {
  // The range test comes before the link arrays are read, so a stale or negative index never
  // reaches them. The arrays hold device ids, which DeviceIndexById turns into positions in the
  // design arrays.
  if (link < 0 || link >= gLinkCount) return false;
  *father = DeviceIndexById(gLinkFather[link]);
  *child = DeviceIndexById(gLinkChild[link]);
  // Both outputs are written even when a lookup fails and may then be negative; callers use them
  // only after a true result.
  return *father >= 0 && *child >= 0;
}

QPoint devicePoint(int index) { return QPoint(gDevX[index], gDevY[index]); }

// Row 0 is the header and is left out, so list index i stands for grid row i + 1.
// CreateSurveyFromLink converts between the two in both directions.
QList<QStringList> surveyRows(const StringGrid* grid) {
  QList<QStringList> rows;
  for (int r = 1; r < grid->rowCount(); ++r) rows.append(grid->rowCells(r));
  return rows;
}

}  // namespace

// A target of 0 or more is a link index; a negative one names grid row -target, so -3 means row 3
// and match 2. An existing match opens in the editor when not silent, is left alone when silent
// without replace, and is otherwise handed on for replacement. Without a match a new record is
// made, after a question unless silent.
void TfrmMain::CreateSurveyFromLink(int target, int silent, int replace) {
  if (!checkProjectOpen()) return;
  if (LinkSurveyAreaId(*this) == kNoId || selectedCfgId() == kNoId) return;
  const int cfgRow = sgCfgs->row();
  const int channel = sgCfgs->cell(0, cfgRow).toInt();
  const int backup = sgCfgs->cell(1, cfgRow).toInt();
  const QList<QStringList> rows = surveyRows(sgLocLinkQ);
  int match = -1;
  if (target < 0) {
    // A record of the survey grid (row -target) is its own match.
    const int row = -target;
    // Column 6 holds the record id; a row without one carries no record to match.
    if (row < 1 || row >= sgLocLinkQ->rowCount() || sgLocLinkQ->cell(6, row).isEmpty()) return;
    match = row - 1;
  } else {
    int father = -1;
    int child = -1;
    if (!linkDevices(target, &father, &child)) return;
    match = MatchingLinkSurveyRow(rows, devicePoint(father), devicePoint(child), channel, backup);
  }
  if (match >= 0 && !silent) {
    // The edit handler works on the selected row, so the match is selected first; match 2 is row
    // 3.
    sgLocLinkQ->setRow(match + 1);
    btnLocLinkQeditClick(nullptr);
    return;
  }
  if (match >= 0 && !replace) return;
  // Only a silent replace of a grid row gets this far with a negative target. It names no link to
  // take new values from, so the record stays.
  if (target < 0) return;
  if (!silent &&
      AskYesNo(QStringLiteral("Do you want to create a survey record from this link?")) !=
          mrYes)
    return;
  LinkSurveyRequest request{target, silent != 0, false};
  if (replace && match >= 0) {
    // A measured record stays as the surveyor left it.
    if (LinkSurveyMeasured(rows.at(match))) return;
    // btnLocLinkQaddClick reads the id of the record to replace from the selected row, so the row
    // must be set before the call.
    sgLocLinkQ->setRow(match + 1);
    request.replace = true;
  }
  btnLocLinkQaddClick(request);
}

// Builds a record from the design link, with the father as the ping end and the child as the pong
// end. A silent request stores it at once with the link's attenuation and the walls note;
// otherwise the user edits it first and a cancel stores nothing.
void TfrmMain::btnLocLinkQaddClick(const LinkSurveyRequest& request) {
  if (!checkProjectOpen()) return;
  const int areaId = LinkSurveyAreaId(*this);
  if (areaId == kNoId || selectedCfgId() == kNoId) return;
  // Relies on the caller having selected the row to be replaced; kNoId means that nothing is
  // deleted.
  const int replacedId = request.replace ? LinkSurveyRecordId(*this) : kNoId;
  int father = -1;
  int child = -1;
  if (!linkDevices(request.link, &father, &child)) return;
  LinkSurveyRecord r;
  r.channel = sgCfgs->cell(0, sgCfgs->row()).toInt();
  if (request.silent) {
    r.attenuation = gLinkAtten[request.link];
    r.notes = WallsCorrectionNote(gWallsCorrection);
  }
  r.from = DeviceLinkText(father);
  r.to = DeviceLinkText(child);
  r.xPing = gDevX[father];
  r.yPing = gDevY[father];
  r.xPong = gDevX[child];
  r.yPong = gDevY[child];
  if (request.silent) {
    // The export reloads the grid once it has written all its records.
    if (replacedId != kNoId) DeleteLinkSurveyById(replacedId);
    // The grid is not reloaded here, so during a run of silent requests its rows still show the
    // state before the run.
    AddLinkSurveyRecord(areaId, r);
    return;
  }
  if (!EditLinkSurveyRecord(*this, TdlgEditLocLinkQ::kModeNew, areaId, r)) return;
  // The editor hands back no attenuation, so a record that went through it is stored with -1, as
  // the page's own add does.
  r.attenuation = -1;
  AddLinkSurveyRecord(areaId, r);
  ShowLastLinkSurvey(*this, areaId);
}

// False means that the measurement could not start: no dongle, a link without both devices, or a
// missing sync word. True means that the dialog was run, even if the user cancelled it, so it does
// not prove that a result was logged.
bool TfrmMain::MeasureCfgLinkQuality(int link, bool commissioning) {
  if (gComPort == -1) {
    ShowError(QStringLiteral("Dongle is not connected"));
    return false;
  }
  QPlainTextEdit* log = commissioning ? memCfgCommLog : memDiagLog;
  log->appendPlainText(QString());
  int a = -1;
  int b = -1;
  if (!linkDevices(link, &a, &b)) return false;
  const int channel = edtCfgChannel->text().toInt();
  const int cfgRow = sgCfgs->row();
  // Columns 3 to 5 of the configuration row hold the sync word; commissioning overwrites all three
  // values below.
  int sync[3] = {sgCfgs->cell(3, cfgRow).toInt(), sgCfgs->cell(4, cfgRow).toInt(),
                 sgCfgs->cell(5, cfgRow).toInt()};
  int commChannel = 0;
  if (commissioning) {
    // Devices not yet commissioned answer on the default identity.
    sync[0] = 0x11;
    sync[1] = 0x22;
    sync[2] = 0x33;
  } else {
    commChannel = channel;
    // The fields are tested as text because toInt turns an empty text into 0, which could not be
    // told from a real zero.
    if (edtCfgSync1->text().isEmpty() || edtCfgSync2->text().isEmpty() ||
        edtCfgSync3->text().isEmpty()) {
      ShowWarning(QStringLiteral("The network is not commissioned (sync word is not assigned)."));
      return false;
    }
  }
  // Device indices count from 0 but labels from 1, so index 4 is labelled as number 5.
  const QString devices = QStringLiteral(" #") + AddressLabel(a + 1) +
                          QStringLiteral(" <-> #") + AddressLabel(b + 1);
  TdlgLinkScan dialog(this);
  dialog.Init(gDevAddress[a], gDevAddress[b], gDevType[a], gDevType[b], 0, false, channel, sync[0],
              sync[1], sync[2], Translate(QStringLiteral("Link quality measurement")) + devices,
              commChannel, -1, -1, false);
  if (RunModal(dialog) == mrOk) {
    int rssi = -1;
    int quality = -1;
    dialog.GetResult(rssi, quality);
    log->appendPlainText(Translate(QStringLiteral("Test link devices")) + devices + u'\n' +
                         Translate(QStringLiteral("Attenuation")) + QStringLiteral(" = ") +
                         QString::fromLatin1(RssiDbmText(rssi, -1)) +
                         QStringLiteral(" [") + QualityName(quality) + u']');
  }
  return true;
}
