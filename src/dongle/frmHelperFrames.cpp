/*
 * Builds the text commands that make the dongle send radio frames and picks the values out of its
 * text answers. A builder lays down the common bytes with head() and target(), appends its payload
 * and ends with finish(), which fills in the length and has FrameCommandText() turn the bytes into
 * text. Nothing is sent here: the caller queues the text and later hands the answer to
 * ParseFrameReply(). The shared state is gCmdTimeout and a few cfg settings, read while the text
 * is built, so a time-out set afterwards does not change a finished command.
 */
#include "app/Settings.h"
#include "dongle/DongleGlobals.h"
#include "dongle/DongleText.h"
#include "dongle/RadioFrames.h"
#include "dongle/RadioTables.h"
#include "app/frmHelperFormat.h"
#include "app/frmHelperChannelList.h"
#include "dongle/frmHelperFrames.h"

namespace {

constexpr int kPlainWait = 0x20;
constexpr int kGatewayKind = 0x11;
constexpr int kHexLineBytes = 16;

using Frame = QList<int>;

// Bytes 0-6: flags, the two channels, the sync word of the sync text, the wait byte.
Frame head(int flags, int channel1, int channel2, const QByteArray& sync, int wait = kPlainWait) {
  // Preset so that the frame holds zeros, not undefined values, should the parser leave an output
  // untouched.
  int s1 = 0, s2 = 0, s3 = 0;
  ParseSyncWordText(sync, &s1, &s2, &s3);
  // The last 0 holds the place of the length byte, which is known only in finish().
  return Frame{flags, channel1, channel2, s1, s2, s3, wait, 0};
}

// Bytes 8-12: the target kind, the address twice, the reserved byte, the operation.
void target(Frame& frame, int kind, int address, int operation) {
  frame << kind << address << address << 0x00 << operation;
}

// Must come last, since bytes appended later would not be counted. The frame is taken by value, so
// the caller's copy keeps its 0 in byte 7.
QByteArray finish(Frame frame) {
  // The length counts itself and everything behind it. A clock read has 8 head, 5 target and 1
  // payload bytes, 14 in all, so byte 7 becomes 7.
  frame[7] = static_cast<int>(frame.size()) - 7;
  return FrameCommandText(static_cast<int>(frame.size()), frame.constData());
}

// The wait byte of the bank reads: the command time-out in tenths of a
// second minus one, kept within a byte.
int bankReadWait() {
  if (gCmdTimeout <= 0) return kPlainWait;
  // 5000 ms gives 49. Below 100 ms the result would be -1 and is raised to 0; from 25600 ms on it
  // stays at 255.
  return qBound(0, gCmdTimeout / 100 - 1, 255);
}

// Registers 0-24, the same in a node's record and the gateway's tables: the
// superframe type, the sync word, the channel of each of the 18 phases, the
// number of channels and the transmit power.
template <typename Record>
void radioRegisters(int* reg, const Record& r) {
  // A template because the two record types share these field names. Both BuildConfigRequest() and
  // BuildConfigRequests() rely on registers 0-24 being filled here and go on at 25.
  reg[0] = r.superframeType;
  reg[1] = 0;
  for (int i = 0; i < 3; ++i) reg[2 + i] = r.sync[i];
  for (int phase = 0; phase < 18; ++phase)
    reg[5 + phase] = PhaseField(phase, r.mainChannel, r.backupList);
  // A positive cfgNPHAS overrides the number derived from the record's backup list.
  reg[23] = cfgNPHAS > 0 ? cfgNPHAS : ChannelListCount(r.backupList);
  reg[24] = r.powerIndex;
}

QByteArray bankWrite(int bankBits, int first, int kind, int target_, int channel1, int channel2,
                     const QByteArray& sync, int count, const int* data) {
  Frame frame = head(0x00, channel1, channel2, sync);
  target(frame, kind, target_, kOpBankWrite);
  // Bank and count share one byte: the bank sits in the top two bits, the count in the lower six.
  // 25 registers of bank B give 0x40 + 25 = 0x59. A count above 63 would spill into the bank bits,
  // so callers must keep it below that.
  frame << (bankBits + count) << first;
  for (int i = 0; i < count; ++i) frame << data[i];
  return finish(frame);
}

}  // namespace

int BankBits(char bank) {
  switch (bank) {
    case 'A':
      return 0x00;
    case 'C':
      return 0x80;
    case 'D':
      return 0xC0;
    default:
      // Bank B, and also whatever other letter comes in, lower case included.
      return 0x40;
  }
}

int KindOf(int type) { return (type == 1 || type == 2 || type == 3 || type == 7) ? 0 : 1; }

int RadioAddress(int type, int address) {
  // Only type 8 with an address below 160 is moved. Address 89 becomes 249, the highest result of
  // the shift; 90 would become 250 and yields 255 instead.
  if (type != 8 || address >= 160) return address;
  return address + 160 > 249 ? 255 : address + 160;
}

QByteArray SendFrameText(int count, const int* frame) {
  QByteArray text = "SEND";
  text.reserve(4 + 3 * count);
  for (int i = 0; i < count; ++i) text += ' ' + Hex2(frame[i]);
  return text;
}

QByteArray FrameCommandText(int count, const int* frame) {
  // Under the default time-out the dongle may try a request three times.
  return (gCmdTimeout > 0 ? QByteArray() : QByteArray("$3")) + SendFrameText(count, frame);
}

QByteArray BuildClockReadRequest(int address, int channel1, int channel2,
                                             const QByteArray& sync) {
  Frame frame = head(0x00, channel1, channel2, sync);
  target(frame, kGatewayKind, address, kOpRead);
  frame << kReadClock;
  return finish(frame);
}

QByteArray BuildClockSetRequest(int year, int month, int day, int hour, int minute,
                                            int second, const int further[6], int address,
                                            int channel1, int channel2, const QByteArray& sync) {
  Frame frame = head(0x00, channel1, channel2, sync);
  target(frame, kGatewayKind, address, kOpClockSet);
  frame << kReadClock << year << month << day << hour << minute << second;
  // Without further values six zeros go out, so the frame has the same 26 bytes either way.
  for (int i = 0; i < 6; ++i) frame << (further ? further[i] : 0);
  return finish(frame);
}

QByteArray BuildVersionRequest(int address, int channel1, int channel2,
                                           const QByteArray& sync) {
  Frame frame = head(0x80, channel1, channel2, sync);
  target(frame, kGatewayKind, address, kOpRead);
  frame << kReadVersion;
  return finish(frame);
}

QByteArray BuildStartRequest(int address, int startParameter, int newChannel,
                                         const QByteArray& newSync, int channel1, int channel2,
                                         const QByteArray& sync) {
  // The frame itself travels on the present channels and sync word; the new channel and sync word
  // are payload.
  Frame frame = head(0x80, channel1, channel2, sync);
  target(frame, kGatewayKind, address, kOpStart);
  int s1 = 0, s2 = 0, s3 = 0;
  ParseSyncWordText(newSync, &s1, &s2, &s3);
  frame << startParameter << newChannel << s1 << s2 << s3;
  return finish(frame);
}

// The same operation as a start, but with start parameter 0, channel 0 and the default sync word,
// both in the head and in the payload.
QByteArray BuildAbortRequest(int address) {
  Frame frame = head(0x01, 0, 0, SyncWordText(kDefaultSync1, kDefaultSync2, kDefaultSync3));
  target(frame, kGatewayKind, address, kOpStart);
  frame << 0x00 << 0x00 << kDefaultSync1 << kDefaultSync2 << kDefaultSync3;
  return finish(frame);
}

QByteArray BuildMemoryReadRequest(int memoryAddress, int count, int target_,
                                              int channel1, int channel2, const QByteArray& sync) {
  Frame frame = head(0x00, channel1, channel2, sync);
  target(frame, kGatewayKind, target_, kOpMemoryRead);
  // The address goes low byte first: 0x0160 is sent as 60 01.
  frame << count << (memoryAddress & 0xFF) << ((memoryAddress >> 8) & 0xFF);
  return finish(frame);
}

QByteArray BuildMemoryWriteRequest(int memoryAddress, int count, int target_,
                                               int channel1, int channel2, const QByteArray& sync,
                                               const int* data) {
  // An empty result is the failure signal, so callers must test for it before queueing. 16 bytes
  // precede the data, so 239 data bytes make a frame of 255. A count of 0 passes and gives a frame
  // without data.
  if (count < 0 || count > kMaxMemoryWriteBytes) return QByteArray();  // would not fit a frame
  Frame frame = head(0x00, channel1, channel2, sync);
  target(frame, kGatewayKind, target_, kOpMemoryWrite);
  frame << count << (memoryAddress & 0xFF) << ((memoryAddress >> 8) & 0xFF);
  for (int i = 0; i < count; ++i) frame << data[i];
  return finish(frame);
}

QByteArray BuildSlotEntryRead(int slot, int target_, int channel1, int channel2,
                                          const QByteArray& sync) {
  // Slot entries are 32 bytes each, starting at 0x60: slot 1 lies at 0x80, slot 3 at 0xC0.
  // BuildSlotEntryWrite() must use the same layout.
  return BuildMemoryReadRequest(0x60 + 32 * slot, 32, target_, channel1, channel2, sync);
}

QByteArray BuildSlotEntryWrite(int slot, const int* data, int target_, int channel1,
                                           int channel2, const QByteArray& sync) {
  return BuildMemoryWriteRequest(0x60 + 32 * slot, 32, target_, channel1, channel2, sync, data);
}

QList<QByteArray> BuildBankReadRequests(char bank, int target_, int k, int channel1,
                                                    int channel2, const QByteArray& sync) {
  // First register and count of each part. The six count bits cannot express 128, hence three
  // reads. Their order matters: ReadNodeInfo() stores part i from register 48 * i on.
  static constexpr int kParts[3][2] = {{0, 48}, {48, 48}, {96, 32}};
  QList<QByteArray> requests;
  for (const auto& part : kParts) {
    Frame frame = head(0x00, channel1, channel2, sync, bankReadWait());
    target(frame, 0x10 + k, target_, kOpBankRead);
    frame << (BankBits(bank) + part[1]) << part[0];
    requests.append(finish(frame));
  }
  return requests;
}

QByteArray BuildBankWriteRequest(char bank, int firstRegister, int target_, int k,
                                             int channel1, int channel2, const QByteArray& sync,
                                             int count, const int* data) {
  if (count < 1 || count > kMaxBankWriteBytes) return QByteArray();  // would not fit the field
  return bankWrite(BankBits(bank), firstRegister, 0x10 + k, target_, channel1, channel2, sync,
                   count, data);
}

QByteArray BuildConfigRequest(const NodeConfigRecord& r, int address, int k,
                                          int channel1, int channel2, const QByteArray& sync,
                                          int registers[kNodeRecordRegisters]) {
  // The caller's array doubles as the work buffer, so afterwards it holds exactly the values the
  // frame carries.
  int* reg = registers;
  radioRegisters(reg, r);
  // The slot is stored twice; bit 7 of the first copy carries the cfgSYNCF setting. Slot 5 gives
  // 0x85 and 0x05 with it, 0x05 twice without.
  reg[25] = r.slot | (cfgSYNCF ? 0x80 : 0);
  reg[26] = r.slot;
  for (int p = 0; p < 2; ++p) {
    const bool present = r.parentCount > p;
    // The first parent takes registers 27 and 28, the second 29 and 30; 0xFF marks a missing one.
    // Unused child places get the same mark.
    reg[27 + 2 * p] = present ? r.parentSlots[p] : 0xFF;
    reg[28 + 2 * p] = present ? r.parentDegrees[p] : 0xFF;
  }
  for (int c = 0; c < 4; ++c) reg[31 + c] = r.childCount > c ? r.childSlots[c] : 0xFF;
  reg[35] = r.childDegree;
  for (int d = 0; d < 8; ++d) reg[36 + d] = r.descendants[d];
  return bankWrite(BankBits('B'), 0, 0x10 + k, address, channel1, channel2, sync,
                   kNodeRecordRegisters, reg);
}

QList<QByteArray> BuildConfigRequests(const GatewayConfigRecord& r, int address,
                                                  int channel1, int channel2,
                                                  const QByteArray& sync,
                                                  int registers[kGatewayRecordRegisters]) {
  int* reg = registers;
  radioRegisters(reg, r);
  reg[25] = r.nodesOnNet;
  for (int i = 0; i < 4; ++i) reg[26 + i] = r.degrees[i];
  // Four degrees come from the record; the other four places are cleared so that no stale buffer
  // contents are sent.
  for (int i = 30; i < 34; ++i) reg[i] = 0;
  for (int c = 0; c < 32; ++c) reg[34 + c] = r.childCount > c ? r.childSlots[c] : 0xFF;
  // 66 registers exceed the six count bits, so they go out as 25 and 41. The second call's first
  // register and its data offset must both stay 25.
  return {
      bankWrite(BankBits('B'), 0, kGatewayKind, address, channel1, channel2, sync, 25, reg),
      bankWrite(BankBits('B'), 25, kGatewayKind, address, channel1, channel2, sync, 41, reg + 25)};
}

QByteArray ReplyField(const QByteArray& text, const QByteArray& key, int count) {
  if (text.isEmpty()) return QByteArray();
  // Case does not matter, and the first match counts. Upper-casing keeps the byte positions, so
  // the index is valid in the original text.
  const qsizetype at = text.toUpper().indexOf(key.toUpper());
  if (at < 0) return QByteArray();
  return TrimDongleText(text.mid(at + key.size(), count));
}

QByteArray ReplyLine(const QByteArray& text, int n) {
  QByteArray rest = text;
  for (int i = 1; i < n; ++i) {
    const qsizetype cr = rest.indexOf('\r');
    // Lines count from 1. When there are fewer than n, whatever follows the last carriage return
    // is used.
    if (cr < 0) break;
    rest = rest.mid(cr + 1);
  }
  rest = TrimDongleText(rest);
  const qsizetype cr = rest.indexOf('\r');
  return cr < 0 ? rest : TrimDongleText(rest.left(cr));
}

bool ParseFrameReply(int expectedLength, const QByteArray& answer, int skip,
                                 int& length, int& rssi, QList<int>& bytes) {
  // The list is emptied at once, whereas length and rssi keep their old values unless the whole
  // reply parses.
  bytes.clear();
  if (!answer.toUpper().contains("[OK]")) return false;
  const QByteArray rssiField = ReplyField(answer, "RSSI  : ", 2);
  int rssiValue = 0;
  if (rssiField.isEmpty() || !TryHexToInt(rssiField, &rssiValue)) return false;
  bool number = false;
  // The frame length is read as decimal, unlike the RSSI above, which is hex.
  const int n = ReplyField(answer, "Frame : ", 2).toInt(&number);
  if (!number || n < 1 || (expectedLength != -1 && n != expectedLength)) return false;
  // 54 bytes give 53 / 16 + 1 = 4 lines, the last with 54 - 48 = 6 bytes. Subtracting 1 first
  // keeps 48 bytes at three full lines.
  const int lines = (n - 1) / kHexLineBytes + 1;
  QList<int> all;
  for (int k = 0; k < lines; ++k) {
    const int count = k == lines - 1 ? n - kHexLineBytes * (lines - 1) : kHexLineBytes;
    const QByteArray label = "0X" + QByteArray::number(k) + "0  :";
    const QByteArray field = ReplyField(answer, label, 3 * count);
    for (int j = 0; j < count; ++j) {
      int value = 0;
      // A byte takes three characters, two digits and a separator. The field comes back trimmed,
      // so byte j starts at 3 * j.
      if (!ParseHexByte(field.mid(3 * j, 2), &value)) return false;
      all.append(value);
    }
  }
  rssi = rssiValue;
  length = n;
  // A negative skip counts as 0. With skip 6 a 54-byte frame leaves 48 values.
  bytes = all.mid(qMax(0, skip));
  return true;
}
