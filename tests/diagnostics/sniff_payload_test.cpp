// The sniffer's frame decoder: one mesh frame as hex text in, its fixed
// columns and register records out.
#include <gtest/gtest.h>

#include <QList>

#include "diagnostics/SniffDecoder.h"

namespace {

// Decodes single frames from hex text and compares the whole result: fixed-width columns, then
// register records or a bracketed error. The cases run through the fixture's check() with a table
// of extended register lengths in which SetUp fills one entry. Three outcomes are kept apart: a
// frame decoded to its end, a bad record that keeps the columns and the records before it, and an
// invalid message that blanks the columns. The last test pins the lengths of the plain registers,
// which tell how far a write's data reaches.
const QByteArray kSlotBlanks(32, ' ');
const QByteArray kBlankColumns = "  |       |    |     |   |   |  |" + kSlotBlanks + '|';

struct PayloadCase {
  const char* what;
  QByteArray payload;
  QByteArray decoded;
};

class SniffPayload : public ::testing::Test {
 protected:
  void SetUp() override {
    // A write of an extended register whose length is 0 here ends in [wrong packet]; a read needs
    // no length.
    ext[0x21] = 2;  // extended register 33 carries two bytes; the others none
  }
  // EXPECT_EQ does not stop the loop, so one run reports every failing case by its name.
  void check(const QList<PayloadCase>& cases) const {
    for (const PayloadCase& c : cases)
      EXPECT_EQ(DecodeSniffPayload(c.payload, ext), c.decoded) << c.what;
  }
  int ext[kSniffExtRegisterCount] = {};
};

// The digit after NetStat holds the phase in its upper two bits and two flags in its lower two: A
// is 1010, so Req2 with the first flag set and the second clear, shown as ox. What follows the
// addresses depends on phase and sender: four bytes of slot map in a Req1 from the gateway, one
// byte of child bits in a request from a node, of which A0 gives oxox, and in a response the
// counter at once.
TEST_F(SniffPayload, TheColumnsOfEachPhaseLayout) {
  check({
      {"Resp3, normal, node 7 to the gateway, SFCN 1234h, one read",
       "085C000734120510",
       "08|normal |1234|Resp3|GTW|07 |xx|" + kSlotBlanks + "|read  node  #05  register #016"},
      {"Req1 from the gateway: slot map 80 00 00 01, no records", "0A540500800000010100",
       "10|normal |0001|Req1 |05 |GTW|  |o" + QByteArray(30, 'x') + "o|"},
      {"Req2 from node 7: child bits A0, PB set, CB clear", "0A9A0307A0FF0003827F",
       "10|rescue |00FF|Req2 |03 |07 |ox|oxox" + QByteArray(28, ' ') +
           "|write node  #03  register #002 data = 127"},
      {"Resp0 to a group, both acknowledges, counter in the case received", "06B3F00CabCD",
       "06|scan.  |CDab|Resp0|grp|12 |oo|" + kSlotBlanks + '|'},
      {"Resp3, health, no records", "067C00013412",
       "06|health |1234|Resp3|GTW|01 |xx|" + kSlotBlanks + '|'},
      {"a frame that ends before its counter keeps the column's width", "045C0001",
       "04|normal |    |Resp3|GTW|01 |xx|" + kSlotBlanks + '|'},
      {"blanks around the frame are dropped", "  067C00013412 ",
       "06|health |1234|Resp3|GTW|01 |xx|" + kSlotBlanks + '|'},
  });
}

// Frames of two bytes, too short for addresses. Only the kind is shown; ML and the phase stay
// blank although both could be read.
TEST_F(SniffPayload, NetStatKindsWithFixedTexts) {
  check({
      {"1", "021C", "  |mas/slv|    |     |   |   |  |" + kSlotBlanks + '|'},
      {"3", "023C", "  |precom.|    |     |   |   |  |" + kSlotBlanks + '|'},
      {"13", "02D0", "  |maint. |    |     |   |   |  |" + kSlotBlanks + '|'},
      {"0", "0200", "  |unknown|    |     |   |   |  |" + kSlotBlanks + '|'},
      {"14", "02E0", "  |unknown|    |     |   |   |  |" + kSlotBlanks + '|'},
      {"15 (lower case)", "02fc", "  |unknown|    |     |   |   |  |" + kSlotBlanks + '|'},
  });
  // Two blanks for ML, the kind, and blank columns: 66 characters.
  EXPECT_EQ(DecodeSniffPayload("021C", ext).size(), 66);
}

TEST_F(SniffPayload, RecordsOfReadsWritesAndExtendedRegisters) {
  check({
      {"a read of register 0 before any write, a write, a read after it",
       "0F5C00010000" "0100" "0180210A0B" "0100",
       "15|normal |0000|Resp3|GTW|01 |xx|" + kSlotBlanks +
           "|read  node  #01  ext.reg. #??? ; write node  #01  ext.reg. #033 data = 010,011 ; "
           "read  node  #01  ext.reg. #033"},
      {"register 65 carries 43 bytes; the frame ends after 40 of them",
       "30B3F00C0000" "01C1" + [] {
         // 40 data bytes in hex, 00 to 27. With 6 bytes of header and 2 of record start they make
         // the 48 that ML 30 announces, so the frame is valid although the write is cut short.
         QByteArray data;
         for (int i = 0; i < 40; ++i) data += QByteArray::number(i, 16).rightJustified(2, '0');
         return data;
       }(),
       "48|scan.  |0000|Resp0|grp|12 |oo|" + kSlotBlanks + "|write group #001 register #065 data = " +
           [] {
             QByteArray bytes;
             for (int i = 0; i < 40; ++i) bytes += QByteArray::number(i).rightJustified(3, '0') + ',';
             return bytes;
           }() + "??,??,??"},
      {"a data byte without a hex digit", "0B5C00020000" "0201" "0281ZZ",
       "11|normal |0000|Resp3|GTW|02 |xx|" + kSlotBlanks +
           "|read  node  #02  register #001 ; write node  #02  register #001 data = ??"},
      {"records that end with the frame get no separator", "0B5C00020000" "0201" "028107",
       "11|normal |0000|Resp3|GTW|02 |xx|" + kSlotBlanks +
           "|read  node  #02  register #001 ; write node  #02  register #001 data = 007"},
  });
}

// Decoding stops at the first bad record, since its length is unknown and the next one could not
// be found. C6 is a write of register 70 (46h). The odd character passes the ML check because 23
// digits count as 11 bytes, and is then taken for the start of another record.
TEST_F(SniffPayload, MalformedRecordsEndTheTextAfterTheRecordsBefore) {
  const QByteArray node2 = "11|normal |0000|Resp3|GTW|02 |xx|" + kSlotBlanks + '|';
  check({
      {"a write of register 70", "0B5C00020000" "0201" "02C600",
       node2 + "read  node  #02  register #001 ; [wrong packet]"},
      {"a write of an extended register without a length", "095C00020000028005",
       "09|normal |0000|Resp3|GTW|02 |xx|" + kSlotBlanks + "|[wrong packet]"},
      {"an odd character after the last record (23 characters, ML right)",
       "0B5C00020000" "0201" "028107" "F",
       node2 + "read  node  #02  register #001 ; write node  #02  register #001 data = 007 ; "
               "[wrong packet]"},
      {"a record address without a hex digit", "0B5C00020000" "0201" "ZZ8107",
       node2 + "read  node  #02  register #001 ; [wrong packet]"},
      {"an extended register number without a hex digit", "0B5C00020000" "0201" "0280ZZ",
       node2 + "read  node  #02  register #001 ; [wrong packet]"},
  });
}

// Here the columns are blanked even where ML and kind were readable. A request must hold its child
// bits or its whole slot map, while a Resp3 may end right after its addresses.
TEST_F(SniffPayload, InvalidMessages) {
  check({
      {"empty", "", kBlankColumns + "[Invalid message: [message too short]]"},
      {"one character", "A", kBlankColumns + "[Invalid message: [message too short]]"},
      {"ML 0A with 22 characters", "0A5C0002000002010281FF",
       kBlankColumns + "[Invalid message: [wrong lenght]]"},
      {"ML without a hex digit", "ZZ5C", kBlankColumns + "[Invalid message: [wrong packet]]"},
      {"NetStat without a hex digit", "02Z0", kBlankColumns + "[Invalid message: [wrong packet]]"},
      {"SID without a hex digit", "085C00ZZ34120510",
       kBlankColumns + "[Invalid message: [wrong packet]]"},
      {"a request from a node without child bits", "04540001",
       kBlankColumns + "[Invalid message: [wrong packet]]"},
      {"a request from the gateway with half a slot map", "06540500FF00",
       kBlankColumns + "[Invalid message: [wrong packet]]"},
  });
}

// Collects the registers whose length is not 1 as a flat list of pairs, number then length: 20, 19
// means that register 20 carries 19 bytes. Register 0 has length 0 because its data length comes
// from the extended register table.
TEST(SniffRegisters, LengthTable) {
  QList<int> longer;
  for (int r = 0; r < kSniffRegisterCount; ++r)
    if (RegisterLengthTable[r] != 1) longer << r << RegisterLengthTable[r];
  EXPECT_EQ(longer, (QList<int>{0, 0, 20, 19, 29, 7, 36, 4, 37, 10, 56, 18, 58, 3, 59, 18, 64, 17,
                                65, 43, 66, 16, 67, 18}));
}

}  // namespace
