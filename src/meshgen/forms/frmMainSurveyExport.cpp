// The export of the designed links of the selected configuration to the
// link-quality survey of the selected area: the evaluation of the mesh tool
// predicts every link's attenuation, then each chosen link becomes a record.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>

#include "app/MainWindowGlobals.h"
#include "app/Settings.h"
#include "app/UiServices.h"
#include "app/forms/Controls.h"
#include "app/forms/ModalRunner.h"
#include "app/forms/frmMainU.h"
#include "app/frmHelperU.h"
#include "design/DesignGlobals.h"
#include "meshgen/MeshTool.h"
#include "meshgen/forms/MainWindowMeshView.h"
#include "meshgen/forms/dlgChoose2U.h"
#include "platform/TextFile.h"
#include "project/ProjectRecords.h"
#include "survey/LinkSurveyRecords.h"
#include "survey/forms/LinkSurveyEditing.h"

namespace {

// The map and the progress display come back however the export ends.
struct ExportDisplay {
  // Both references are used in the destructor, so the window and the view must outlive this
  // object.
  TfrmMain& w;
  MainWindowMeshView& view;
  ~ExportDisplay() {
    ProgressEnd(w.progress());
    view.restoreMapPicture();
    view.hideBusyLabel();
    w.repaintMap();
    QApplication::processEvents();
  }
};

}  // namespace

// Asks first and works afterwards: until the last check has passed, the map is not covered and no
// record is touched.
void TfrmMain::btnCfgExportToSurveyClick(QObject*) {
  if (gLinkCount == 0) return;
  pnlDesignClick(nullptr);
  const int areaId = LinkSurveyAreaId(*this);
  const int cfgId = selectedCfgId();
  int choice = -1;
  {
    TdlgChoose2 dialog(this);
    dialog.SetOptions(cfgDOLDSV, cfgOOLDSV);
    RunModal(dialog);
    // Writes the ticks straight into the two settings, before the choice is tested, so they are
    // kept even when the user closes without exporting.
    dialog.GetChoice(choice, cfgDOLDSV, cfgOOLDSV);
  }
  if (choice == -1) return;
  if (gWallCount == 0 &&
      AskYesNo(
          Translate(QStringLiteral("Without walls the links attenuation simulation will be not realistic.")) +
          kBlankLine + Translate(QStringLiteral("Do you want to continue?"))) != mrYes)
    return;
  if (areaId == kNoId || cfgId == kNoId) return;

  MainWindowMeshView view(*this);
  view.hideMapPicture();
  view.showBusyLabel(u' ' + Translate(QStringLiteral("Exporting...")) + u' ');
  ProgressStart(QStringLiteral("Exporting..."), progress());
  repaintMap();
  // Lets the busy label and progress appear before the long work holds up the event loop.
  QApplication::processEvents();
  bool completed = false;
  {
    // The inner block sets the moment of the clean-up: it runs on each early return and also
    // before the final message, which then appears over the restored map.
    ExportDisplay display{*this, view};
    // Comes before the loop, so the records created there are not among those deleted.
    if (cfgDOLDSV) btnLocLinkQdelClick(LinkSurveyDeletion::Unmeasured);
    // Must precede the loop, which uses the attenuation of each link to choose. Any result but 0
    // ends the export without a message.
    completed = EvaluateDesignedLinks(cfgId, view) == 0;
    if (!completed) return;
    int exported = 0;
    const int count = gLinkCount;
    for (int i = 0; i < count; ++i) {
      if (!LinkExported(choice, gLinkType[i], gLinkAtten[i], cfgMAXATTES)) continue;
      CreateSurveyFromLink(i, 1, cfgOOLDSV ? 1 : 0);
      ++exported;
      // Uses the position among all links, not the number exported: if only links 0 and 9 of 10
      // qualify, the second call passes 9 and not 1.
      ProgressSet(ExportProgress(i, count), progress());
    }
    if (exported == 0) {
      ShowInfo(QStringLiteral("There are no links to export!"));
      return;
    }
    ShowLastLinkSurvey(*this, areaId);
  }
  ShowInfo(QStringLiteral("Links exported!"));
}
