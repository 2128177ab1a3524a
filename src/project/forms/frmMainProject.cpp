// The main window's share of the project life cycle: the bridges its start-up
// and close call, and what the window shows of the project state (the Save
// button, the project field, the progress of saving) for the project core.
#include <QLineEdit>
#include <QPushButton>

#include <exception>

#include "app/frmHelperU.h"
#include "app/forms/MainWindowView.h"
#include "app/forms/frmMainU.h"
#include "project/ProjectGlobals.h"
#include "project/forms/frmHelperSiteView.h"
#include "project/frmHelperProject.h"
#include "project/frmHelperProjectFile.h"

namespace {

class MainWindowProjectView final : public MainWindowView<ProjectView> {
 public:
  using MainWindowView::MainWindowView;
  void setSaveEnabled(bool enabled) override {
    if (m_window) m_window->btnSaveSite->setEnabled(enabled);
  }
  void showProjectPath(const QString& path) override {
    if (m_window) m_window->edtSiteProject->setText(path);
  }
};

// The project core shows its state on this window from now on.
void showProjectOn(TfrmMain* window) { gProjectView = ViewOnWindow<MainWindowProjectView>(window); }

// A failure of a file or a statement leaves the handler as an error box; the
// program goes on.
void showFailure(const std::exception& e) {
  if (frmHelper) ShowError(QString::fromUtf8(e.what()));
}

}  // namespace

bool TfrmMain::projectIsOpen() { return frmHelper && IsProjectOpen(); }

bool TfrmMain::checkProjectOpen() { return frmHelper && CheckProjectOpen(); }

QString TfrmMain::recoverLastSession() {
  if (!frmHelper) return QString();
  showProjectOn(this);
  try {
    return RecoverLastSession();
  } catch (const std::exception& e) {
    showFailure(e);
    return QString();
  }
}

bool TfrmMain::closeProject() {
  if (!frmHelper) return true;
  showProjectOn(this);
  try {
    return CloseProject();
  } catch (const std::exception& e) {
    // Saving failed: the window stays open with the project, nothing is lost.
    showFailure(e);
    return false;
  }
}

// The restored project of a crashed session shows as changed, although its
// file already holds the restored work.
void TfrmMain::markProjectModified() {
  showProjectOn(this);
  if (!projectIsOpen()) return;
  gProjectModified = true;
  btnSaveSite->setEnabled(true);
}

// The SITE and AREA SURVEY views of the open project.
void TfrmMain::showSiteInfo() {
  if (frmHelper) ShowSiteInfo();
}

void TfrmMain::loadConfigurations(int areaId) {
  if (frmHelper) LoadConfigurations(areaId);
}

void TfrmMain::loadLinkSurveys(int areaId) {
  if (frmHelper) LoadLinkSurveys(areaId);
}

void TfrmMain::loadEnergyScans(int areaId) {
  if (frmHelper) LoadEnergyScans(areaId);
}
