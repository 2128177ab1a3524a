// The context menu of the main window. Most record actions have no visible
// button: their buttons lie on the hidden panel Panel3, and the menu is
// rebuilt from the ones that fit the control under the pointer each time it
// opens; an entry runs its button's handler with the entry as sender.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/MainWindowGlobals.h"
#include "app/Settings.h"
#include "app/forms/Controls.h"
#include "app/forms/PopupMenu.h"
#include "app/forms/frmMainU.h"
#include "design/DeviceTypes.h"

// Binding a button again replaces its handler. The click signal is connected only the first time
// and looks the handler up when it fires, so a rebound button does not run twice or call the old
// handler.
void TfrmMain::bindAction(QAbstractButton* button, ActionHandler handler) {
  const bool first = !m_actions.contains(button);
  m_actions.insert(button, std::move(handler));
  if (first)
    connect(button, &QAbstractButton::clicked, this, [this, button] {
      const auto it = m_actions.constFind(button);
      if (it != m_actions.constEnd() && *it) (*it)(button);
    });
}

bool TfrmMain::hasAction(const QAbstractButton* button) const {
  return m_actions.contains(button);
}

// First half of opening the menu: remembers the pointer position, which sgAreasClick then
// requires. On a grid it also selects the row under the pointer, so the menu's actions apply to
// the record that was pressed.
void TfrmMain::sgAreasMouseDown(QObject* sender, const QPoint& globalPos, const QPoint& localPos) {
  const bool memoLike = sender == memOtherDcLog || sender == memSiteDetails ||
                        sender == memAreaDetails || sender == memCfgDetails ||
                        sender == memAreaSurveyors || sender == edtCfgChannel ||
                        sender == edtCfgBkChannel || sender == memDiagNotes;
  if (!memoLike) {
    // A press at height 31 is ignored and one at 32 is accepted. Returning here leaves the stored
    // position unchanged.
    if (localPos.y() < 32) return;  // a grid's header row, or all of edtcfgch
    if (auto* grid = qobject_cast<StringGrid*>(sender)) {
      int col = 0, row = 0;
      if (grid->cellAt(localPos, &col, &row) && row > 0 && row != grid->row()) grid->setRow(row);
    }
  }
  gPopupX = globalPos.x();
  gPopupY = globalPos.y();
}

// Decides whether the sender may open a menu now. Text fields depend on the record they show: site
// fields need an open project, area and configuration fields need a filled row in their grid.
// Grids need an open project and a filled row below the header.
void TfrmMain::sgAreasClick(QObject* sender) {
  // PopupMenu1Popup sets the position to -1 after use, so each menu needs a new accepted press.
  if (gPopupX == -1) return;
  if (sender == pb) {
    // The map offers no menu during an operation; either of these buttons being disabled counts as
    // one.
    if (gBusy || !btnStartDiag->isEnabled() || !btnPreCommManual->isEnabled()) return;
  } else if (sender == memOtherDcLog) {
    if (!btnOtherDcSetAsUnc->isEnabled()) return;
  } else if (sender == memSiteDetails) {
    if (!projectIsOpen()) return;
  } else if (sender == memAreaDetails || sender == memAreaSurveyors) {
    if (!GridRowHasData(sgAreas)) return;
  } else if (sender == memCfgDetails || sender == edtCfgChannel || sender == edtCfgBkChannel) {
    if (!GridRowHasData(sgCfgs)) return;
  } else if (sender == memDiagNotes) {
    if (!GridRowHasData(sgDiagnostic)) return;
  } else if (sender == edtcfgch) {
    return;  // read-only field without actions
  } else {
    auto* grid = qobject_cast<StringGrid*>(sender);
    if (!grid) return;
    if (!checkProjectOpen() || !GridRowHasData(grid) || grid->row() == 0) return;
    const QRect rect = grid->cellRect(0, grid->row());
    // An empty rectangle means the selected row is not on screen, so there is no place to anchor
    // the menu.
    if (rect.isEmpty()) return;
    // The menu keeps the pointer's horizontal position but is aligned to the row: a row whose top
    // is at 400 on the screen opens it at 412.
    gPopupY = grid->viewport()->mapToGlobal(rect.topLeft()).y() + 12;
  }
  PopupMenu1Popup(sender);
}

void TfrmMain::sgAreasContextPopup(QObject* sender, const QPoint&) { sgAreasClick(sender); }

// Makes a menu entry from a button, borrowing its icon and its tool tip as the text; with cfgSMENU
// set the entry shows the icon alone. Callers can list actions freely, since unbound ones are
// dropped here.
void TfrmMain::AddPopupEntry(QAbstractButton* button, bool separator) {
  if (!hasAction(button)) return;  // an action that does not exist yet is not offered
  auto* item = new QAction(PopupMenu1);
  // The handler receives the entry instead of the button, and the shared object name lets it still
  // tell which action was meant.
  item->setObjectName(button->objectName());
  item->setToolTip(button->objectName());
  item->setIcon(button->icon());
  item->setText(cfgSMENU ? QString() : button->toolTip());
  item->setIconVisibleInMenu(true);
  connect(item, &QAction::triggered, this, [this, button, item] {
    // Looked up when the entry is chosen, so a handler bound after the menu was built is the one
    // that runs.
    const auto it = m_actions.constFind(button);
    if (it != m_actions.constEnd() && *it) (*it)(item);
  });
  PopupMenu::setSeparatorAfter(item, separator);
  PopupMenu1->addAction(item);
}

// Rebuilds the menu for the sender and shows it at the stored position. A sender that matches no
// branch, or whose actions are all unbound, gives an empty menu, which is not shown.
void TfrmMain::PopupMenu1Popup(QObject* sender) {
  if (!sender || gPopupX == -1 || tagOf(PopupMenu1) == -1) return;
  // The tag serves as a lock: while it is -1 a nested call returns at once and cannot disturb the
  // list being built.
  setTag(PopupMenu1, -1);
  PopupMenu1->clear();
  const QList<QAction*> old = PopupMenu1->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly);
  for (QAction* a : old) a->deleteLater();
  auto add = [this](QAbstractButton* b, bool separator = false) { AddPopupEntry(b, separator); };
  if (sender == memSiteDetails) {
    add(btnEditSite);
  } else if (sender == memAreaDetails || sender == memAreaSurveyors) {
    add(btnEditArea);
  } else if (sender == memCfgDetails || sender == edtCfgChannel || sender == edtCfgBkChannel) {
    add(btnCfgEdit);
  } else if (sender == memDiagNotes) {
    add(btnEditDiag);
  } else if (sender == pb) {
    // Link editing and storing are offered on the design page only; the screenshot entry below
    // appears on every sub-page, with a separate button for diagnostics.
    if (pcCfg->activePage() == tsCfgDesign) {
      add(btnCfgAutoLinks);
      add(btnCfgDelLinks);
      add(btnCfgDelLinksNoRem);
      add(btnCfgExportToSurvey, true);
      add(btnCfgStore, true);
    }
    // Map options need a picture that is both switched on and loaded; tag 1 is the same mark that
    // showLoadedPicture checks.
    if (cfgMAPBR && cboShowMap->isChecked() && tagOf(imgCfgMap) == 1) add(btnCfgMapOptions);
    add(pcCfg->activePage() == tsCfgDiagnostic ? btnCfgScreenshotDiag : btnCfgScreenshot);
  } else if (sender == sgAreas) {
    add(btnEditArea, true);
    add(btnAddImageArea);
    add(btnDelImageArea);
    add(btnCadConverter, true);
    add(btnDelArea);
  } else if (sender == sgCfgs) {
    add(btnCfgEdit, true);
    add(btnCfgImages);
    add(btnCfgReport, true);
    add(btnCfgBack, true);
    add(btnCfgDel);
  } else if (sender == sgDiagnostic) {
    add(btnEditDiag);
    add(btnDelDiag, true);
    add(btnDiagReport, true);
    add(btnDelDiagAll);
  } else if (sender == sgScanLocations) {
    add(btnEnergyScanAdd, true);
    add(btnEnergyScanEdit);
    add(btnEnergyScanDel);
  } else if (sender == sgLocLinkQ) {
    add(btnLocLinkQadd, true);
    add(btnLocLinkQedit);
    add(btnLocLinkQcopy, true);
    add(btnLocLinkQdel);
    add(btnLocLinkQdelAll);
  } else if (sender == memOtherDcLog) {
    add(btnOtherDcSetAsUnc);
    add(btnOtherDcPing);
    add(btnUncTool);
    add(btnOtherDcRestartDev, true);
    add(btnOtherDcClone);
    if (gModulesOffered) add(btnOtherDcModuleMng);
    if (gSounderOffered) add(btnOtherDcSounderMng);
    if (gSounderStrobeOffered) add(btnOtherDcSounderStrobeMng);
    add(btnOtherDcRestoreWiz);
    add(btnOtherDcLogWiz, true);
    add(btnOtherDcLinkSurvey);
    add(btnOtherDcLinkSurveyWiz, true);
    if (cfgEXTCOMM) add(btnOtherDcExe, true);
    // Saving the log is offered at every user level. The branch adds the extra tools for a level
    // other than 0, and with them the separator after the save entry.
    if (cfgUSRLVL != 0) {
      add(btnSaveOtherLog, true);
      add(btnOtherDcGetInfo);
      add(btnOtherSniffer);
      // This entry also depends on the connected dongle: firmware 1004 hides it, 1005 shows it.
      if (dongleFirmwareVersion() >= 1005) add(btnOtherSnifferCfg);
      add(btnOtherDcInfoSegment2);
      add(btnOtherDcSendDot2);
    } else {
      add(btnSaveOtherLog);
    }
  }
  // The lock is released before the menu is shown, so it covers only the rebuilding.
  setTag(PopupMenu1, 0);
  const QList<QAction*> entries = PopupMenu1->actions();
  if (!entries.isEmpty()) {
    m_lastPopupPos = QPoint(gPopupX, gPopupY);
    PopupMenu1->popup(m_lastPopupPos);
  }
  // Uses up the stored position even if no menu was shown, so a later click without a new press
  // opens nothing.
  gPopupX = gPopupY = -1;
}
