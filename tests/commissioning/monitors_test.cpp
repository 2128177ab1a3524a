// The commissioning line monitors over captured lines: the line checks, every
// message and code of both monitors, the node lists, and the link levels the
// data frames record for the map.
#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>

#include "app/Settings.h"
#include "commissioning/CommissioningGlobals.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "dongle/DongleGlobals.h"
#include "editor/map/MapGlobals.h"
#include "support/TestEnv.h"
#include "commissioning/frmHelperCommMonitors.h"

namespace {

// What the dongle writes before the payload: 53 characters the monitors skip.
const QByteArray kPrefix = QByteArray("0001 12:00:01.250 CH05 RSSI 5A LQI 7F SYNC 016208 > ")
                               .leftJustified(53, '.');

// Pads a value to two upper-case digits, so 10 gives "0A". Values must stay within 0 to 255: 256
// would come out as "100" and push the bytes after it one character to the right.
QByteArray hex(const QList<int>& bytes) {
  QByteArray text;
  for (const int b : bytes) text += QByteArray::number(b, 16).toUpper().rightJustified(2, '0');
  return text;
}

// A frame: kind, phase and address family in byte 1, receiver, sender, then
// the body from byte 4 on; ML counts them all.
QByteArray frame(int kind, int phase, int rid, int sid, QList<int> body = {0, 0, 0, 0},
                 int family = 0) {
  // Byte 1 packs three numbers: kind in the high four bits, phase in the next two, family in the
  // low two. Kind 3, phase 3, family 1 gives 0x30 + 0x0C + 0x01 = 0x3D.
  QList<int> bytes{0, (kind << 4) | (phase << 2) | family, rid, sid};
  bytes += body;
  // The length byte counts itself as well, so it can only be filled in once the body is appended:
  // four header bytes and the default body of four give 08.
  bytes[0] = int(bytes.size());
  return kPrefix + hex(bytes);
}

// A search frame of the gateway with node records as hex text.
QByteArray search(int rid, const QByteArray& records) {
  // The records stay text instead of going through hex(), which lets a case pass an odd number of
  // digits or a character that is not hexadecimal.
  QByteArray line = frame(5, 0, rid, 0, {0, 0});
  // The frame without records has 6 bytes, or 12 characters. "03000700" adds 8 and gives ML 10;
  // the 7 characters of "0300070" give 19 / 2 = 9, so the spare digit falls outside ML and the
  // line still passes the length check.
  const int ml = int((line.size() - 53 + records.size()) / 2);
  line.replace(53, 2, QByteArray::number(ml, 16).toUpper().rightJustified(2, '0'));
  return line + records;
}

// A data frame of 28 bytes: slot of the data (byte 7), the marker (byte 8),
// the two quality bytes (22 and 23).
QByteArray data(int sid, int slot, int q1, int q2, int marker = 0x94, int rid = 0, int phase = 1) {
  // Index i of the body is byte i + 4 of the frame: 3 and 4 land on bytes 7 and 8, 18 and 19 on
  // bytes 22 and 23. The 24 body bytes and the 4 of the header make the 28.
  QList<int> body(24, 0);
  body[3] = slot;
  body[4] = marker;
  body[18] = q1;
  body[19] = q2;
  return frame(5, phase, rid, sid, body);
}

struct Message {
  bool ok;
  QString text;
  int code;
};

Message pre(const QByteArray& line) {
  // The starting values are ones no monitor is expected to produce. A refused line must leave an
  // empty text, so a monitor that returns false without clearing it shows up as "untouched".
  Message m{false, QStringLiteral("untouched"), 12345};
  m.ok = PreCommissioningMonitor(line, m.text, m.code);
  return m;
}

Message comm(const QByteArray& line) {
  Message m{false, QStringLiteral("untouched"), 12345};
  m.ok = CommissioningMonitor(line, m.text, m.code);
  return m;
}

// A line, whether it gives a message, the message and the code.
struct MessageCase {
  const char* name;
  QByteArray line;
  bool ok;
  const char* text;
  int code;
};

// N is deduced from the array, so a new row in a table is picked up without a count to maintain.
template <int N>
void expectMessages(Message (*monitor)(const QByteArray&), const MessageCase (&cases)[N]) {
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Message m = monitor(c.line);
    EXPECT_EQ(m.ok, c.ok);
    EXPECT_EQ(m.text, QString::fromLatin1(c.text));
    // The code is compared for accepted lines only; the 0 in the rows of refused lines is a filler
    // and puts no demand on the monitor.
    if (c.ok) {
      EXPECT_EQ(m.code, c.code);
    }
  }
}

class Monitors : public ::testing::Test {
 protected:
  // Design index: id, type, loop address, slot, power.
  //   0: 100 gateway 1 slot 0 power 32      3: 103 R. Indicator 5 slot 3 power 20
  //   1: 101 PTIR 11 slot 1 power 10        4: 104 Photo 23 slot 4 power 5
  //   2: 102 MCP 12 slot 2 power -1         5: 105 Thermal S 30 no slot
  // Links: 101<100, 102<100, 102<101 (secondary), 104<101, 104<102 (secondary).
  void SetUp() override {
    // The messages number devices by index + 1, so the Photo detector at index 4 reads "device
    // #5". Reordering these rows changes the expected texts as well as the link results.
    const int devices[6][5] = {{100, kTypeGateway, 1, 0, 32},     {101, kTypePtir, 11, 1, 10},
                               {102, kTypeMcp, 12, 2, -1},        {103, kTypeIndicator, 5, 3, 20},
                               {104, kTypePhoto, 23, 4, 5},       {105, kTypeThermalS, 30, -1, 7}};
    gDeviceCount = 6;
    for (int i = 0; i < 6; ++i) {
      gDevId[i] = devices[i][0];
      gDevType[i] = devices[i][1];
      gDevAddress[i] = devices[i][2];
      gDevSlot[i] = devices[i][3];
      gDevPower[i] = devices[i][4];
    }
    // Each pair is father, then child. The position in this list is the index under which the link
    // levels are later looked up, so 101 to 104 is link 3 and 102 to 104 is link 4.
    const int links[5][2] = {{100, 101}, {100, 102}, {101, 102}, {101, 104}, {102, 104}};
    gLinkCount = 5;
    for (int k = 0; k < 5; ++k) {
      gLinkFather[k] = links[k][0];
      gLinkChild[k] = links[k][1];
      gLinkType[k] = k == 2 || k == 4 ? kSecondaryLink : kPrimaryLink;
    }
    // The reset runs before the counting callback is installed, so whatever it does cannot add to
    // repaints, and a test starts counting from 0.
    ResetCommissioningCapture();
    gLinkLevelRepaint = [this] { ++repaints; };
    cfgDMLOG = true;
    gDongleConsoleSink = [this](const QString& line) { console.append(line); };
  }

  TestEnv env;
  int repaints = 0;
  QStringList console;
};

}  // namespace

TEST_F(Monitors, LineChecks) {
  const QByteArray health = frame(7, 0, 0, 0);  // 53 + 16 = 69 characters
  ASSERT_EQ(health.size(), 69);
  struct Case {
    const char* name;
    QByteArray line;
    bool ok;
  };
  QByteArray odd = health + "F";  // 17 characters: ML 8 still counts
  QByteArray badMl = health;
  badMl.replace(53, 2, "09");
  // Character 53 starts the payload with the two digits of ML, and 55 is the first digit of byte
  // 1. The header there turns from "70" into "G0" while the length stays right, which isolates the
  // digit check from the ML check.
  QByteArray badHeader = health;
  badHeader.replace(55, 1, "G");
  // The 68-character row loses the last prefix character, not a payload one. The row with blanks
  // shows that the ends are trimmed before offsets are counted; otherwise its three leading
  // characters would shift the payload away from position 53.
  const Case cases[] = {
      {"69 characters", health, true},
      {"68 characters", health.left(52) + health.mid(53), false},
      {"blanks and control characters around it", "\x01 \t" + health + " \r\n", true},
      {"CRC in the prefix", QByteArray(health).replace(5, 3, "CRC"), false},
      {"crc in lower case", QByteArray(health).replace(5, 3, "cRc"), false},
      {"odd payload length", odd, true},
      {"ML 9 with 8 bytes", badMl, false},
      {"header not hexadecimal", badHeader, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Message m = comm(c.line);
    EXPECT_EQ(m.ok, c.ok);
    // A refused line has to clear the text, not just return false.
    EXPECT_EQ(m.text, c.ok ? QString("Commissioning executed.") : QString());
    EXPECT_EQ(pre(c.line).ok, c.ok);  // a health frame ends the pre-commissioning too
  }
}

TEST_F(Monitors, PreCommissioningMessagesAndCodes) {
  // A search answers with the negated slot, a report of a configured slot with the slot itself,
  // and an address that cannot be matched to a slotted device of the searched family with -99. The
  // R. Indicator is searched at 160 above its address: 165 - 160 = 5. In the slot reports, byte 6
  // is the slot, which must lie in 1 to 49, byte 7 must be 0x41 and byte 8 must be 0.
  const MessageCase cases[] = {
      {"search of a sensor", frame(3, 0, 23, 0), true,
       "Gateway is trying to configure slot 04 (device #5 Address: 23) ...", -4},
      {"search of a module", frame(3, 3, 12, 0, {0, 0, 0, 0}, 1), true,
       "Gateway is trying to configure slot 02 (device #3 Address: 12) ...", -2},
      {"a module address searched as a sensor", frame(3, 0, 12, 0), true,
       "Warning! Gateway is looking for wrong address! (12)", -99},
      {"R. Indicator at its address + 160", frame(3, 0, 165, 0, {0, 0, 0, 0}, 1), true,
       "Gateway is trying to configure slot 03 (device #4 Address: 5) ...", -3},
      {"an address the design lacks", frame(3, 0, 99, 0), true,
       "Warning! Gateway is looking for wrong address! (99)", -99},
      {"a device without slot", frame(3, 0, 30, 0), true,
       "Warning! Gateway is looking for wrong address! (30)", -99},
      {"search request", frame(3, 1, 23, 0), false, "", 0},
      {"slot configured", frame(3, 1, 0, 0, {0, 0, 4, 0x41, 0}), true,
       "Slot 04 (device #5 Address: 23) has been configured.", 4},
      {"slot configured, no device", frame(3, 2, 0, 0, {0, 0, 7, 0x41, 0}), true,
       "Slot 07 has been configured.", 7},
      {"byte 7 0x40", frame(3, 1, 0, 0, {0, 0, 4, 0x40, 0}), false, "", 0},
      {"byte 8 not 0", frame(3, 1, 0, 0, {0, 0, 4, 0x41, 1}), false, "", 0},
      {"slot 50", frame(3, 1, 0, 0, {0, 0, 50, 0x41, 0}), false, "", 0},
      {"slot 0", frame(3, 1, 0, 0, {0, 0, 0, 0x41, 0}), false, "", 0},
      {"slot report as a response", frame(3, 0, 0, 0, {0, 0, 4, 0x41, 0}), false, "", 0},
      {"normal response", frame(5, 3, 17, 9), true, "Pre-commissioning executed.", 0},
      {"health response", frame(7, 0, 0, 4), true, "Pre-commissioning executed.", 0},
      {"normal request", frame(5, 1, 0, 0), false, "", 0},
      {"pre-commissioning from a node", frame(3, 0, 23, 2), false, "", 0},
  };
  expectMessages(pre, cases);
}

TEST_F(Monitors, CommissioningMessagesAndCodes) {
  // Receiver 255 means groups, 253 a broadcast, and 1 stands here for a slot search. Records are
  // pairs of node and flags. The device is appended only if one slot remains, and duplicates
  // collapse first, which is why "03000301" still names device #4. A broadcast is reported without
  // judging its records: the same "0580" that silences a slot search passes there. Data frames
  // return the slot of the data, except slot 0, which returns -1.
  const MessageCase cases[] = {
      {"health", frame(7, 1, 5, 3), true, "Commissioning executed.", 0},
      {"pre-commissioning kind", frame(3, 0, 23, 0), false, "", 0},
      {"group search", search(255, "03000700"), true, "Gateway is looking for groups: 3 7 ", -1},
      {"slot search", search(1, "070003000C00"), true, "Gateway is looking for slots: 3 7 12 ",
       -1},
      {"one slot", search(1, "0400"), true,
       "Gateway is looking for slots: 4  (device #5 Address: 23)", -1},
      {"one slot without device", search(1, "0900"), true, "Gateway is looking for slots: 9 ", -1},
      {"a slot listed twice", search(1, "03000301"), true,
       "Gateway is looking for slots: 3  (device #4 Address: 5)", -1},
      {"nodes above 49 skipped", search(1, "32000100"), true,
       "Gateway is looking for slots: 1  (device #2 Address: 11)", -1},
      {"a rest of 3 characters ignored", search(1, "0300070"), true,
       "Gateway is looking for slots: 3  (device #4 Address: 5)", -1},
      {"flags with bit 7", search(1, "0580"), false, "", 0},
      {"group flags with bit 7", search(255, "03000580"), false, "", 0},
      {"no records", search(1, ""), false, "", 0},
      {"broadcast", search(253, "0580"), true, "Gateway is sending a broadcast message...", -1},
      {"record not hexadecimal", search(1, "0G00"), true, "Gateway is looking for slots: ?", -1},
      {"data to the gateway", data(4, 4, 0xFF, 0xFF), true,
       "Slot 04 (device #5 Address: 23) is sending data of slot 04 (device #5 Address: 23) to "
       "gateway",
       4},
      {"data echoed by the gateway", data(0, 6, 0xFF, 0xFF), true,
       "Gateway is sending data of slot 06 as echo", 6},
      {"data of slot 0", data(2, 0, 0xFF, 0xFF), true,
       "Slot 02 (device #3 Address: 12) is sending data of slot 00 (device #1 Address: 1) to "
       "gateway",
       -1},
      {"data without the marker", data(4, 4, 0xFF, 0xFF, 0x93), false, "", 0},
      {"data to a node", data(4, 4, 0xFF, 0xFF, 0x94, 2), false, "", 0},
      {"data as a response", data(4, 4, 0xFF, 0xFF, 0x94, 0, 3), false, "", 0},
      {"data of 27 bytes", frame(5, 1, 0, 4, QList<int>(23, 0)), false, "", 0},
  };
  expectMessages(comm, cases);
}

TEST_F(Monitors, NodeLists) {
  struct Case {
    QByteArray records;
    QByteArray text;
    int count;
  };
  // Nodes come out sorted, each followed by a blank, and node 0 counts. 0x31 is 49, the highest
  // one kept; 0x33 is 51 and is skipped. One record with bit 7 in its flags empties the whole list
  // even after a good record, and one that is not hexadecimal turns it into "?" with count 0,
  // while an incomplete last record is dropped.
  const Case cases[] = {
      {"", "", 0},          {"0300", "3 ", 1},           {"310000000300", "0 3 49 ", 3},
      {"0580", "", 0},      {"03000580", "", 0},         {"0G00", "?", 0},
      {"03000G00", "?", 0}, {"0300xx", "3 ", 1},         {"3300", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.records.constData());
    // Starting from -1 proves that the function writes the count even when the list is empty.
    int count = -1;
    EXPECT_EQ(NodeListText(c.records, count), c.text);
    EXPECT_EQ(count, c.count);
  }
}

TEST_F(Monitors, DataFramesRecordTheWorstLevelPerDesignLink) {
  // Slot 4's parents: slot 1 (link 3, power 10) and slot 2 (link 4, power -1).
  const auto quality = [](int qualityClass, int raw) { return (qualityClass << 6) | (raw / 4); };
  // The quality byte holds the class in the top two bits and a quarter of the level below: class 2
  // and 160 give 0x80 + 40 = 0xA8, decoded as 40 * 4 = 160.
  comm(data(4, 4, quality(2, 160), 0xFF));
  // Despite their names, both arrays are indexed by design link, not by slot.
  EXPECT_EQ(gSlotState[3], 160);
  // The value joins the parent's power and the class as power * 10000 + class, here 100002.
  EXPECT_EQ(gSlotValue[3], 10 * 10000 + 2);
  EXPECT_EQ(gSlotState[4], -1);  // 255: no value, the level out of range
  EXPECT_EQ(gSlotValue[4], 0);   // power -1 counts 0, class 0
  // One repaint for each of the two links recorded.
  EXPECT_EQ(repaints, 2);
  // The console receives the payload alone, without the 53 prefix characters.
  EXPECT_EQ(console.last(), QString::fromLatin1(data(4, 4, quality(2, 160), 0xFF).mid(53)));

  // Level and class are kept apart: the highest level and the lowest class seen each survive. Here
  // 200 replaces 160, while class 3 does not replace 2.
  comm(data(4, 4, quality(3, 200), quality(1, 100)));  // weaker level, better class
  EXPECT_EQ(gSlotState[3], 200);
  EXPECT_EQ(gSlotValue[3], 10 * 10000 + 2);
  EXPECT_EQ(gSlotState[4], -1);  // stays out of range until the next reset
  EXPECT_EQ(gSlotValue[4], 0);

  // The opposite case: 120 is below the stored 200 and changes nothing, but class 1 is below 2 and
  // lowers the value to 100001. The stored pair need not come from a single frame.
  comm(data(4, 4, quality(1, 120), quality(1, 100)));  // stronger level, worse class
  EXPECT_EQ(gSlotState[3], 200);
  EXPECT_EQ(gSlotValue[3], 10 * 10000 + 1);

  // A device with one parent reports one link; the rest stays empty.
  comm(data(1, 1, quality(3, 80), quality(3, 80)));
  // Slot 1 hangs on the gateway alone, so only the first quality byte is used, with the gateway's
  // power of 32. Link 1 keeps the empty marks, -2 for the level and -1 for the value.
  EXPECT_EQ(gSlotState[0], 80);
  EXPECT_EQ(gSlotValue[0], 32 * 10000 + 3);
  EXPECT_EQ(gSlotState[1], -2);
  EXPECT_EQ(gSlotValue[1], -1);

  ResetCommissioningCapture();
  EXPECT_EQ(gSlotState[3], -2);
  EXPECT_EQ(gSlotValue[4], -1);
  EXPECT_TRUE(gPreCommSensing);
  EXPECT_FALSE(gCommSensing);
}

TEST_F(Monitors, ParentsAndLinksOfTheDesign) {
  int count = -1, first = -1, second = -1, firstPower = -9, secondPower = -9;
  EXPECT_TRUE(ParentsOfSlot(2, count, first, second, firstPower, secondPower));
  // Slot 2 has two parents: slot 0 with power 32 over the primary link, then slot 1 with power 10
  // over the secondary one.
  EXPECT_EQ(QList<int>({count, first, second, firstPower, secondPower}),
            QList<int>({2, 0, 1, 32, 10}));
  // The gateway has no parent and slot 9 has no device; both give false, and the gateway's count
  // is written as 0.
  EXPECT_FALSE(ParentsOfSlot(0, count, first, second, firstPower, secondPower));
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(ParentsOfSlot(9, count, first, second, firstPower, secondPower));

  EXPECT_FALSE(RecordLinkLevel(50, 3, 10, 4, 0));  // no link from the gateway to slot 4
  // A link that is refused must leave the whole level table empty and draw nothing.
  EXPECT_EQ(std::count(gSlotState, gSlotState + kMaxLinks, -2), kMaxLinks);
  EXPECT_EQ(repaints, 0);
  // Levels of 252 and more are out of range; the class still counts.
  EXPECT_TRUE(RecordLinkLevel(252, 2, -1, 1, 0));
  EXPECT_EQ(gSlotState[0], -1);
  // A usable level of 100 does not lift the out-of-range mark, yet class 1 still replaces class 2.
  // With power -1 counted as 0 the value is just the class, 1.
  EXPECT_TRUE(RecordLinkLevel(100, 1, -1, 1, 0));
  EXPECT_EQ(gSlotState[0], -1);
  EXPECT_EQ(gSlotValue[0], 1);
}

TEST_F(Monitors, ReportedParentLinkTheDesignLacksIsWarned) {
  // The design is reloaded while the first level is drawn and no longer
  // holds the second parent link.
  gLinkLevelRepaint = [] { gLinkCount = 4; };
  const Message m = comm(data(4, 4, 0x80, 0x80));
  EXPECT_TRUE(m.ok);
  EXPECT_TRUE(m.text.endsWith(
      "to gateway\r\nWARNING: THIS LINK IS NOT PRESENT IN THE CURRENT DESIGN!"));
  EXPECT_EQ(m.text.count("WARNING"), 1);
  // 0x80 is class 2 with level 0. That 0 is a recorded level and differs from the -2 of the link
  // that was never stored.
  EXPECT_EQ(gSlotState[3], 0);
  EXPECT_EQ(gSlotState[4], -2);
}
