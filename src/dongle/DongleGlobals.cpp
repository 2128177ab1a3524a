#include "dongle/DongleGlobals.h"

int gComPort = -1;
int gDongleSerial[5] = {-1, -1, -1, -1, 0};
int gCmdTimeout = 0;
bool gUserAbort = false;
QString gDcPrefixSaved;

void resetDongleGlobals() {
  gComPort = -1;
  gDongleSerial[0] = gDongleSerial[1] = gDongleSerial[2] = gDongleSerial[3] = -1;
  gDongleSerial[4] = 0;
  gCmdTimeout = 0;
  gUserAbort = false;
  gDcPrefixSaved.clear();
}
