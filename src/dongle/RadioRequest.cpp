/*
 * Collects commands for the global dongle link, runs them as one batch and returns the answers by
 * queue index. A request is filled first, then run, and only then asked for answers; without a
 * link, queueing does nothing and run reports the error. All requests share the link's one queue.
 */
#include "dongle/RadioRequest.h"

#include "app/AppGlobals.h"
#include "app/frmHelperU.h"
#include "dongle/DongleGlobals.h"
#include "dongle/Qmx2COM.h"
#include "dongle/RadioFrames.h"
#include "dongle/RadioTables.h"
#include "dongle/frmHelperFrames.h"

namespace {

constexpr int kSettleMs = 1000;
constexpr int kSerialSettleMs = 45000;

}  // namespace

// Creating a request empties the shared queue, so an earlier request that is filled but not yet
// run loses its commands.
RadioRequest::RadioRequest() : m_link(gDongle) {
  if (m_link) m_link->ClearCommands();
}

void QueueDot(Qmx2COM& link) { link.AddCommand(".", false); }

void QueueWakeUp(Qmx2COM& link) {
  QueueDot(link);
  QueueDot(link);
}

void RadioRequest::wake() {
  if (m_link) QueueWakeUp(*m_link);
}

void RadioRequest::dot() {
  if (m_link) QueueDot(*m_link);
}

void SettleAfterStop(bool usbDongle) {
  if (!usbDongle) {
    Qmx2COM::Wait(kSerialSettleMs);
    return;
  }
  RadioRequest dots;
  dots.wake();
  QString ignored;
  dots.run(QString(), nullptr, ignored);
  // Set only now because run() clears the flag; an outer run still waiting for its answer must see
  // the stop.
  gUserAbort = true;
  Qmx2COM::Wait(kSettleMs);
}

// RunCommands takes "*250" as a wait of 250 ms and sends nothing for it.
void RadioRequest::pause(int ms) {
  if (m_link) m_link->AddCommand('*' + QByteArray::number(ms), false);
}

int RadioRequest::add(const QByteArray& text) {
  if (!m_link) return 0;
  // Dots and pauses take places too: after wake() and one pause the first add returns 3. When the
  // queue is full the command is dropped and the later run fails.
  const int index = m_link->commands.count;
  m_link->AddCommand(text, true);
  return index;
}

bool RadioRequest::run(const QString& caption, ProgressView* view, QString& errorText) {
  if (!m_link) {
    errorText = Translate(QStringLiteral("COM Error")) + QStringLiteral(" [2]: ") +
                Translate(QStringLiteral("Dongle is not connected"));
    return false;
  }
  gUserAbort = false;
  const bool ok = m_link->RunCommands(caption, view, &errorText);
  m_link->SetReceivePump(false);
  return ok;
}

QByteArray RadioRequest::answer(int index) const {
  return m_link ? m_link->GetAnswer(index) : QByteArray();
}

// The caller's rssi may be null and is written only when the reply parses.
bool RadioRequest::reply(int index, int expectedLength, int skip, QList<int>& data,
                         int* rssi) const {
  int length = 0;
  int level = 0;
  if (!ParseFrameReply(expectedLength, answer(index), skip, length, level, data))
    return false;
  if (rssi) *rssi = level;
  return true;
}

NodeAddress AddressNode(int type, int s1, int s2, int s3, int channel, int address) {
  NodeAddress a;
  // Channel 0 replaces the caller's sync word with the default one.
  if (channel == 0) {
    s1 = kDefaultSync1;
    s2 = kDefaultSync2;
    s3 = kDefaultSync3;
  }
  a.sync[0] = s1;
  a.sync[1] = s2;
  a.sync[2] = s3;
  a.syncText = SyncWordText(s1, s2, s3);
  a.kind = KindOf(type);
  a.radio = RadioAddress(type, address);
  a.channel = channel;
  return a;
}

void ShowOperationFailed(const QString& errorText) {
  if (frmHelper)
    ShowError(Translate(QStringLiteral("Operation failed:")) + u' ' + errorText);
}

// Ask before the next command is sent, since SendCommand clears the response.
bool DonglePortLost() {
  if (!gDongle) return false;
  const QByteArray& lines = gDongle->Response();
  for (const char* error : {"[ERROR: COM Write error]", "[ERROR: COM Read error]"})
    if (lines.contains(Translate(QString::fromLatin1(error)).toLatin1())) return true;
  return false;
}
