#pragma once
#include <QString>

#include <functional>

// The decisions of the program's start and end that need no window: captions,
// the splash timing, the administrator prompt, the dongle search loop, and the
// rules that refuse a page change or the close of the main window.

// "v3.4.14": the version text of captions and the About box.
QString VersionText();
// "Quorvel v3.4.14", plus " - ADMIN" at user level 1.
QString MainCaption(bool admin);
// What file listening mode adds to the caption.
QString FileListeningSuffix();

// Administrator prompt: when the Ctrl key is down at start and still down
// after 3000 ms, asks for the password (masked) through the UI seam; the typed
// text, or "" when there was no prompt or the user cancelled.
QString AskAdminEntryAtStart(const std::function<bool()>& ctrlDown);

// How the splash and the dongle search behave, from FASTS, file listening
// mode and the user level (FASTS counts only at a user level other than 0).
struct SplashPlan {
  bool searchDongle = true;  // run the dongle search
  int splashTimerMs = 2500;  // the splash timer
  bool finalWait = true;     // wait 2000 ms at the end of the splash step
};
SplashPlan PlanSplash(bool fastStart, bool fileListening, int userLevel);

// The start-up dongle search: `connect` runs one search and handshake;
// after each failure the OK/Cancel question is asked through `ask` (returns
// the modal result). OK searches again; Cancel continues without a dongle
// when STWD is 1, else start-up ends.
enum class DongleSearchOutcome { Connected, ContinueWithout, EndProgram };
DongleSearchOutcome RunDongleSearch(const std::function<bool()>& connect,
                                    const std::function<int(const QString&)>& ask, bool stwd);

// What the page-change and close guards look at.
struct BusyState {
  bool configurationPage = false;  // CONFIGURATION MANAGEMENT is the active main page
  int cfgPage = 0;                 // 0 DESIGN, 1 COMMISSIONING, 2 DIAGNOSTIC
  bool commCapture = false;        // commissioning capture timer running
  bool preCommCapture = false;     // pre-commissioning capture timer running
  bool diagRunning = false;
  bool reportRunning = false;
  bool busy = false;
  bool directCommandPage = false;     // DEVICE DIRECT COMMAND is the active main page
  bool directCommandRunning = false;  // its settings are disabled while it works
};
bool PageChangeRefused(const BusyState& s);
bool CloseRefused(const BusyState& s);

// The page of the main tab row drawn at a visible tab index: with a project
// open the hidden CONFIGURATION MANAGEMENT (1) and AREA SURVEY (2) tabs shift
// the index; without one every index but 0 is DEVICE DIRECT COMMAND (3).
// -1 for an index above 3.
int MainTabPage(int tabIndex, bool projectOpen, bool cfgHidden, bool surveyHidden);
// The page of the configuration tab row: with DESIGN hidden the index shifts by 1.
int CfgTabPage(int tabIndex, bool designHidden);
