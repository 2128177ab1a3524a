// A device's memory banks over the radio: reads in three parts, writes in
// blocks with their pauses, verify mode, single registers and the test tone.
#include <gtest/gtest.h>

#include "sim/SimLink.h"
#include "dongle/frmHelperBanks.h"

using sim::SimDevice;
using sim::SimDongle;

namespace {

// Runs the bank functions against a simulated dongle with one device on its network, and checks
// both the commands sent and the registers the device ends up with. Each bank has 128 registers,
// filled with a different run of values so that a mixed-up bank or offset shows. In the commands,
// the byte after 02 (read) or 03 (write) holds the bank in its top two bits (00 for A, 40 for B,
// 80 for C) and the number of registers in the rest; the first register follows.
class Banks : public SimLinkTest {
 protected:
  void SetUp() override {
    // Must come first: the base fixture is set up before the device is added to its network.
    SimLinkTest::SetUp();
    SimDevice node;
    node.type = 12;  // a sounder-strobe: kind 1
    node.address = 30;
    node.channel = 4;
    node.sync[0] = 0x01;
    node.sync[1] = 0x62;
    node.sync[2] = 0x08;
    for (int bank = 0; bank < 4; ++bank)
      for (int i = 0; i < 128; ++i) node.banks[bank][i] = static_cast<unsigned char>(bank * 40 + i);
    node.rssi = 100;
    dongle.withNetwork([&](sim::SimNetwork& net) { net.add(node); });
  }
  // Looks the device up in the network instead of using SetUp's local node, so it sees what the
  // writes have changed.
  int bankByte(int bank, int reg) {
    int value = -1;
    dongle.withNetwork([&](sim::SimNetwork& net) { value = net.device(30)->banks[bank][reg]; });
    return value;
  }
  QList<QByteArray> sent() const { return dongle.commandTexts(); }
  // The values SetUp gave a bank, for comparison with a bank read back.
  static QList<int> image(int bank) {
    QList<int> values;
    for (int i = 0; i < 128; ++i) values << (bank * 40 + i) % 256;
    return values;
  }
};

}  // namespace

TEST_F(Banks, ReadBankAInThreeParts) {
  int a[128];
  int rssi = 0;
  QString error;
  ASSERT_TRUE(
      ReadNodeBankA(12, 1, 0x62, 8, 4, 30, QString(), nullptr, error, a, rssi, false));
  EXPECT_EQ(QList<int>(a, a + 128), image(0));
  EXPECT_EQ(rssi, 100);
  // 48 registers from 0, 48 from 48 (30h) and 32 (20h) from 96 (60h) make up the 128.
  EXPECT_EQ(sent(), (QList<QByteArray>{"SEND 00 04 04 01 62 08 20 08 11 1E 1E 00 02 30 00",
                                       "SEND 00 04 04 01 62 08 20 08 11 1E 1E 00 02 30 30",
                                       "SEND 00 04 04 01 62 08 20 08 11 1E 1E 00 02 20 60"}));
}

// With the last argument true, the array passed in is the expected image and is overwritten by
// what is read. At the first difference the call fails: that entry holds the value read and the
// next one -1, so the array cannot serve as an image again without being refilled.
TEST_F(Banks, VerifyComparesWithTheCallersImage) {
  int a[128];
  for (int i = 0; i < 128; ++i) a[i] = i;
  int rssi = 0;
  QString error;
  ASSERT_TRUE(
      ReadNodeBankA(12, 1, 0x62, 8, 4, 30, QString(), nullptr, error, a, rssi, true));
  for (int i = 0; i < 128; ++i) a[i] = i;
  a[50] = 7;
  EXPECT_FALSE(
      ReadNodeBankA(12, 1, 0x62, 8, 4, 30, QString(), nullptr, error, a, rssi, true));
  EXPECT_EQ(error, "Wrong data received");
  EXPECT_EQ(a[49], 49);
  EXPECT_EQ(a[50], 50);  // the value read
  EXPECT_EQ(a[51], -1);
  EXPECT_EQ(rssi, -1);
}

TEST_F(Banks, WritesGoInBlocksWithPauses) {
  int a[128];
  for (int i = 0; i < 128; ++i) a[i] = 255 - i;
  QString error;
  cfgDELBWRE = 300;
  const qint64 start = Clock::nowMs();
  ASSERT_TRUE(WriteNodeBankA(12, 1, 0x62, 8, 4, 30, QString(), nullptr, error, a));
  // 128 registers go out in four blocks of 32, each followed by the pause of 300 ms set above.
  EXPECT_GE(Clock::nowMs() - start, 4 * 300);
  ASSERT_EQ(sent().size(), 4);
  // The third block: 32 registers from 64 (40h), the first value being 255 - 64 = 191, or BF.
  EXPECT_TRUE(sent().at(2).startsWith("SEND 00 04 04 01 62 08 20 28 11 1E 1E 00 03 20 40 BF "));
  EXPECT_EQ(bankByte(0, 0), 255);
  EXPECT_EQ(bankByte(0, 127), 128);

  int b[128], c[128];
  for (int i = 0; i < 128; ++i) {
    b[i] = i;
    c[i] = 127 - i;
  }
  // Drops bank A's four commands, so that the counts and positions below are those of banks B and
  // C alone.
  dongle.clearLog();
  ASSERT_TRUE(WriteNodeBanksBC(12, 1, 0x62, 8, 4, 30, QString(), nullptr, error, b, c));
  ASSERT_EQ(sent().size(), 10);                      // two wake-ups, four blocks of each bank
  EXPECT_TRUE(sent().at(2).contains(" 03 60 00 "));  // bank B, 32 registers from 0
  EXPECT_TRUE(sent().at(3).contains(" 03 A0 00 "));  // bank C
  EXPECT_EQ(bankByte(2, 0), 127);
  int rssi = 0;
  // Verifies both banks in full against b and c, where the check above looked at one register.
  ASSERT_TRUE(ReadNodeBanksBC(12, 1, 0x62, 8, 4, 30, QString(), nullptr, error, b, c,
                                         rssi, true))
      << qPrintable(error);
}

TEST_F(Banks, BankCIsReadOnlyAfterBankBPassed) {
  // The first read of bank B (70 is 40 for the bank plus 30h registers) is answered with OK, but
  // with a frame far too short for 48 registers.
  dongle.scriptReply("SEND 00 04 04 01 62 08 20 08 11 1E 1E 00 02 70 00",
                     SimDongle::ok("RSSI  : 50\r\nFrame : 18\r\n"));
  int b[128], c[128];
  int rssi = 0;
  QString error;
  EXPECT_FALSE(ReadNodeBanksBC(12, 1, 0x62, 8, 4, 30, QString(), nullptr, error, b, c,
                                          rssi, false));
  EXPECT_EQ(error, "Wrong data received");
  // c was never initialised here, so the -1 values come from the call itself.
  EXPECT_EQ(QList<int>(c, c + 128), QList<int>(128, -1));
}

TEST_F(Banks, SingleRegistersOfBankC) {
  QString error;
  // Register 2 of the third bank: 2 * 40 + 2 = 82.
  EXPECT_EQ(ReadNodeBankC2(12, 1, 0x62, 8, 4, 30, QString(), nullptr, error), 82);
  ASSERT_TRUE(
      WriteNodeRegister(215, 12, 1, 0x62, 8, 4, 30, QString(), nullptr, error, false));
  EXPECT_EQ(sent().last(), "SEND 00 04 04 01 62 08 20 09 11 1E 1E 00 03 81 02 D7");
  EXPECT_EQ(bankByte(2, 2), 215);

  ASSERT_TRUE(WriteNodeConfigRestart(12, 1, 0x62, 8, 4, 30, QString(), nullptr, error,
                                                false, 3, 5));
  // The last two arguments, 3 and 5, are volume and tone. The tone goes first, to register 5B,
  // then the volume to 5D, and the restart command comes after both writes.
  EXPECT_EQ(sent().mid(sent().size() - 4),
            (QList<QByteArray>{"SEND 00 04 04 01 62 08 20 09 11 1E 1E 00 03 81 5B 05",
                               "SEND 00 04 04 01 62 08 20 09 11 1E 1E 00 03 81 5D 03", ".",
                               "NODE-WCFG-RESTART 01 62 08 04 01 1E 08"}));
  int volume = -1, tone = -1;
  ASSERT_TRUE(
      ReadNodeBankC(12, 1, 0x62, 8, 4, 30, QString(), nullptr, error, volume, tone));
  EXPECT_EQ(volume, 3);
  EXPECT_EQ(tone, 5);
}

// The last argument of WriteNodeRegister keeps messages from the user but not the failure from the
// caller. A failed read sets volume and tone to -1, so the zeros they start with cannot be taken
// for settings.
TEST_F(Banks, QuietWriteReportsItsRealResult) {
  dongle.closePort();  // the dongle unplugged
  QString error;
  EXPECT_FALSE(
      WriteNodeRegister(227, 12, 1, 0x62, 8, 4, 30, QString(), nullptr, error, true));
  EXPECT_TRUE(ui.messages().isEmpty());
  int volume = 0, tone = 0;
  EXPECT_FALSE(
      ReadNodeBankC(12, 1, 0x62, 8, 4, 30, QString(), nullptr, error, volume, tone));
  EXPECT_EQ(volume, -1);
  EXPECT_EQ(tone, -1);
}

TEST_F(Banks, DevicesOnChannel0AreReachedWithTheDefaultSyncWord) {
  SimDevice fresh;
  fresh.type = 11;
  fresh.address = 40;
  dongle.withNetwork([&](sim::SimNetwork& net) { net.add(fresh); });
  QString error;
  // 17, 34 and 51 are the sync word 11 22 33 in decimal. The new device's registers were left
  // alone, so register 2 reads 0.
  EXPECT_EQ(ReadNodeBankC2(11, 17, 34, 51, 0, 40, QString(), nullptr, error), 0);
  EXPECT_TRUE(sent().last().startsWith("SEND 00 00 00 11 22 33 20 08 11 28 28 "));

  // Only the address is passed; the command goes out on channel 0 with the sync word 11 22 33.
  // With false it ends in 30 and the device's tone is on, with true it ends in 00.
  ASSERT_TRUE(WriteSounderSettings(40, false));
  EXPECT_EQ(sent().last(), "SEND 00 00 00 11 22 33 20 09 11 28 28 96 01 28 99 30");
  int tone = -2;
  dongle.withNetwork([&](sim::SimNetwork& net) { tone = net.device(40)->toneOn; });
  EXPECT_EQ(tone, 1);
  ASSERT_TRUE(WriteSounderSettings(40, true));
  EXPECT_TRUE(sent().last().endsWith(" 99 00"));
  EXPECT_FALSE(WriteSounderSettings(41, false));
  // No device has address 41. This is the only message, so the calls before it showed none.
  EXPECT_EQ(ui.texts(), QStringList{"Operation failed: NO ANSWER"});
}
