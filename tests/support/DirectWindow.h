#pragma once
// The main window on the DEVICE DIRECT COMMAND tab, with a new project and
// the simulated dongle connected, for the tab's tests.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/MainWindowGlobals.h"
#include "design/DesignGlobals.h"
#include "dongle/DongleGlobals.h"
#include "dongle/Qmx2COM.h"
#include "support/SimDongleStart.h"
#include "support/SiteWindow.h"
#include "sim/SimDongle.h"
#include "project/frmHelperConfigurations.h"
#include "project/frmHelperSite.h"

class DirectWindow : public SiteWindow {
 protected:
  static constexpr int kCom = kSimDongleCom;

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(prepareSimDongleStart(m_env, dongle));
    startWithNewProject();
    w().pcMain->setActivePage(w().tsOther);
    ASSERT_NO_FATAL_FAILURE(showOnSimDongle(w()));
    gCmdTimeout = 3000;
    w().memOtherDcLog->clear();
    dongle.clearLog();
    m_ui.clear();
  }
  void TearDown() override {
    gCmdTimeout = 0;
    if (gDongle) {
      gDongle->SetReceivePump(false);
      gDongle->Disconnect();
    }
    m_ui.answer(mrNo);  // a save question at the end
    SiteWindow::TearDown();
  }

  // An area with one configuration on `channel` and its backup list, with
  // the sync word given (0 = none), selected on the SITE tab.
  void selectConfiguration(int channel, int backup, int s1, int s2, int s3) {
    AddArea({}, {}, QStringLiteral("Hall"), {});
    const int area = int(value("SELECT MAX(id) FROM areas"));
    AddConfiguration(area, channel, backup, 32, s1, s2, s3, {}, QStringLiteral("Main"));
    w().ReloadProject(false);
    ASSERT_NE(w().selectedCfgId(), -1);
    m_ui.clear();
  }

  // The boxes as the user sees them.
  QStringList boxes() const {
    const TfrmMain& m = *m_window;
    return {m.cboOtherDcSync1->currentText(), m.cboOtherDcSync2->currentText(),
            m.cboOtherDcSync3->currentText(), m.cboOtherDcChannel->currentText(),
            m.cboOtherDcLoopAdd->currentText(), m.cboOtherDcVtype->currentText()};
  }
  QStringList logLines() const { return m_window->memOtherDcLog->toPlainText().split('\n'); }

  // Chooses a menu entry of the console memo as the user does; false when
  // the menu did not open or does not offer it.
  bool choose(const char* name) {
    w().sgAreasMouseDown(w().memOtherDcLog, QPoint(100, 100), QPoint(5, 5));
    w().sgAreasClick(w().memOtherDcLog);
    QAction* entry = nullptr;
    for (QAction* a : w().PopupMenu1->actions())
      if (a->toolTip() == QLatin1String(name)) entry = a;
    w().PopupMenu1->close();
    if (!entry) return false;
    entry->trigger();
    return true;
  }

  sim::SimDongle dongle;
};
