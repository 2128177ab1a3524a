// Command lines on the wire: prefix, checksum, CR, at-sign and the leading
// colon, checked byte for byte where the simulated dongle receives them.
#include <gtest/gtest.h>

#include "app/Settings.h"
#include "dongle/Qmx2COM.h"
#include "platform/Clock.h"
#include "sim/SimLink.h"
#include "support/TestEnv.h"

namespace {

struct WireCase {
  const char* name;
  QByteArray text;
  bool cr;
  QByteArray wire;  // what the dongle receives
  QByteArray echo;  // the console line echoed for the command
  // Settings of the case (defaults: DCPREF "X", COMCHK 1, USBSC 1, COMSTXCHK 0).
  const char* prefix = "X";
  bool comchk = true;
  bool usbsc = true;
  bool colon = false;
};

const WireCase kWireCases[] = {
    {"dot_is_one_bare_byte", ".", true, ".", "."},
    {"dot_never_gets_the_colon", ".", true, ".", ".", "X", true, true, true},
    {"full_line", "abc", true, "Xabc|7E\r@", "abc"},
    {"bar_forces_the_checksum", "abc|", true, "Xabc|7E\r@", "abc", "X", false},
    {"caret_means_no_checksum", "^abc", true, "Xabc\r@", "^abc"},
    {"bar_alone_is_a_key", "|", true, "X|@", "|"},
    {"menu_digit_is_a_key", "1", true, "X1@", "1"},
    {"escape_word", "//ESCAPE", false, "\x1B@", "//ESCAPE"},
    {"escape_word_with_cr_is_a_line", "//ESCAPE", true, "X//ESCAPE|67\r@", "//ESCAPE"},
    {"empty_line", "", true, "X|58\r@", ""},
    {"blanks_and_controls_trimmed", " \t\x01 abc \r\n", true, "Xabc|7E\r@", "abc"},
    {"controls_inside_dropped",
     "a\x01"
     "bc",
     true, "Xabc|7E\r@",
     "a\x01"
     "bc"},
    {"no_prefix", "abc", true, "abc|26\r@", "abc", ""},
    {"no_checksum_without_comchk", "abc", true, "Xabc\r@", "abc", "X", false},
    {"no_at_sign_without_usbsc", "abc", true, "Xabc|7E\r", "abc", "X", true, false},
    {"colon_first", "abc", true, ":Xabc|7E\r@", "abc", "X", true, true, true},
    {"bare_characters", "abc", false, "Xabc@", "abc"},
};

class CommandLineWire : public SimLinkTest {};

}  // namespace

TEST(CommandLine, ChecksumIsTheByteSumWithThePrefix) {
  TestEnv env;
  EXPECT_EQ(Qmx2COM::Checksum("abc"), "7E");
  cfgDCPREF.clear();
  EXPECT_EQ(Qmx2COM::Checksum("abc"), "26");
  EXPECT_EQ(Qmx2COM::Checksum(QByteArray(300, 'z')), "F8");  // 300 x 7Ah modulo 256
}

TEST(CommandLine, PreparedLineCarriesTheCrMark) {
  TestEnv env;
  QByteArray echo;
  EXPECT_EQ(Qmx2COM::PrepareCommandLine("abc", true, &echo), "abc|7E ");
  EXPECT_EQ(echo, "abc\r\n");
  EXPECT_EQ(Qmx2COM::PrepareCommandLine("abc", false, &echo), "abc");
  EXPECT_EQ(echo, "abc");
  EXPECT_EQ(Qmx2COM::PrepareCommandLine(".", true, &echo), ".");
}

TEST(CommandLine, LongestRadioFrameFitsTheWire) {
  TestEnv env;
  QByteArray frame = "SEND";
  for (int i = 0; i < 255; ++i) frame += " FF";
  QByteArray wire;
  EXPECT_TRUE(Qmx2COM::BuildWireBytes(Qmx2COM::PrepareCommandLine(frame, true, nullptr).trimmed(),
                                      true, &wire));
  EXPECT_EQ(wire.size(), 1 + frame.size() + 3 + 2);
  EXPECT_FALSE(Qmx2COM::BuildWireBytes(QByteArray(Qmx2COM::kWireLineMax, 'A'), true, &wire));
}

TEST_F(CommandLineWire, EveryCaseReachesTheDongleByteForByte) {
  for (const WireCase& c : kWireCases) {
    SCOPED_TRACE(c.name);
    cfgDCPREF = QString::fromLatin1(c.prefix);
    cfgCOMCHK = c.comchk;
    cfgUSBSC = c.usbsc;
    cfgCOMSTXCHK = c.colon;
    dongle.setPrefix(c.prefix);
    dongle.clearLog();
    ASSERT_TRUE(link.SendCommand(c.text, c.cr));
    EXPECT_EQ(link.Response().left(link.Response().indexOf("\r\n")), c.echo);
    ASSERT_TRUE(pumpUntil([&] { return dongle.wireBytes().size() >= c.wire.size(); }, 2000));
    pump(30);  // nothing more may follow
    EXPECT_EQ(dongle.wireBytes(), c.wire);
    link.SetReceivePump(false);
  }
}

// The link writes a line byte by byte; a loaded machine may stop it between
// two of them for longer than the pause after which a lone menu digit counts
// as a key. The dongle still takes the line whole, so a request is never cut
// in two and sent again.
TEST_F(CommandLineWire, ALineStoppedBetweenItsBytesArrivesWhole) {
  cfgDCPREF.clear();
  cfgUSBSC = false;  // no at-sign after each part
  unsigned char received[kRxReadLimit];
  int count = 0;
  ASSERT_TRUE(link.SendRaw(received, &count, "SEND 00 11", false));
  // The writer stopped mid-line: program time passes once the dongle has
  // taken the first part.
  Clock::waitMs(100);
  ASSERT_TRUE(link.SendRaw(received, &count, " 22 33", true));
  ASSERT_TRUE(dongle.waitForCommands(1, 2000));
  EXPECT_EQ(dongle.commandTexts(), QList<QByteArray>{"SEND 00 11 22 33"});
}

TEST_F(CommandLineWire, EchoOfAFullLineEndsWithAnEmptyLine) {
  console.clear();
  ASSERT_TRUE(link.SendCommand("abc", true));
  EXPECT_TRUE(link.Response().startsWith("abc\r\n\r\n"));
  EXPECT_EQ(console.first(), "abc");
}

TEST_F(CommandLineWire, TooLongALineIsRefusedAndNeverWritten) {
  EXPECT_FALSE(link.SendCommand(QByteArray(Qmx2COM::kWireLineMax + 10, 'A'), true));
  EXPECT_EQ(link.GetErrorState(), Qmx2COM::kSystemError);
  EXPECT_TRUE(console.contains("[ERROR: COM Command line too long]"));
  pump(100);
  EXPECT_TRUE(dongle.wireBytes().isEmpty());
  EXPECT_TRUE(gPendingCommand.isEmpty());
}

TEST_F(CommandLineWire, SecondCommandReplacesAPendingOne) {
  link.SetReceivePump(false);
  link.Disconnect();
  link.SendCommand("first", true);
  link.SendCommand("second", true);
  EXPECT_EQ(gPendingCommand, "second|D4 ");  // waits while the link is closed
  ASSERT_TRUE(link.Connect(kCom));
  link.SetReceivePump(true);
  ASSERT_TRUE(pumpUntil([&] { return dongle.wireBytes().endsWith("@"); }, 2000));
  EXPECT_EQ(dongle.wireBytes(), "Xsecond|D4\r@");
}
