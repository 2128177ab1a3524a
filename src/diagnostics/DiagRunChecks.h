#pragma once
#include <QString>
#include <QStringList>

struct NetworkTable;

// The judgements of a diagnostic run that need no window: what a network
// state means, and the log lines of the gateway's event summary, of the
// slots and of the links. Texts come translated.

// Where a network state was learned: heard while listening (-1 = nothing
// heard), read from the "[NETSTAT: xx]" tag of an answer (-3 = no tag), or
// the gateway's status value of its event summary.
enum class NetStateSource { Heard, Tag, Status };
constexpr int kNetStateNotHeard = -1;
constexpr int kNetStateMissing = -3;

// The state's text when it is not a running network ("" when it runs).
// A missing tag has no text of its own either; it is not running.
QString notRunningText(int state, NetStateSource source);
inline bool networkRuns(int state, NetStateSource source) {
  return notRunningText(state, source).isEmpty() &&
         !(source == NetStateSource::Tag && state == kNetStateMissing);
}
// The state of an answer's "[NETSTAT: xx]" tag; kNetStateMissing without a
// tag or when its two digits are not hexadecimal.
int answerNetState(const QByteArray& answer);

// The lines of the gateway's event-log summary (gateway block 32..45);
// logAvailable false when it is missing or older than version 2.
QStringList logSummaryLines(const int gatewayBlock[46], bool& logAvailable);

// The slot check of an answered table against a design of deviceCount
// devices: slots beyond the design and design slots that did not answer.
struct SlotCheck {
  QStringList lines;
  bool missing = false;
  bool mismatch = false;
};
SlotCheck checkSlots(const NetworkTable& table, int deviceCount);

// Design links that no device reported (gDiagLinkRssi still -2).
QStringList missingLinkLines();

// Closes the link to a dongle that is gone, so that the window shows it as
// not connected and no later operation writes to the dead port. The run
// then tells the user with kDongleLostText (a run learns of the loss from
// DonglePortLost, dongle/RadioRequest.h).
void closeLostDongle();
inline constexpr char kDongleLostText[] = "Dongle is not connected";
