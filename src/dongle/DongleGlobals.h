#pragma once
#include <QString>

// Program-wide state of the dongle link and of the radio network access.

extern int gComPort;          // COM number of the connected dongle, -1 none
extern int gDongleSerial[5];  // four serial bytes (-1 unknown) and a fifth value, 0
extern int gCmdTimeout;       // command time-out of the queue in ms, 0 = the link's default
extern bool gUserAbort;       // stop request of long operations; set by Stop buttons
extern QString gDcPrefixSaved;  // the command prefix as the INI gave it

void resetDongleGlobals();
