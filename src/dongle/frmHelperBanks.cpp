// A device's four memory banks of 128 registers: reading them in three
// parts, writing them in blocks of 32 with the pauses the devices need,
// verifying, single registers, and the sounder's test tone.
#include <algorithm>

#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "dongle/RadioFrames.h"
#include "dongle/RadioRequest.h"
#include "dongle/frmHelperBanks.h"
#include "dongle/frmHelperFrames.h"
#include "dongle/frmHelperNodeOps.h"

namespace {

constexpr int kBlockBytes = 32;
// The parts tile the bank without gap or overlap: 54 - 6 = 48 registers from 0, 48 from 48, and 38
// - 6 = 32 from 96, which ends at 128. Offsets and lengths have to change together, and with them
// the parts that BuildBankReadRequests asks for.
constexpr int kPartOffsets[3] = {0, 48, 96};
constexpr int kPartLengths[3] = {54, 54, 38};  // 6-byte header and the registers
constexpr int kRegKind = 2;
constexpr int kRegTone = 91;
constexpr int kRegVolume = 93;

// Built on each call, so the text is translated at the time of the failure.
QString wrongData() { return Translate(QStringLiteral("Wrong data received")); }

// Queues the three read parts of a bank; returns the index of the first.
int queueBankRead(RadioRequest& request, char bank, const NodeAddress& a) {
  const QList<QByteArray> parts =
      BuildBankReadRequests(bank, a.radio, a.kind, a.channel, a.channel, a.syncText);
  // Only the first index is returned, because takeBank() finds the other parts at first + 1 and
  // first + 2. The three lines therefore have to be queued directly one after another.
  const int first = request.add(parts.at(0));
  request.add(parts.at(1));
  request.add(parts.at(2));
  return first;
}

// Fills an image from the three parts' answers. In verify mode every value
// must equal what the caller expected; the image then holds what was read up
// to the first difference and -1 after it.
bool takeBank(const RadioRequest& request, int first, int* image, const int* expected,
              int* rssiSum) {
  // A part that fails to parse ends the read, so its registers and those of later parts stay -1
  // while earlier parts keep their values.
  for (int i = 0; i < kBankRegisters; ++i) image[i] = -1;
  for (int part = 0; part < 3; ++part) {
    QList<int> data;
    int rssi = 0;
    if (!request.reply(first + part, kPartLengths[part], 6, data, &rssi)) return false;
    for (int j = 0; j < data.size(); ++j) {
      const int reg = kPartOffsets[part] + j;
      // Keeps the write inside the 128 registers should a reply carry more values than its part
      // covers.
      if (reg >= kBankRegisters) break;
      image[reg] = data.at(j);
      // The value is stored before it is compared, so the image also shows the register that
      // differed. Without an expected image nothing is compared.
      if (expected && expected[reg] != data.at(j)) return false;
    }
    *rssiSum += rssi;
  }
  return true;
}

// Serves whole blocks and single registers alike: count values from data go to the registers
// starting at first. The values are put into the command text here, so data need not outlive the
// call.
QByteArray blockWrite(char bank, int first, int count, const int* data, const NodeAddress& a) {
  return BuildBankWriteRequest(bank, first, a.radio, a.kind, a.channel, a.channel,
                                           a.syncText, count, data);
}

}  // namespace

// Reads bank A into bankA, which in verify mode is also the input holding the expected values. A
// caller that needs those values after the call must keep its own copy, since the buffer is
// overwritten even when the read fails.
bool ReadNodeBankA(int type, int s1, int s2, int s3, int channel, int address,
                               const QString& caption, ProgressView* view, QString& errorText,
                               int bankA[128], int& rssi, bool verify) {
  rssi = -1;
  // The expected image is the caller's, kept before the buffer is cleared.
  int expected[kBankRegisters];
  for (int i = 0; i < kBankRegisters; ++i) expected[i] = bankA[i];
  // Cleared before the run, so an exchange that fails leaves -1 in every register rather than the
  // caller's old values.
  for (int i = 0; i < kBankRegisters; ++i) bankA[i] = -1;
  const NodeAddress a = AddressNode(type, s1, s2, s3, channel, address);
  RadioRequest request;
  const int first = queueBankRead(request, 'A', a);
  if (!request.run(caption, view, errorText)) return false;
  // Set ahead of the parsing so that a bad reply or a verify difference returns with this text. It
  // stays set on success as well, so callers have to go by the result, not by an empty errorText.
  errorText = wrongData();
  int sum = 0;
  if (!takeBank(request, first, bankA, verify ? expected : nullptr, &sum)) return false;
  // The mean of the three parts in whole numbers; every earlier return leaves rssi at -1.
  rssi = sum / 3;
  return true;
}

// Sends bank A as four blocks starting at registers 0, 32, 64 and 96. A failure is only returned,
// with no error box, unlike in WriteNodeBanksBC.
bool WriteNodeBankA(int type, int s1, int s2, int s3, int channel, int address,
                                const QString& caption, ProgressView* view, QString& errorText,
                                const int bankA[128]) {
  const NodeAddress a = AddressNode(type, s1, s2, s3, channel, address);
  RadioRequest request;
  for (int block = 0; block < kBankRegisters / kBlockBytes; ++block) {
    // The pause stands before each block, the first included, so two writes never follow each
    // other directly.
    request.pause(cfgDELBWRE);
    request.add(blockWrite('A', block * kBlockBytes, kBlockBytes, bankA + block * kBlockBytes, a));
  }
  return request.run(caption, view, errorText);
}

// Reads both banks in one run of six commands, with the same in-and-out use of the buffers as
// ReadNodeBankA.
bool ReadNodeBanksBC(int type, int s1, int s2, int s3, int channel, int address,
                                 const QString& caption, ProgressView* view, QString& errorText,
                                 int bankB[128], int bankC[128], int& rssi, bool verify) {
  rssi = -1;
  int expectedB[kBankRegisters];
  int expectedC[kBankRegisters];
  // Separate passes: GCC 12 at -O2 miscompiles one loop that copies two
  // adjacent caller arrays and then overwrites them.
  std::copy(bankB, bankB + kBankRegisters, expectedB);
  std::copy(bankC, bankC + kBankRegisters, expectedC);
  std::fill(bankB, bankB + kBankRegisters, -1);
  std::fill(bankC, bankC + kBankRegisters, -1);
  const NodeAddress a = AddressNode(type, s1, s2, s3, channel, address);
  RadioRequest request;
  const int firstB = queueBankRead(request, 'B', a);
  const int firstC = queueBankRead(request, 'C', a);
  if (!request.run(caption, view, errorText)) return false;
  errorText = wrongData();
  int sum = 0;
  if (!takeBank(request, firstB, bankB, verify ? expectedB : nullptr, &sum)) return false;
  // Bank C is looked at only after B was accepted: if C fails, bankB is already filled, bankC
  // holds what was taken so far and rssi is still -1.
  if (!takeBank(request, firstC, bankC, verify ? expectedC : nullptr, &sum)) return false;
  // Three parts from each bank went into the sum.
  rssi = sum / 6;
  return true;
}

bool WriteNodeBanksBC(int type, int s1, int s2, int s3, int channel, int address,
                                  const QString& caption, ProgressView* view, QString& errorText,
                                  const int bankB[128], const int bankC[128]) {
  const NodeAddress a = AddressNode(type, s1, s2, s3, channel, address);
  RadioRequest request;
  request.wake();
  // The banks are written in turns, B 0..31, C 0..31, B 32..63 and so on, eight writes in one run.
  // A run that breaks off can therefore leave both banks partly written.
  for (int block = 0; block < kBankRegisters / kBlockBytes; ++block) {
    const int first = block * kBlockBytes;
    request.pause(cfgDELBWRE);
    request.add(blockWrite('B', first, kBlockBytes, bankB + first, a));
    request.pause(cfgDELBWRE);
    request.add(blockWrite('C', first, kBlockBytes, bankC + first, a));
  }
  const bool ok = request.run(caption, view, errorText);
  // The box is shown here, so a caller that reports errorText again would tell the user twice.
  if (!ok) ShowOperationFailed(errorText);
  return ok;
}

// Register 2 lies in the first part (0..47), so one command is enough instead of three. Here -1
// stands for a failed exchange as well as for a reply that does not parse.
int ReadNodeBankC2(int type, int s1, int s2, int s3, int channel, int address,
                               const QString& caption, ProgressView* view, QString& errorText) {
  const NodeAddress a = AddressNode(type, s1, s2, s3, channel, address);
  RadioRequest request;
  request.wake();
  const int index = request.add(
      BuildBankReadRequests('C', a.radio, a.kind, a.channel, a.channel, a.syncText).at(0));
  if (!request.run(caption, view, errorText)) return -1;
  errorText = wrongData();
  QList<int> data;
  if (!request.reply(index, kPartLengths[0], 6, data)) return -1;
  // The first part starts at register 0, so the register number is the index into the data.
  return data.at(kRegKind);
}

// Tone and volume, registers 91 and 93, both lie in the middle part (48..95), so only that part is
// requested.
bool ReadNodeBankC(int type, int s1, int s2, int s3, int channel, int address,
                               const QString& caption, ProgressView* view, QString& errorText,
                               int& volume, int& tone) {
  volume = -1;
  tone = -1;
  const NodeAddress a = AddressNode(type, s1, s2, s3, channel, address);
  RadioRequest request;
  request.wake();
  const int index = request.add(
      BuildBankReadRequests('C', a.radio, a.kind, a.channel, a.channel, a.syncText).at(1));
  if (!request.run(caption, view, errorText)) return false;
  errorText = wrongData();
  QList<int> data;
  if (!request.reply(index, kPartLengths[1], 6, data)) return false;
  // The data starts at register 48, so volume is at index 93 - 48 = 45 and tone at 91 - 48 = 43.
  volume = data.at(kRegVolume - 48);
  tone = data.at(kRegTone - 48);
  return true;
}

// The target is fixed: value goes to register 2 of bank C, the one ReadNodeBankC2 reads.
bool WriteNodeRegister(int value, int type, int s1, int s2, int s3, int channel,
                                   int address, const QString& caption, ProgressView* view,
                                   QString& errorText, bool quiet) {
  const NodeAddress a = AddressNode(type, s1, s2, s3, channel, address);
  RadioRequest request;
  request.wake();
  request.pause(cfgDELBWRE);
  request.add(blockWrite('C', kRegKind, 1, &value, a));
  const bool ok = request.run(caption, view, errorText);
  if (!ok && !quiet) ShowOperationFailed(errorText);
  return ok;
}

// Writes tone and volume and then restarts the node, all in one run. The restart has to stay
// behind both writes, so that the node has the new values when it starts again.
bool WriteNodeConfigRestart(int type, int s1, int s2, int s3, int channel, int address,
                                        const QString& caption, ProgressView* view,
                                        QString& errorText, bool quiet, int volume, int tone) {
  const NodeAddress a = AddressNode(type, s1, s2, s3, channel, address);
  RadioRequest request;
  request.wake();
  request.add(blockWrite('C', kRegTone, 1, &tone, a));
  request.pause(cfgDELBWRE);
  request.add(blockWrite('C', kRegVolume, 1, &volume, a));
  request.pause(cfgDELBWRE);
  request.dot();
  request.add(NodeRestartLine(a, 8));
  // Part of the queue, so the run includes this second after the restart command.
  request.pause(1000);
  const bool ok = request.run(caption, view, errorText);
  if (!ok && !quiet) ShowOperationFailed(errorText);
  return ok;
}

// Goes through SendRawFrameReply instead of a RadioRequest, with the default sync word 11 22 33 on
// channel 0, so it addresses a sounder that is not commissioned.
bool WriteSounderSettings(int address, bool stop) {
  // On and off differ only in the last byte. The count of 9 passed below has to follow the size of
  // this array.
  const int payload[9] = {0x09, 0x11,    address, address,           0x96,
                          0x01, address, 0x99,    stop ? 0x00 : 0x30};
  QString errorText;
  QString reply;
  // The reply text is not examined; only the success of the exchange decides the result.
  const bool ok = SendRawFrameReply(11, 0x11, 0x22, 0x33, 0, address, QString(), nullptr, errorText,
                                    reply, payload, 9);
  if (!ok) ShowOperationFailed(errorText);
  return ok;
}
