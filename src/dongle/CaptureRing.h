#pragma once
#include <QByteArray>

// The capture contract of the listening features (energy scan, link scan,
// sniffer, commissioning and diagnostic monitors), over the ring in
// DongleGlobals.h:
//   1. run a queue whose last command makes the dongle sense; only when it
//      succeeded, StartCapture() and start the feature's own 100 ms timer
//      (the receive pump stays on);
//   2. in that timer, while TakeCapturedLine(&line) gives true, use the line;
//   3. StopCapture(), stop the timer, and switch the receive pump off
//      (gDongle->SetReceivePump(false)) when the dongle is no longer needed.
// The pump drops everything up to the line holding gCaptureMarker ("[START
// SENSING]") and that line, then stores every following line.

// Resets the ring's indexes and state, then switches the capture on.
void StartCapture();
// The next captured line, trimmed (its CR removed); false when none waits.
bool TakeCapturedLine(QByteArray* line);
// Switches the capture off; lines not taken stay in the ring.
void StopCapture();
// Number of captured lines not yet taken.
int CapturedLineCount();
