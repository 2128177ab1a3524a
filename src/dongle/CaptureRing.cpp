/*
 * Hands captured dongle lines to a consumer through a ring with separate read and write indexes;
 * equal indexes mean that no line waits.
 */
#include "dongle/CaptureRing.h"

#include "dongle/DongleGlobals.h"
#include "dongle/DongleLog.h"

void StartCapture() {
  gRingWrite = 0;
  gRingRead = 0;
  gRingState = 0;
  gCapturing = true;
}

bool TakeCapturedLine(QByteArray* line) {
  if (gRingWrite == gRingRead) return false;
  *line = TrimDongleText(gCaptureRing[gRingRead]);
  gRingRead = (gRingRead + 1) % kCaptureRingSize;
  return true;
}

void StopCapture() { gCapturing = false; }

// Adding the size before the modulo keeps the count from going negative once the write index has
// wrapped below the read index.
int CapturedLineCount() { return (gRingWrite - gRingRead + kCaptureRingSize) % kCaptureRingSize; }
