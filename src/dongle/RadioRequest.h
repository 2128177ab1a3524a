#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

class ProgressView;
class Qmx2COM;

// The wake-up of the dongle's radio, queued on a link without answers: two
// "." lines before an operation's commands; one alone before a leave.
void QueueWakeUp(Qmx2COM& link);
void QueueDot(Qmx2COM& link);

// The request exchange every radio operation shares: a fresh command queue
// on the dongle link, the operation's commands, a run with the abort flag
// cleared before it and the receive pump stopped after it, and the answers
// read by index.
class RadioRequest {
 public:
  RadioRequest();  // empties the queue
  void wake();     // the two wake-up "."
  void dot();      // one "."
  void pause(int ms);
  // Queues a full command line; returns its index for answer().
  int add(const QByteArray& text);
  bool run(const QString& caption, ProgressView* view, QString& errorText);
  QByteArray answer(int index) const;
  // Parses the answer of a command as a frame reply (expected length, header
  // bytes skipped); false when it does not parse.
  bool reply(int index, int expectedLength, int skip, QList<int>& data, int* rssi = nullptr) const;

 private:
  Qmx2COM* m_link;
};

// How a device is reached: the sync-word text (the default sync word on
// channel 0), the kind byte k and the radio address (R. Indicator rule).
struct NodeAddress {
  QByteArray syncText;
  int sync[3];
  int kind;
  int radio;
  int channel;
};
NodeAddress AddressNode(int type, int s1, int s2, int s3, int channel, int address);

// "NODE-WCFG-RESTART s1 s2 s3 ch k addr tt", the dongle's restart of a node.
QByteArray NodeRestartLine(const NodeAddress& a, int waitSeconds);

// After the user's Stop, the dongle is left in a defined state: a USB dongle
// is woken (its answer does not matter), the stop request stands again and
// the radio gets a second to settle; a plain serial dongle is not woken but
// needs 45 s to settle.
void SettleAfterStop(bool usbDongle);

// "Operation failed:" and the error text in an error box.
void ShowOperationFailed(const QString& errorText);

// The dongle is gone (pulled out): the exchange that just failed could not
// write to or read from its port, as the link's own error line among the
// exchange's lines tells. No later exchange can reach it, so none is tried.
bool DonglePortLost();
