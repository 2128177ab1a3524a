/*
 * Takes the decisions of program start and end from the arguments alone, so that callers keep the
 * state and carry out the result. The password prompt goes through ui(), the dongle connection and
 * its question through callbacks, and the guards and tab mappings only compute from what they are
 * given.
 */
#include "app/StartupRules.h"

#include "app/UiServices.h"
#include "app/frmHelperU.h"
#include "platform/Clock.h"

#ifndef QV_VERSION_TEXT
#define QV_VERSION_TEXT "v3.4.14"
#endif

QString VersionText() { return QStringLiteral(QV_VERSION_TEXT); }

QString MainCaption(bool admin) {
  QString caption = QStringLiteral("Quorvel ") + VersionText();
  if (admin) caption += QStringLiteral(" - ADMIN");
  return caption;
}

QString FileListeningSuffix() { return QStringLiteral(" (file listening mode)"); }

QString AskAdminEntryAtStart(const std::function<bool()>& ctrlDown) {
  if (!ctrlDown || !ctrlDown()) return QString();
  Clock::waitMs(3000);
  // The key is read again after the wait, so a short press of Ctrl brings no prompt.
  if (!ctrlDown()) return QString();
  bool ok = false;
  const QString text =
      ui()->askText(QStringLiteral("Admin"), QStringLiteral("Password"), true, &ok);
  return ok ? text : QString();
}

SplashPlan PlanSplash(bool fastStart, bool fileListening, int userLevel) {
  SplashPlan plan;
  const bool fast = fastStart && userLevel != 0;
  plan.searchDongle = !fast;
  plan.splashTimerMs = fast ? 100 : 2500;
  // With file listening at level 2 and no fast start, the search runs and the timer is 2500, but
  // the final wait is dropped. At level 0 both switches are ignored.
  plan.finalWait = !((fast || fileListening) && userLevel != 0);
  return plan;
}

DongleSearchOutcome RunDongleSearch(const std::function<bool()>& connect,
                                    const std::function<int(const QString&)>& ask, bool stwd) {
  const QString question =
      Translate(QStringLiteral("Dongle is not found! Please attach the dongle to any USB port and click OK."));
  for (;;) {
    if (connect()) return DongleSearchOutcome::Connected;
    if (ask(question) == mrCancel)
      return stwd ? DongleSearchOutcome::ContinueWithout : DongleSearchOutcome::EndProgram;
  }
}

bool PageChangeRefused(const BusyState& s) {
  if (s.directCommandPage && s.directCommandRunning) return true;
  if (s.configurationPage && s.cfgPage == 1 && (s.commCapture || s.preCommCapture)) return true;
  if (s.configurationPage && s.cfgPage == 2 && s.diagRunning) return true;
  return s.busy;
}

bool CloseRefused(const BusyState& s) {
  // A capture blocks closing only while cfgPage is 1, and a diagnostic only while it is 2. A
  // running report blocks closing but not a page change.
  if (s.configurationPage && s.cfgPage == 1 && (s.commCapture || s.preCommCapture)) return true;
  if (s.configurationPage && s.cfgPage == 2 && s.diagRunning) return true;
  return s.reportRunning || s.busy;
}

int MainTabPage(int tabIndex, bool projectOpen, bool cfgHidden, bool surveyHidden) {
  int page = tabIndex;
  if (projectOpen) {
    // The order matters, as the second test uses the shifted page: with both tabs hidden, index 1
    // becomes 2, then 3.
    if (cfgHidden && page > 0) ++page;
    if (surveyHidden && page > 1) ++page;
  } else if (page != 0) {
    page = 3;
  }
  return page > 3 ? -1 : page;
}

int CfgTabPage(int tabIndex, bool designHidden) {
  const int page = designHidden ? tabIndex + 1 : tabIndex;
  return page > 2 ? -1 : page;
}
