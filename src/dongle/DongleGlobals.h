#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

class ProgressView;
class Qmx2COM;
struct CommandLogMemo;

// Program-wide state of the dongle link and of the radio network access.

extern int gComPort;            // COM number of the connected dongle, -1 none
extern int gDongleSerial[5];    // four serial bytes (-1 unknown) and a fifth value, 0
extern int gCmdTimeout;         // command time-out of the queue in ms, 0 = the link's default
extern QString gDcPrefixSaved;  // the command prefix as the INI gave it

// The one dongle link; created at start-up, never destroyed.
extern Qmx2COM* gDongle;

// What the program knows of the connected dongle. Reset before every search,
// so that a swapped dongle never shows the identity of the one before it.
extern QString gDongleStatus;  // "Dongle connected at COM5" + serial line, or not connected
extern QString gDongleBanner;  // the dongle description (its information lines + brand line)
extern int gDongleFwVersion;   // 1000a + 100b + 10c + d of version a.b.c.d; 0 unknown
extern int gDongleOemCode;     // brand code 0..255 from "OEM: ", -1 none read
extern bool gDongleUpgrading;  // the dongle manager upgrades the firmware

// Told whenever the connection state shown to the user changes (the main
// window swaps the glyph of its dongle button and shows gDongleStatus).
using DongleStateSink = std::function<void(bool connected)>;
extern DongleStateSink gDongleStateSink;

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
// The log memos of the DIAGNOSTIC and COMMISSIONING pages, which the network
// join writes its progress lines into; registered by the main window.
extern CommandLogMemo* gDiagLogMemo;
extern CommandLogMemo* gCommLogMemo;
// The main window's progress label and bar (lblProgress, pbOperation), for
// radio operations that show their caption there; registered by the main window.
extern ProgressView* gMainProgress;

// The radio identity of the configuration selected on the SITE page, as its
// fields show it (decimal texts): main channel, packed backup channel list,
// the three sync-word bytes. A join without explicit channels uses it.
struct SiteRadioSelection {
  QString channel;
  QString backupChannels;
  QString sync1, sync2, sync3;
  // The ids of the selected area and configuration; -1 when none is selected.
  int areaId = -1;
  int cfgId = -1;
};
using SiteRadioSource = std::function<SiteRadioSelection()>;
extern SiteRadioSource gSiteRadioSource;

void resetDongleGlobals();
