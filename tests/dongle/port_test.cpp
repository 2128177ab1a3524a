// The serial port under the dongle link: COM numbers, opening, the error
// texts, the receive rule of parity and bit 7, and an unplugged dongle.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <QFile>

#include "app/AppGlobals.h"
#include "dongle/Comname.h"
#include "dongle/DongleLog.h"
#include "sim/SimLink.h"

using sim::SimDongle;

namespace {

class Port : public SimLinkTest {
 protected:
  // The text the link has received since the pump was switched on.
  QByteArray receive(const QByteArray& bytes, bool parity) {
    gRxCount = 0;
    link.ClearResponse();
    link.SetReceivePump(true);
    dongle.sendRaw(bytes, parity);
    pumpUntil([] { return false; }, 100);
    link.SetReceivePump(false);
    return link.GetReceivedText();
  }
};

class UnconnectedPort : public SimLinkTest {
 public:
  UnconnectedPort() { connectAtStart = false; }
};

}  // namespace

TEST(ComNumbers, MapToDeviceNodesAndPortsIni) {
  TestEnv env;
  const struct {
    int com;
    const char* path;
  } cases[] = {{1, "/dev/ttyACM0"},
               {5, "/dev/ttyACM4"},
               {32, "/dev/ttyACM31"},
               {33, "/dev/ttyUSB0"},
               {64, "/dev/ttyUSB31"},
               {65, "/dev/ttyS0"},
               {96, "/dev/ttyS31"},
               {97, ""},
               {255, ""},
               {0, ""},
               {256, ""}};
  for (const auto& c : cases) EXPECT_EQ(C_ComPort::DevicePath(c.com), c.path) << c.com;

  env.writeFile(env.userDir(), "ports.ini", "[PORTS]\r\nCOM5=/dev/pts/9\r\ncom200=/tmp/x\r\n");
  EXPECT_EQ(C_ComPort::DevicePath(5), "/dev/pts/9");
  EXPECT_EQ(C_ComPort::DevicePath(200), "/tmp/x");
  EXPECT_EQ(C_ComPort::DevicePath(6), "/dev/ttyACM5");
}

TEST_F(UnconnectedPort, MissingPortGivesTheSystemErrorText) {
  cfgDFLOG = true;
  EXPECT_FALSE(link.Connect(200));
  EXPECT_FALSE(link.IsConnected());
  EXPECT_EQ(link.GetErrorState(), Qmx2COM::kSystemError);
  EXPECT_EQ(link.GetErrorMessage(), "WIN Error [2]: Invalid Handle (-1)");
  char text[Qmx2COM::kErrorTextSize];
  ASSERT_TRUE(link.CopyErrorText(text));
  EXPECT_STREQ(text, "Invalid Handle (-1)");
  // The banner is logged before the open is tried.
  QFile log(env.userDir() + "dongle.log");
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(log.readAll().contains("--------------------- CONNECTION    : "));
}

TEST_F(UnconnectedPort, AFileThatIsNoSerialPortIsRefused) {
  env.writeFile(env.userDir(), "notatty", "x");
  env.writeFile(env.userDir(), "ports.ini",
                "[PORTS]\nCOM9=" + env.userDir().toUtf8() + "notatty\n");
  EXPECT_FALSE(link.Connect(9));
  EXPECT_EQ(link.GetLastWinError(), static_cast<unsigned>(ENOTTY));
}

TEST_F(UnconnectedPort, PermissionProblemNamesTheFix) {
  if (geteuid() == 0) GTEST_SKIP() << "root may open every device";
  const QString path = env.userDir() + "locked";
  env.writeFile(env.userDir(), "locked", "x");
  QFile::setPermissions(path, QFileDevice::ReadOwner);
  env.writeFile(env.userDir(), "ports.ini", "[PORTS]\nCOM9=" + path.toUtf8() + "\n");
  EXPECT_FALSE(link.Connect(9));
  EXPECT_TRUE(console.join('\n').contains("dialout"));
}

TEST_F(UnconnectedPort, SettingsAreWrittenUnlessSkipped) {
  for (const bool skip : {true, false}) {  // the tty keeps what was written last
    SCOPED_TRACE(skip);
    cfgSKCOMER = skip;
    ASSERT_TRUE(link.Connect(kCom));
    termios line{};
    const int fd = ::open(dongle.devicePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    tcgetattr(fd, &line);
    ::close(fd);
    EXPECT_EQ((line.c_iflag & (IXON | IXOFF)) != 0, !skip);
    EXPECT_EQ(line.c_cc[VMIN], 0);
    EXPECT_EQ(line.c_cc[VTIME], 0);
    if (!skip) {
      EXPECT_EQ(cfgetospeed(&line), static_cast<speed_t>(B300));
    }
    ASSERT_TRUE(link.Disconnect());
  }
}

TEST_F(Port, ConnectTwiceAndDisconnectTwice) {
  EXPECT_FALSE(link.Connect(kCom));
  EXPECT_EQ(link.GetErrorState(), Qmx2COM::kNoError);
  EXPECT_TRUE(link.IsConnected());
  char text[Qmx2COM::kErrorTextSize];
  EXPECT_FALSE(link.CopyErrorText(text));

  EXPECT_TRUE(link.Disconnect());
  EXPECT_TRUE(console.last().isEmpty());
  EXPECT_TRUE(console.at(console.size() - 2).startsWith("--------------------- DISCONNECTION : "));
  console.clear();
  EXPECT_FALSE(link.Disconnect());
  EXPECT_EQ(link.GetErrorState(), Qmx2COM::kNoError);
  EXPECT_TRUE(console.isEmpty());
}

TEST_F(Port, ReceivedBytesFollowTheParityRule) {
  struct Case {
    const char* name;
    bool comchk;
    QByteArray bytes;
    QByteArray text;
  };
  const Case cases[] = {
      {"even_parity_kept_without_bit_7", true, "\xC3\xCF\x8D", "CO\r\n"},  // "CO" + CR
      {"odd_parity_becomes_question_mark", true, "\x0D\x41\xC1", "?A?"},
      {"nul_is_never_stored", true, QByteArrayLiteral("\x41\x00\x41"), "AA"},
      {"without_check_bit_7_is_dropped", false, "\xC1\x41\x8D", "AA\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cfgCOMCHK = c.comchk;
    EXPECT_EQ(receive(c.bytes, false), c.text);
  }
}

TEST_F(Port, EvenParityLineEndsTheConsoleLine) {
  console.clear();
  receive(SimDongle::ok("hello\r\n"), true);
  EXPECT_EQ(console, (QStringList{"hello", "[OK]"}));
  EXPECT_EQ(link.Response(), "hello\r\n[OK]\r\n");
}

TEST_F(Port, WaitEndsEarlyOnStop) {
  gUserAbort = true;
  const qint64 start = Clock::nowMs();
  Qmx2COM::Wait(100);
  EXPECT_LT(Clock::nowMs() - start, 50);
}

TEST_F(Port, UnpluggedDongleEndsTheRunWithAnError) {
  dongle.closeOnCommand("SLOW");
  QString error;
  // The link's own error line is in the answer, so the run ends at once.
  EXPECT_FALSE(run({".", "SLOW"}, &error));
  EXPECT_TRUE(error == "COM READ ERROR" || error == "COM WRITE ERROR") << qPrintable(error);
  EXPECT_TRUE(console.contains("[ERROR: COM Read error]"));
  EXPECT_EQ(link.GetErrorState(), Qmx2COM::kSystemError);
  EXPECT_TRUE(link.GetErrorMessage().startsWith("WIN Error [5]: "));  // EIO

  console.clear();
  EXPECT_FALSE(run({"PING"}, &error));
  EXPECT_EQ(error, "COM WRITE ERROR");
  EXPECT_TRUE(console.contains("[ERROR: COM Write error]"));
}

// What has arrived is fetched in one piece, but each call still ends where
// byte-wise reading ended: at its limit, or after five empty reads (a NUL
// counts as one). The bytes after that point stay for the next call.
TEST_F(Port, ReadStopsWhereByteWiseReadingStoppedAndKeepsTheRest) {
  cfgCOMCHK = false;
  const auto arrived = [this](const QByteArray& bytes) {
    dongle.sendRaw(bytes, false);
    // The pump is off: the bytes wait in the port once the simulator has
    // delivered them (the wait steps on only when it is at rest).
    pumpUntil([] { return false; }, 3000);
  };
  const auto read = [this](int limit) {
    unsigned char buffer[kRxReadLimit];
    int n = -1;
    EXPECT_TRUE(link.MoveBytes(nullptr, 0, buffer, &n, limit));
    return n > 0 ? QByteArray(reinterpret_cast<const char*>(buffer), n) : QByteArray();
  };
  console.clear();
  arrived(QByteArrayLiteral("AB\0\0\0\0\0CD\rEFG"));
  EXPECT_EQ(read(kRxReadLimit), "AB");
  EXPECT_EQ(read(3), "CD\r");
  EXPECT_EQ(console, QStringList{"ABCD"});
  EXPECT_EQ(read(kRxReadLimit), "EFG");
  EXPECT_EQ(read(kRxReadLimit), "");

  QByteArray burst;
  for (int i = 0; i < 300; ++i) burst += "RSSI = 0x" + QByteArray::number(i, 16) + "\r";
  arrived(burst);
  EXPECT_EQ(read(kRxReadLimit), burst);
  ASSERT_EQ(console.size(), 301);
  EXPECT_EQ(console.last(), "RSSI = 0x12b");
}
