// One sniffed mesh frame in the sniffer's fixed columns.
#include <QByteArrayList>

#include "app/frmHelperU.h"
#include "diagnostics/SniffDecoder.h"

// clang-format off
const int RegisterLengthTable[kSniffRegisterCount] = {
    /*  0 */ 0,  1,  1, 1, 1, 1, 1,  1,  1, 1,
    /* 10 */ 1,  1,  1, 1, 1, 1, 1,  1,  1, 1,
    /* 20 */ 19, 1,  1, 1, 1, 1, 1,  1,  1, 7,
    /* 30 */ 1,  1,  1, 1, 1, 1, 4,  10, 1, 1,
    /* 40 */ 1,  1,  1, 1, 1, 1, 1,  1,  1, 1,
    /* 50 */ 1,  1,  1, 1, 1, 1, 18, 1,  3, 18,
    /* 60 */ 1,  1,  1, 1, 17, 43, 16, 18};
// clang-format on

const char kSniffBlankColumns[] = "  |       |    |     |   |   |  |                                |";

namespace {

constexpr int kSlotColumnWidth = 32;
constexpr int kSfcnWidth = 4;
constexpr int kMaxRegister = kSniffRegisterCount - 1;
constexpr int kMaxDataLength = 128;  // a length of this or more is no register's
constexpr int kFirstGroup = 240;     // receiver IDs from here on are groups

enum Phase { kResp0 = 0, kReq1 = 1, kReq2 = 2, kResp3 = 3 };

const char* const kPhaseText[4] = {"Resp0", "Req1 ", "Req2 ", "Resp3"};

// The kinds of sender state that are decoded no further.
QByteArray fixedKindText(int netStat) {
  switch (netStat) {
    case 1: return "  |mas/slv|    |     |   |   |  |                                |";
    case 3: return "  |precom.|    |     |   |   |  |                                |";
    case 13: return "  |maint. |    |     |   |   |  |                                |";
    case 5: case 7: case 9: case 11: return QByteArray();
    default: return "  |unknown|    |     |   |   |  |                                |";
  }
}

QByteArray kindText(int netStat) {
  switch (netStat) {
    case 5: return "normal ";
    case 7: return "health ";
    case 9: return "rescue ";
    default: return "scan.  ";
  }
}

QByteArray invalid(const char* reason) {
  return QByteArray(kSniffBlankColumns) + "[Invalid message: " + reason + "]";
}

// "o" for each set bit of `value` from bit `from` down, "x" for each clear one.
QByteArray bitMarks(int value, int from, int count) {
  QByteArray marks;
  for (int bit = from; bit > from - count; --bit) marks += (value >> bit) & 1 ? 'o' : 'x';
  return marks;
}

QByteArray idText(int id) {
  return id == 0 ? QByteArray("GTW") : TfrmHelper::Pad2(id) + ' ';
}

}  // namespace

bool SniffHexField(const QByteArray& text, int maxValue, int* value) {
  int read = 0;
  if (!TfrmHelper::TryHexToInt(text, &read) || read < 0 || read > maxValue) return false;
  *value = read;
  return true;
}

namespace {

bool byteField(const QByteArray& text, int* value) { return SniffHexField(text, 0xFF, value); }
bool digitField(const QByteArray& text, int* value) { return SniffHexField(text, 0xF, value); }

// The records of a frame, from `rest` to its end, appended to `out`.
void appendRecords(QByteArray rest, bool toGroup, const int* extLengths, QByteArray& out) {
  int lastExtRegister = -1;  // a read of register 0 names the last one written
  while (!rest.isEmpty()) {
    int address = 0;
    int kind = 0;
    if (!byteField(rest.left(2), &address) || !byteField(rest.mid(2, 2), &kind)) {
      out += "[wrong packet]";
      return;
    }
    const bool write = (kind & 0x80) != 0;
    const int reg = kind & 0x7F;
    int consumed = 4;
    int extRegister = lastExtRegister;
    QByteArrayList data;
    if (write) {
      int length = 0;
      if (reg == 0) {
        if (!byteField(rest.mid(4, 2), &extRegister)) {
          out += "[wrong packet]";
          return;
        }
        consumed = 6;
        length = extLengths[extRegister];
      } else if (reg <= kMaxRegister) {
        length = RegisterLengthTable[reg];
      }
      if (length <= 0 || length >= kMaxDataLength) {
        out += "[wrong packet]";
        return;
      }
      if (reg == 0) lastExtRegister = extRegister;
      for (int i = 0; i < length; ++i, consumed += 2) {
        const QByteArray pair = rest.mid(consumed, 2);
        int value = 0;
        data << (pair.size() == 2 && byteField(pair, &value) ? TfrmHelper::Pad3(value)
                                                             : QByteArray("??"));
      }
    }
    rest = rest.mid(consumed);

    out += write ? "write " : "read  ";
    out += toGroup ? "group #" + TfrmHelper::Pad3(address) + ' '
                   : "node  #" + TfrmHelper::Pad2(address) + "  ";
    if (reg != 0)
      out += "register #" + TfrmHelper::Pad3(reg);
    else
      out += "ext.reg. #" + (extRegister >= 0 ? TfrmHelper::Pad3(extRegister) : "???");
    if (write) out += " data = " + data.join(',');
    if (!rest.isEmpty()) out += " ; ";
  }
}

}  // namespace

QByteArray DecodeSniffPayload(const QByteArray& payload, const int* extLengths) {
  const QByteArray p = payload.trimmed();
  if (p.size() < 2) return invalid("[message too short]");
  int length = 0;
  if (!byteField(p.left(2), &length)) return invalid("[wrong packet]");
  if (length != p.size() / 2) return invalid("[wrong lenght]");
  int netStat = 0;
  if (!digitField(p.mid(2, 1), &netStat)) return invalid("[wrong packet]");
  const QByteArray fixed = fixedKindText(netStat);
  if (!fixed.isEmpty()) return fixed;

  int flags = 0;
  int receiver = 0;
  int sender = 0;
  if (!digitField(p.mid(3, 1), &flags) || !byteField(p.mid(4, 2), &receiver) ||
      !byteField(p.mid(6, 2), &sender))
    return invalid("[wrong packet]");
  const int phase = (flags >> 2) & 3;
  const bool request = phase == kReq1 || phase == kReq2;

  QByteArray slots(kSlotColumnWidth, ' ');
  QByteArray sfcn;
  int recordsFrom = 0;
  if (request && sender != 0) {
    int childBits = 0;
    if (!byteField(p.mid(8, 2), &childBits)) return invalid("[wrong packet]");
    slots.replace(0, 4, bitMarks(childBits, 7, 4));
    sfcn = p.mid(10, 4);
    recordsFrom = 14;
  } else if (request) {
    slots.clear();
    for (int i = 0; i < 4; ++i) {
      int map = 0;
      if (!byteField(p.mid(8 + 2 * i, 2), &map)) return invalid("[wrong packet]");
      slots += bitMarks(map, 7, 8);
    }
    sfcn = p.mid(16, 4);
    recordsFrom = 20;
  } else {
    sfcn = p.mid(8, 4);
    recordsFrom = 12;
  }

  QByteArray out = TfrmHelper::Pad2(length) + '|' + kindText(netStat) + '|';
  // The counter's high byte first; a short frame leaves the column short.
  out += (sfcn.mid(2, 2) + sfcn.left(2)).leftJustified(kSfcnWidth, ' ') + '|';
  out += QByteArray(kPhaseText[phase]) + '|';
  out += (receiver == 0 ? QByteArray("GTW") : receiver < kFirstGroup ? idText(receiver)
                                                                     : QByteArray("grp")) + '|';
  out += idText(sender) + '|';
  out += (sender == 0 ? QByteArray("  ") : bitMarks(flags, 1, 2)) + '|';
  out += slots + '|';
  appendRecords(p.mid(recordsFrom), receiver >= kFirstGroup, extLengths, out);
  return out;
}
