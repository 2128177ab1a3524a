// One sniffed mesh frame in the sniffer's fixed columns. The frame is read in
// place and its text written straight into the target: the sniffer decodes
// every frame it hears as it hears it.
#include "diagnostics/SniffDecoder.h"
#include "diagnostics/SniffTextWriter.h"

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
// Room for what a frame usually writes: the columns, then about 9
// characters for each one of its records.
constexpr qsizetype kColumnsRoom = 128;
constexpr qsizetype kRoomPerCharacter = 9;

enum Phase { kResp0 = 0, kReq1 = 1, kReq2 = 2, kResp3 = 3 };

const char* const kPhaseText[4] = {"Resp0", "Req1 ", "Req2 ", "Resp3"};

// The kinds of sender state that are decoded no further (empty: go on).
QByteArrayView fixedKindText(int netStat) {
  switch (netStat) {
    case 1: return "  |mas/slv|    |     |   |   |  |                                |";
    case 3: return "  |precom.|    |     |   |   |  |                                |";
    case 13: return "  |maint. |    |     |   |   |  |                                |";
    case 5: case 7: case 9: case 11: return {};
    default: return "  |unknown|    |     |   |   |  |                                |";
  }
}

QByteArrayView kindText(int netStat) {
  switch (netStat) {
    case 5: return "normal ";
    case 7: return "health ";
    case 9: return "rescue ";
    default: return "scan.  ";
  }
}

void invalid(QByteArray& out, QByteArrayView reason) {
  out.append(kSniffBlankColumns).append("[Invalid message: ").append(reason).append(']');
}

// Part of a text as QByteArray::mid cuts it: what there is of it.
QByteArrayView cut(QByteArrayView text, qsizetype from, qsizetype length) {
  if (from >= text.size()) return {};
  return text.sliced(from, qMin(length, text.size() - from));
}

// Blanks at both ends removed as QByteArray::trimmed removes them.
QByteArrayView trimmed(QByteArrayView text) {
  const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  qsizetype first = 0;
  qsizetype last = text.size();
  while (first < last && blank(text[first])) ++first;
  while (last > first && blank(text[last - 1])) --last;
  return text.sliced(first, last - first);
}

bool byteField(QByteArrayView text, int* value) { return SniffHexField(text, 0xFF, value); }
bool digitField(QByteArrayView text, int* value) { return SniffHexField(text, 0xF, value); }

// "o" for each set bit of `value` from bit `from` down, "x" for each clear one.
void bitMarks(SniffTextWriter& w, int value, int from, int count) {
  for (int bit = from; bit > from - count; --bit) w.put((value >> bit) & 1 ? 'o' : 'x');
}

void idText(SniffTextWriter& w, int id) {
  if (id == 0) {
    w.put("GTW");
    return;
  }
  w.padded(id, 2);
  w.put(' ');
}

// The records of a frame, from `rest` to its end.
void appendRecords(QByteArrayView rest, bool toGroup, const int* extLengths, SniffTextWriter& w) {
  int lastExtRegister = -1;  // a read of register 0 names the last one written
  while (!rest.isEmpty()) {
    int address = 0;
    int kind = 0;
    if (!byteField(cut(rest, 0, 2), &address) || !byteField(cut(rest, 2, 2), &kind)) {
      w.put("[wrong packet]");
      return;
    }
    const bool write = (kind & 0x80) != 0;
    const int reg = kind & 0x7F;
    qsizetype consumed = 4;
    int extRegister = lastExtRegister;
    int length = 0;
    if (write) {
      if (reg == 0) {
        if (!byteField(cut(rest, 4, 2), &extRegister)) {
          w.put("[wrong packet]");
          return;
        }
        consumed = 6;
        length = extLengths[extRegister];
      } else if (reg <= kMaxRegister) {
        length = RegisterLengthTable[reg];
      }
      if (length <= 0 || length >= kMaxDataLength) {
        w.put("[wrong packet]");
        return;
      }
      if (reg == 0) lastExtRegister = extRegister;
    }

    w.put(write ? QByteArrayView("write ") : QByteArrayView("read  "));
    if (toGroup) {
      w.put("group #");
      w.padded(address, 3);
      w.put(' ');
    } else {
      w.put("node  #");
      w.padded(address, 2);
      w.put("  ");
    }
    if (reg != 0) {
      w.put("register #");
      w.padded(reg, 3);
    } else {
      w.put("ext.reg. #");
      if (extRegister >= 0)
        w.padded(extRegister, 3);
      else
        w.put("???");
    }
    if (write) {
      w.put(" data = ");
      // Each data byte takes two characters, also one missing at the end.
      for (int i = 0; i < length; ++i, consumed += 2) {
        if (i > 0) w.put(',');
        const QByteArrayView pair = cut(rest, consumed, 2);
        int value = 0;
        if (pair.size() == 2 && byteField(pair, &value))
          w.padded(value, 3);
        else
          w.put("??");
      }
    }
    rest = consumed < rest.size() ? rest.sliced(consumed) : QByteArrayView();
    if (!rest.isEmpty()) w.put(" ; ");
  }
}

}  // namespace

void AppendSniffPayload(QByteArrayView payload, const int* extLengths, QByteArray& out) {
  const QByteArrayView p = trimmed(payload);
  if (p.size() < 2) return invalid(out, "[message too short]");
  int length = 0;
  if (!byteField(p.first(2), &length)) return invalid(out, "[wrong packet]");
  if (length != p.size() / 2) return invalid(out, "[wrong lenght]");
  int netStat = 0;
  if (!digitField(cut(p, 2, 1), &netStat)) return invalid(out, "[wrong packet]");
  const QByteArrayView fixed = fixedKindText(netStat);
  if (!fixed.isEmpty()) {
    out.append(fixed);
    return;
  }

  int flags = 0;
  int receiver = 0;
  int sender = 0;
  if (!digitField(cut(p, 3, 1), &flags) || !byteField(cut(p, 4, 2), &receiver) ||
      !byteField(cut(p, 6, 2), &sender))
    return invalid(out, "[wrong packet]");
  const int phase = (flags >> 2) & 3;
  const bool request = phase == kReq1 || phase == kReq2;

  // The slot column: 0 = blank, else the bits shown (child bits or the map).
  int slotBits[4] = {};
  int slotBytes = 0;
  QByteArrayView sfcn;
  qsizetype recordsFrom = 0;
  if (request && sender != 0) {
    if (!byteField(cut(p, 8, 2), &slotBits[0])) return invalid(out, "[wrong packet]");
    slotBytes = 1;
    sfcn = cut(p, 10, 4);
    recordsFrom = 14;
  } else if (request) {
    for (int i = 0; i < 4; ++i)
      if (!byteField(cut(p, 8 + 2 * i, 2), &slotBits[i])) return invalid(out, "[wrong packet]");
    slotBytes = 4;
    sfcn = cut(p, 16, 4);
    recordsFrom = 20;
  } else {
    sfcn = cut(p, 8, 4);
    recordsFrom = 12;
  }

  SniffTextWriter w(out, kColumnsRoom + kRoomPerCharacter * p.size());
  w.padded(length, 2);
  w.put('|');
  w.put(kindText(netStat));
  w.put('|');
  // The counter's high byte first; a short frame leaves the column short.
  w.put(cut(sfcn, 2, 2));
  w.put(cut(sfcn, 0, 2));
  w.fill(' ', kSfcnWidth - static_cast<int>(sfcn.size()));
  w.put('|');
  w.put(QByteArrayView(kPhaseText[phase], 5));
  w.put('|');
  if (receiver == 0)
    w.put("GTW");
  else if (receiver < kFirstGroup)
    idText(w, receiver);
  else
    w.put("grp");
  w.put('|');
  idText(w, sender);
  w.put('|');
  if (sender == 0)
    w.put("  ");
  else
    bitMarks(w, flags, 1, 2);
  w.put('|');
  if (slotBytes == 1) {
    bitMarks(w, slotBits[0], 7, 4);
    w.fill(' ', kSlotColumnWidth - 4);
  } else if (slotBytes == 4) {
    for (const int map : slotBits) bitMarks(w, map, 7, 8);
  } else {
    w.fill(' ', kSlotColumnWidth);
  }
  w.put('|');
  appendRecords(cut(p, recordsFrom, p.size()), receiver >= kFirstGroup, extLengths, w);
}

QByteArray DecodeSniffPayload(QByteArrayView payload, const int* extLengths) {
  QByteArray out;
  AppendSniffPayload(payload, extLengths, out);
  out.squeeze();
  return out;
}
