#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

class Qmx2COM;
struct CommandLogMemo;

// Program-wide state of the dongle link and of the radio network access.

extern int gComPort;            // COM number of the connected dongle, -1 none
extern int gDongleSerial[5];    // four serial bytes (-1 unknown) and a fifth value, 0
extern int gCmdTimeout;         // command time-out of the queue in ms, 0 = the link's default
extern bool gUserAbort;         // stop request of long operations; set by Stop buttons
extern QString gDcPrefixSaved;  // the command prefix as the INI gave it

// The one dongle link; created at start-up, never destroyed.
extern Qmx2COM* gDongle;

// Received bytes since the last command was sent (7-bit after the parity rule).
constexpr int kRxBufferSize = 36288;
// A tick of the receive pump reads at most this many bytes; more unconsumed
// received text than this is cleared ("*** BUFFER FULL").
constexpr int kRxReadLimit = 32768;
extern unsigned char gRxBuffer[kRxBufferSize];
extern int gRxCount;
// The prepared command line the receive pump sends at its next tick; a
// trailing blank marks a line that goes out with CR. Empty when none.
extern QByteArray gPendingCommand;
// The received console line being assembled (printable bytes since the last CR).
extern QByteArray gEchoLine;
// True while a tick of the receive pump, or a console line written from one,
// runs: a timer event arriving meanwhile must not start a second tick.
extern bool gComReadDetached;

// The capture ring: one writer (the receive pump), one reader at a time (the
// listening feature). Empty when write == read, full when write + 1 == read.
constexpr int kCaptureRingSize = 1024;
extern QByteArray gCaptureRing[kCaptureRingSize];
extern int gRingWrite;
extern int gRingRead;
extern int gRingState;  // 0 waiting for the marker, 1 dropping the marker's line, 2 capturing
extern bool gCapturing;
extern QByteArray gCaptureMarker;  // "[START SENSING]"

// Where console lines of the dongle are shown (the main window's console
// memo). Called only while the setting DMLOG is 1; the receiver keeps its own
// size limit. Empty = not shown.
using DongleConsoleSink = std::function<void(const QString& line)>;
extern DongleConsoleSink gDongleConsoleSink;

// Optional memo that a long queue run writes progress lines into; null = none.
extern CommandLogMemo* gCommandLogMemo;

void resetDongleGlobals();
