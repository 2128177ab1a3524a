#pragma once
#include <QString>
#include <QStringList>

// Program-wide state of the application shell: folders, command line, access
// words, and the results of the resource files read at start-up. Written during
// start-up, read by every subsystem afterwards. resetAppGlobals() gives the
// values a fresh process has (tests call it between cases).

// Folders; every one but gProjectDir ends with "/".
extern QString gExeDir;      // folder of the program file
extern QString gDataDir;     // program INI file and language markers "lang<N>._lang"
extern QString gResDir;      // shipped resource files
extern QString gUserDir;     // working copy, "usercfg.ini", logs, exports
extern QString gProjectDir;  // first folder of the project file dialogs (no trailing "/")

// "V2" while the program INI file is read, empty otherwise (see ReadIniValue).
extern QString gIniKeyPrefix;

// The program's file name without folder and extension ("quorvel"); the
// program INI file is named after it.
extern QString gProgramName;

// Command-line parameters 1 .. n (the program name is not included).
extern QStringList gAppArgs;

extern bool gAbortStart;     // start-up failed or ended early
// Stop request of long operations: set by the Stop buttons, cleared by each
// feature before it runs; every wait of the program (the progress display's
// too) ends early while it is set.
extern bool gUserAbort;
extern QString gAdminEntry;  // text typed at the administrator prompt at start
extern QString gAccessCode;  // console access code, derived from the date at start-up
extern bool gSensInput;      // parameter 3/4 "sensinput"
extern bool gSensOutput;     // parameter 3/4 "sensoutput"

// Report texts of the brand (empty = the report's default).
extern QString gReportLogoText;
extern QString gDiagReportLogoText;
extern QString gReportFooter;
extern QString gDiagReportFooter;

// Device-address labels; entry n (1..50) labels device number n.
constexpr int kAddressLabelCount = 51;
extern QString gAddressLabel[kAddressLabelCount];

// Phase tables: row r-1 serves configurations with r channels; entry k is the
// channel of phase k (0 none, 1 main, 2..6 backup channel entry-1, else main).
constexpr int kPhaseRows = 6;
constexpr int kPhaseCount = 18;
extern int PhaseChannelTable[kPhaseRows][kPhaseCount];

// Wall-material lines "NN|name" (empty = built-in materials only).
extern QStringList lstWalls;
// Text of "gtw.txt": the sync words admitted for stored diagnostics.
extern QString memgw;

void resetAppGlobals();
