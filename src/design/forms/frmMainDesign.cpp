// The main window's share of the design model: the bridges its page changes
// call (load, the snapshot taken when the DESIGN page is entered, the
// gateway's position), the undo button, and what the window shows of the
// model (device count label, map repaint, undo button state).
#include <QCoreApplication>
#include <QLabel>
#include <QToolButton>

#include <exception>

#include "app/frmHelperU.h"
#include "app/forms/Controls.h"
#include "app/forms/MainWindowView.h"
#include "app/forms/frmMainU.h"
#include "design/DesignGlobals.h"
#include "project/ProjectRecords.h"
#include "design/frmHelperDesign.h"
#include "design/frmHelperUndo.h"

namespace {

class MainWindowDesignView final : public MainWindowView<DesignView> {
 public:
  using MainWindowView::MainWindowView;

  // The new design shows before the caller goes on.
  void designLoaded() override {
    if (!m_window) return;
    m_window->lblDesignTotDevices->setText(DesignDeviceCountText());
    m_window->pb->update();
    QCoreApplication::processEvents();
  }
  void setUndoEnabled(bool enabled) override {
    if (m_window) m_window->btnDesignUndo->setEnabled(enabled);
  }
};

void showDesignOn(TfrmMain* window) { gDesignView = ViewOnWindow<MainWindowDesignView>(window); }

}  // namespace

void TfrmMain::wireDesignUndo() {
  showDesignOn(this);
  connect(btnDesignUndo, &QToolButton::clicked, this,
          [this] { btnDesignUndoClick(btnDesignUndo); });
}

void TfrmMain::loadDesign(int cfgId) {
  showDesignOn(this);
  if (frmHelper) LoadDesign(cfgId);
}

// The snapshot taken when the CONFIGURATION MANAGEMENT page is entered on its
// DESIGN page: kept in the project file, but not offered by the button (the
// next edit takes its own snapshot and offers that one).
void TfrmMain::saveUndo() {
  showDesignOn(this);
  if (!frmHelper) return;
  SaveUndo(selectedCfgId());
  setUndoOffered(false);
}

int TfrmMain::selectedCfgId() const { return gridId(sgCfgs->cell(8, sgCfgs->row())); }

QPoint TfrmMain::gatewayMapPosition() {
  return gDeviceCount > 0 ? QPoint(gDevX[0], gDevY[0]) : QPoint(0, 0);
}

void TfrmMain::btnDesignUndoClick(QObject*) {
  showDesignOn(this);
  if (!frmHelper) return;
  try {
    Undo(selectedCfgId());
  } catch (const std::exception& e) {
    ShowError(QString::fromUtf8(e.what()));
  }
  pb->update();
}
