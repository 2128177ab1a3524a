#include "dongle/DongleGlobals.h"

#include <cstring>

int gComPort = -1;
int gDongleSerial[5] = {-1, -1, -1, -1, 0};
int gCmdTimeout = 0;
QString gDcPrefixSaved;

Qmx2COM* gDongle = nullptr;

QString gDongleStatus;
QString gDongleBanner;
int gDongleFwVersion = 0;
int gDongleOemCode = -1;
bool gDongleUpgrading = false;
DongleStateSink gDongleStateSink;

unsigned char gRxBuffer[kRxBufferSize];
int gRxCount = 0;
QByteArray gPendingCommand;
QByteArray gEchoLine;
bool gComReadDetached = false;

QByteArray gCaptureRing[kCaptureRingSize];
int gRingWrite = 0;
int gRingRead = 0;
int gRingState = 0;
bool gCapturing = false;
QByteArray gCaptureMarker = QByteArrayLiteral("[START SENSING]");

DongleConsoleSink gDongleConsoleSink;
CommandLogMemo* gCommandLogMemo = nullptr;
CommandLogMemo* gDiagLogMemo = nullptr;
CommandLogMemo* gCommLogMemo = nullptr;
ProgressView* gMainProgress = nullptr;
SiteRadioSource gSiteRadioSource;

void resetDongleGlobals() {
  gComPort = -1;
  gDongleSerial[0] = gDongleSerial[1] = gDongleSerial[2] = gDongleSerial[3] = -1;
  gDongleSerial[4] = 0;
  gCmdTimeout = 0;
  gDcPrefixSaved.clear();
  gDongle = nullptr;
  gDongleStatus.clear();
  gDongleBanner.clear();
  gDongleFwVersion = 0;
  gDongleOemCode = -1;
  gDongleUpgrading = false;
  gDongleStateSink = nullptr;
  std::memset(gRxBuffer, 0, sizeof gRxBuffer);
  gRxCount = 0;
  gPendingCommand.clear();
  gEchoLine.clear();
  gComReadDetached = false;
  for (QByteArray& line : gCaptureRing) line.clear();
  gRingWrite = 0;
  gRingRead = 0;
  gRingState = 0;
  gCapturing = false;
  gCaptureMarker = QByteArrayLiteral("[START SENSING]");
  gDongleConsoleSink = nullptr;
  gCommandLogMemo = nullptr;
  gDiagLogMemo = nullptr;
  gCommLogMemo = nullptr;
  gMainProgress = nullptr;
  gSiteRadioSource = nullptr;
}
