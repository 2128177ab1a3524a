// The area half of the SITE tab: selecting, creating, editing and deleting
// areas, giving an area its floor plan (scaled down when it is too large) or
// clearing it, the CAD converter that makes floor plans of drawings, and the
// width toggle of the configuration pages.
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QToolButton>

#include "app/AppGlobals.h"
#include "app/UiServices.h"
#include "app/forms/Controls.h"
#include "app/forms/ModalRunner.h"
#include "app/forms/frmMainU.h"
#include "app/frmHelperU.h"
#include "editor/SiteRules.h"
#include "editor/forms/dlgEditAreaU.h"
#include "editor/forms/dlgcadU.h"
#include "platform/Jpeg.h"
#include "platform/TextFile.h"
#include "project/ProjectGlobals.h"
#include "project/ProjectRecords.h"
#include "project/ProjectValues.h"
#include "project/forms/frmHelperSiteView.h"
#include "project/frmHelperSite.h"

namespace {

int selectedAreaId(const StringGrid* areas) { return gridId(areas->cell(0, areas->row())); }

// The lock marks of the configurations grid's rows.
QStringList lockMarks(const StringGrid* cfgs) {
  QStringList marks;
  for (int r = 1; r < cfgs->rowCount(); ++r) marks.append(cfgs->cell(9, r));
  return marks;
}

// Asks before the floor plan under locked configurations changes; true to go on.
bool confirmLockedPictureChange(const StringGrid* cfgs, const char* question) {
  if (!TfrmMain::GridRowHasData(cfgs) || FirstLockedConfiguration(lockMarks(cfgs)) < 0) return true;
  return AskYesNo(Translate(QStringLiteral(
                                 "One or more configurations of this area are locked.")) +
                             kBlankLine + Translate(QLatin1String(question))) ==
         mrYes;
}

// A chosen picture within the size limit is stored as it is; a larger one is
// scaled into a copy of our own in the user folder, which the store deletes.
// False (after the message) when the picture cannot be used.
bool preparePicture(const QString& chosen, QString& stored, bool& temporary) {
  QFile file(chosen);
  QString reason;
  QImage image;
  if (file.open(QIODevice::ReadOnly)) image = Jpeg::decode(file.readAll(), &reason);
  else reason = file.errorString();
  if (image.isNull()) {
    ShowError(Translate(QStringLiteral("Invalid image file!")) +
                         kBlankLine + chosen + kCrLf + reason);
    return false;
  }
  if (AreaPictureFits(image.size())) {
    stored = chosen;
    temporary = false;
    return true;
  }
  const QSize size = ScaledAreaPictureSize(image.size());
  QByteArray bytes;
  if (!size.isEmpty())
    bytes = Jpeg::encode(image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  // A short name of our own: the chosen file's name may already be as long as
  // the file system allows, and a unique one never meets a file of the user.
  QTemporaryFile out(gUserDir + QStringLiteral("plan-XXXXXX.__qmx2temp.jpg"));
  out.setAutoRemove(false);
  if (bytes.isEmpty() || !out.open() || out.write(bytes) != bytes.size() || !out.flush()) {
    out.remove();
    ShowWarning(QStringLiteral("Invalid image dimensions!"));
    return false;
  }
  stored = out.fileName();
  temporary = true;
  return true;
}

}  // namespace

// The areas again, the selected row kept (the last row when it went away);
// with siteView the location line and caption follow.
static void reloadAreasKeepingRow(TfrmMain& w, bool siteView) {
  TfrmMain::SaveGridRow(w.sgAreas);
  LoadAreas();
  TfrmMain::RestoreGridRow(w.sgAreas);
  w.showSiteInfo();
  if (siteView) w.UpdateSiteView(-1, -1);
}

bool TfrmMain::sgAreasSelectCell(QObject*, int row) {
  if (row == 0 || sgAreas->cell(0, row).isEmpty()) return false;
  ShowArea(row);
  UpdateSiteView(row, -1);
  return true;
}

void TfrmMain::btnAddAreaClick(QObject* sender) {
  if (!checkProjectOpen()) return;
  QString notes, surveyors, name;
  if (sender == btnNewSite) {
    name = AutomaticName(Translate(QStringLiteral("Area of")), gProjectPath);
  } else {
    TdlgEditArea dialog(this);
    dialog.SetArea(true, QString(), QString(), QString());
    if (RunModal(dialog) != mrOk) return;
    dialog.GetArea(notes, surveyors, name);
  }
  AddArea(notes, surveyors, name, QString());
  LoadAreas();
  sgAreas->setRow(sgAreas->rowCount() - 1);
  showSiteInfo();
  UpdateSiteView(-1, -1);
}

void TfrmMain::btnEditAreaClick(QObject*) {
  if (!checkProjectOpen() || !GridRowHasData(sgAreas)) return;
  const int row = sgAreas->row();
  TdlgEditArea dialog(this);
  dialog.SetArea(false, sgAreas->cell(1, row), sgAreas->cell(2, row), sgAreas->cell(3, row));
  if (RunModal(dialog) != mrOk) return;
  QString notes, surveyors, name;
  dialog.GetArea(notes, surveyors, name);
  EditArea(selectedAreaId(sgAreas), notes, surveyors, name, kKeepText());
  reloadAreasKeepingRow(*this, true);
}

void TfrmMain::btnDelAreaClick(QObject*) {
  if (!checkProjectOpen() || !GridRowHasData(sgAreas)) return;
  DeleteArea(selectedAreaId(sgAreas));
  reloadAreasKeepingRow(*this, true);
}

void TfrmMain::btnAddImageAreaClick(QObject*) {
  if (!checkProjectOpen() || !GridRowHasData(sgAreas)) return;
  if (!confirmLockedPictureChange(sgCfgs, "Are you sure you want to change the area image?")) return;
  const QString chosen = RunOpenDialog(
      QStringLiteral("JPG files (*.JPG)|*.JPG"),
      QStringLiteral("Choose an image to assign to the area"), QStringLiteral("JPG"), QString(),
      gProjectPath);
  if (chosen.isEmpty()) return;
  QString stored;
  bool temporary = false;
  if (!preparePicture(chosen, stored, temporary)) return;
  // The scaled copy goes once stored, and also when storing it failed.
  const auto removeCopy = qScopeGuard([copy = temporary ? stored : QString()] {
    if (!copy.isEmpty()) QFile::remove(copy);
  });
  const QString keep = kKeepText();
  EditArea(selectedAreaId(sgAreas), keep, keep, keep, stored, temporary);
  reloadAreasKeepingRow(*this, false);
}

void TfrmMain::btnDelImageAreaClick(QObject*) {
  if (!checkProjectOpen() || !GridRowHasData(sgAreas)) return;
  if (GridRowHasData(sgCfgs)) {
    if (!confirmLockedPictureChange(sgCfgs, "Are you sure you want to clear the area image?")) return;
  } else if (AskYesNo(QStringLiteral("Clear area image ?")) != mrYes) {
    return;
  }
  const QString keep = kKeepText();
  EditArea(selectedAreaId(sgAreas), keep, keep, keep, kClearPicture());
  reloadAreasKeepingRow(*this, false);
}

// The converter writes a JPG where the user chooses; the area picture command
// then takes it as the area's floor plan.
void TfrmMain::btnCadConverterClick(QObject*) { RunCadConverter(this); }

// The COMMISSIONING and DIAGNOSTIC pages narrow or wide; the Tag of
// btnDesignEnlarge1 keeps the state for both buttons.
void TfrmMain::btnDesignEnlarge1Click(QObject*) {
  if (tagOf(btnDesignEnlarge1) != 0) {
    setTag(btnDesignEnlarge1, 0);
    setCfgWidth(pcCfg->minimumWidth());
  } else {
    setTag(btnDesignEnlarge1, 1);
    setCfgWidth(470);
  }
  const bool wide = tagOf(btnDesignEnlarge1) != 0;
  for (QToolButton* b : {btnDesignEnlarge1, btnDesignEnlarge2})
    b->setArrowType(wide ? Qt::LeftArrow : Qt::RightArrow);
}
