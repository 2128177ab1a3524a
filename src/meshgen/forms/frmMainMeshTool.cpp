// The mesh tool on the main window: the action of btnCfgAutoLinks, the link
// search of the map's device editor, and the window's side of the tool (the
// busy label and stop button over the map, the design controls, the undo
// and the options dialog).
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "app/MainWindowGlobals.h"
#include "app/forms/Controls.h"
#include "app/forms/GuardedHandler.h"
#include "app/forms/frmMainU.h"
#include "app/frmHelperU.h"
#include "design/DesignGlobals.h"
#include "app/forms/EditorDialog.h"
#include "meshgen/MeshOptions.h"
#include "meshgen/MeshTool.h"
#include "meshgen/MeshToolView.h"
#include "meshgen/forms/MainWindowMeshView.h"

int TfrmMain::btnCfgAutoLinksClick(MeshToolMode mode) {
  MainWindowMeshView view(*this);
  return MeshTool(selectedCfgId(), view).run(mode);
}

void TfrmMain::SearchNodeLinks() {
  if (gLinkCount == 0) return;
  pnlDesignClick(nullptr);
  if (sgAreas->cell(0, sgAreas->row()).isEmpty() || sgCfgs->cell(8, sgCfgs->row()).isEmpty())
    return;
  MainWindowMeshView view(*this);
  view.hideMapPicture();
  view.showBusyLabel(u' ' + Translate(QStringLiteral("Computing...")) + u' ');
  ProgressStart(QStringLiteral("Computing..."), progress());
  repaintMap();
  // The display comes back however the run ends.
  struct Restore {
    TfrmMain& w;
    MainWindowMeshView& view;
    ~Restore() {
      ProgressEnd(w.progress());
      view.restoreMapPicture();
      view.hideBusyLabel();
      w.repaintMap();
    }
  } restore{*this, view};
  btnCfgAutoLinksClick(MeshToolMode::OneDevice);
}

void TfrmMain::wireMeshTool() {
  bindAction(btnCfgExportToSurvey,
             [this](QObject* sender) { guarded([this, sender] { btnCfgExportToSurveyClick(sender); }); });
  bindAction(btnCfgAutoLinks,
             [this](QObject*) { guarded([this] { btnCfgAutoLinksClick(MeshToolMode::Generation); }); });
}
