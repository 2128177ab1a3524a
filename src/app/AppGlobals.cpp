#include "app/AppGlobals.h"

#include "app/MainWindowGlobals.h"

QString gExeDir;
QString gDataDir;
QString gResDir;
QString gUserDir;
QString gProjectDir;
QString gIniKeyPrefix;
QString gProgramName = QStringLiteral("quorvel");
QStringList gAppArgs;
bool gAbortStart = false;
bool gUserAbort = false;
QString gAdminEntry;
QString gAccessCode;
bool gSensInput = false;
bool gSensOutput = false;
QString gReportLogoText;
QString gDiagReportLogoText;
QString gReportFooter;
QString gDiagReportFooter;
QString gAddressLabel[kAddressLabelCount];
int PhaseChannelTable[kPhaseRows][kPhaseCount] = {};
QStringList lstWalls;
QString memgw;

void resetAppGlobals() {
  gExeDir.clear();
  gDataDir.clear();
  gResDir.clear();
  gUserDir.clear();
  gProjectDir.clear();
  gIniKeyPrefix.clear();
  gProgramName = QStringLiteral("quorvel");
  gAppArgs.clear();
  gAbortStart = false;
  gUserAbort = false;
  gAdminEntry.clear();
  gAccessCode.clear();
  gSensInput = false;
  gSensOutput = false;
  gReportLogoText.clear();
  gDiagReportLogoText.clear();
  gReportFooter.clear();
  gDiagReportFooter.clear();
  for (int i = 0; i < kAddressLabelCount; ++i) gAddressLabel[i] = QString::number(i);
  for (auto& row : PhaseChannelTable)
    for (int& entry : row) entry = 0;
  lstWalls.clear();
  memgw.clear();
  resetMainWindowGlobals();
}
