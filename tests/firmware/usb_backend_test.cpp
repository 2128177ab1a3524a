// The USB loader backend byte for byte: the reports each entry point sends,
// every answer form it reads, and the answers it refuses.
#include <gtest/gtest.h>

#include <functional>

#include "BslFakeTransport.h"
#include "app/Settings.h"
#include "dongle/DongleGlobals.h"
#include "firmware/BslDevice.h"
#include "firmware/UsbBslBackend.h"
#include "platform/Clock.h"
#include "support/TestEnv.h"

namespace {

using std::nullopt;

// A report's used bytes (the header and the core command) as hex with blanks.
QByteArray hexOf(const QByteArray& report) {
  // The second byte of a report counts the bytes after the two-byte header, so 3F 04 12 FF FF 00
  // has 2 + 4 = 6 used bytes and the zero padding is cut off. A report too short to hold that byte
  // is shown as it is, and left() stops at the end if the count is too large.
  const int used = report.size() < 2 ? int(report.size()) : 2 + quint8(report[1]);
  return report.left(used).toHex(' ').toUpper();
}

QByteArray bytes(const char* hex) { return QByteArray::fromHex(hex); }

QByteArray ok() { return bytes("3F023B00"); }

// Thirty-two ascending bytes, 0x40 to 0x5F. No two are equal, so a lost, doubled or swapped byte
// changes the expected report.
QByteArray password() {
  QByteArray block;
  for (int i = 0; i < 32; ++i) block += char(0x40 + i);
  return block;
}

QByteArray tiTxt(const char* text) { return QByteArray(text); }

// Gives each test a connected backend on a fake device. Tests queue replies in device.answers and
// then compare the returned code and device.written.
class Backend : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::useTestClock(true);
    // The transport gets a plain pointer to the fixture's device, so the test can still script and
    // inspect the device after the backend has taken the transport.
    backend = std::make_unique<UsbBslBackend>(std::make_unique<FakeBslTransport>(&device));
    ASSERT_TRUE(backend->start());
    ASSERT_EQ(backend->BSL_initialize_BSL(kDevice), 0);
  }

  // One report a line.
  std::string writtenHex() const {
    QStringList list;
    for (const QByteArray& report : device.written) list.append(QString::fromLatin1(hexOf(report)));
    return list.join(u'\n').toStdString();
  }

  static constexpr const char* kDevice = "PID=0x200,VID=0x2047,DEVICEINDEX=0";
  TestEnv env;
  FakeBslDevice device;
  // Declared after device so that it is destroyed first, while the device its transport points to
  // still exists.
  std::unique_ptr<UsbBslBackend> backend;
};

}  // namespace

TEST_F(Backend, EveryCallSendsItsReportsByteForByte) {
  struct Case {
    const char* name;
    std::function<int(UsbBslBackend&)> call;
    // One entry for each report sent, with nullopt where the device stays silent. The split run
    // has {nullopt, ok()}: its RAM part is sent fast and unanswered, its flash part is
    // acknowledged.
    QList<std::optional<QByteArray>> answers;
    QStringList reports;
    int result;
  };
  const QByteArray pw = password();
  // Addresses go out in three bytes and CRC lengths in two, lowest byte first: 0x10200 becomes 00
  // 02 01, and 5000 = 0x1388 becomes 88 13. The length byte counts command, address and data, so
  // three flash bytes give 1 + 3 + 3 = 7. The run at 0x43FE has two bytes below 0x4400, which use
  // command 1B, and two from there on, which use command 10.
  const Case cases[] = {
      {"password", [&](UsbBslBackend& b) { return b.BSL_RX_Password({0, pw}); }, {ok()},
       {"3F 21 11 " + QString::fromLatin1(pw.toHex(' ').toUpper())}, 0},
      {"password refused", [&](UsbBslBackend& b) { return b.BSL_RX_Password({0, pw}); },
       {bytes("3F023B05")}, {"3F 21 11 " + QString::fromLatin1(pw.toHex(' ').toUpper())}, 5},
      {"erase the reset vector's segment", [](UsbBslBackend& b) { return b.BSL_eraseSegment(0xFFFF); },
       {ok()}, {"3F 04 12 FF FF 00"}, 0},
      {"erase above 64 KB", [](UsbBslBackend& b) { return b.BSL_eraseSegment(0x10200); }, {ok()},
       {"3F 04 12 00 02 01"}, 0},
      {"unlock info", [](UsbBslBackend& b) { return b.BSL_toggleInfo(); }, {ok()}, {"3F 01 13"}, 0},
      {"mass erase", [](UsbBslBackend& b) { return b.BSL_massErase(); }, {ok()}, {"3F 01 15"}, 0},
      {"CRC of 5000 bytes", [](UsbBslBackend& b) { return b.BSL_CRC_Check(0x4400, 5000); },
       {bytes("3F033A3412")}, {"3F 06 16 00 44 00 88 13"}, 0},
      {"load PC", [](UsbBslBackend& b) { b.BSL_LoadPC(0x2504); return 0; }, {},
       {"3F 04 17 04 25 00"}, 0},
      {"flash data is acknowledged",
       [](UsbBslBackend& b) { return b.BSL_RX_TXT(tiTxt("@4400\nAA BB CC\nq\n"), 1); }, {ok()},
       {"3F 07 10 00 44 00 AA BB CC"}, 0},
      {"RAM data goes fast, unanswered",
       [](UsbBslBackend& b) { return b.BSL_RX_TXT(tiTxt("@2500\n01 02\nq\n"), 1); }, {},
       {"3F 06 1B 00 25 00 01 02"}, 0},
      {"the restart register goes fast",
       [](UsbBslBackend& b) { return b.BSL_RX_TXT(tiTxt("@0120\n04 A5\nq\n"), 1); }, {},
       {"3F 06 1B 20 01 00 04 A5"}, 0},
      {"a run across RAM into flash is split at the boundary",
       [](UsbBslBackend& b) { return b.BSL_RX_TXT(tiTxt("@43FE\n01 02 03 04\nq\n"), 1); },
       {nullopt, ok()},
       {"3F 06 1B FE 43 00 01 02", "3F 06 10 00 44 00 03 04"}, 0},
      {"two runs in one text",
       [](UsbBslBackend& b) { return b.BSL_RX_TXT(tiTxt("@4400\n11\n@10000\n22\nq\n"), 1); },
       {ok(), ok()}, {"3F 05 10 00 44 00 11", "3F 05 10 00 00 01 22"}, 0},
      {"a refused write stops the text",
       [](UsbBslBackend& b) { return b.BSL_RX_TXT(tiTxt("@4400\n11\n@4500\n22\nq\n"), 1); },
       {bytes("3F023B01")}, {"3F 05 10 00 44 00 11"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one device and one connection, so what an earlier case wrote or left to read
    // must not reach the next one.
    device.written.clear();
    device.readable.clear();
    device.answers = c.answers;
    EXPECT_EQ(c.call(*backend), c.result);
    EXPECT_EQ(writtenHex(), c.reports.join(u'\n').toStdString());
    for (const QByteArray& report : device.written) {
      EXPECT_EQ(report.size(), 64);  // every report whole, padded with zeros
    }
  }
}

// A 64-byte report keeps 64 - 2 header - 1 command - 3 address = 58 bytes for data. So 130 bytes
// split into 58 + 58 + 14, and each address moves on by 58: 0x4400, 0x443A, 0x4474. Each report
// takes its own acknowledgement, hence three answers.
TEST_F(Backend, DataLongerThanOneReportGoesOutWholeAtTheRightAddresses) {
  QByteArray data;
  for (int i = 0; i < 130; ++i) data += char(i);
  device.answers = {ok(), ok(), ok()};
  EXPECT_EQ(backend->WriteMemory(0x4400, data), 0);
  ASSERT_EQ(device.written.size(), 3);
  QByteArray sent;
  const quint32 addresses[] = {0x4400, 0x443A, 0x4474};
  const int sizes[] = {58, 58, 14};
  for (int i = 0; i < 3; ++i) {
    const QByteArray& report = device.written[i];
    // The 4 is the command byte plus the three address bytes, so a full report carries the length
    // 62.
    EXPECT_EQ(quint8(report[1]), 4 + sizes[i]);
    EXPECT_EQ(quint8(report[2]), 0x10);
    EXPECT_EQ(quint32(quint8(report[3]) | quint8(report[4]) << 8 | quint8(report[5]) << 16),
              addresses[i]);
    // Data starts after the header, command and address. Joining the pieces shows that nothing is
    // lost or repeated where two reports meet.
    sent += report.mid(6, sizes[i]);
  }
  EXPECT_EQ(sent, data);
}

// An answer has no address, only the header and the code 3A, which leaves 64 - 3 = 61 data bytes.
// Reading 70 bytes therefore takes requests for 61 (3D 00) and 9 (09 00), the second at 0x4400 +
// 61 = 0x443D. The answer lengths 3E and 0A are these counts plus one for the code. Different fill
// bytes show that the parts are joined in order.
TEST_F(Backend, MemoryIsReadBackInAsManyReportsAsItNeeds) {
  const QByteArray first(61, '\x11');
  const QByteArray second(9, '\x22');
  device.answers = {bytes("3F3E3A") + first, bytes("3F0A3A") + second};
  QByteArray read;
  EXPECT_EQ(backend->BSL_TX_DataBlock(0x4400, 70, &read), 0);
  EXPECT_EQ(writtenHex(), "3F 06 18 00 44 00 3D 00\n3F 06 18 3D 44 00 09 00");
  EXPECT_EQ(read, first + second);
}

TEST_F(Backend, AnswerFormsAreReadAndCheckedBeforeUse) {
  // The CRC and the version, the two data answers the engine reads.
  device.answers = {bytes("3F033A3412")};
  EXPECT_EQ(backend->BSL_CRC_Check(0x4400, 16), 0);
  // The CRC call returns just a status, so the value is fetched from the receive buffer
  // afterwards. It arrives low byte first: 34 12 means 0x1234.
  const BslRxBuffer rx = backend->BSL_get_RX_Buffer();
  EXPECT_EQ(rx.bytes[BslRxBuffer::kCrcLow], 0x34);
  EXPECT_EQ(rx.bytes[BslRxBuffer::kCrcHigh], 0x12);
  device.answers = {bytes("3F053A00060534")};
  const QByteArray version = backend->BSL_TX_BSL_Version_String();
  EXPECT_EQ(version, "Vendor: 00, CI: 06, API: 05, PI: 34");
  // Picks the CI, API and PI digits out by fixed position, so a change in the wording or spacing
  // of the version text breaks this even if the numbers are right.
  EXPECT_EQ(version.mid(16, 2) + version.mid(25, 2) + version.mid(33, 2), "060534");

  struct Case {
    const char* name;
    QByteArray answer;
    int eraseResult;  // a call that expects a message
    int crcResult;    // a call that expects two data bytes
  };
  const int bad = UsbBslBackend::kBadAnswer;
  // Each answer is given to a call that expects a message and to one that expects two data bytes,
  // as the same bytes can suit one and not the other: 3F033A3412 is a CRC but no status. A status
  // other than 0 is passed on to both callers. The largest length that fits is 62; 0x3F = 63 would
  // need 65 bytes, and the report in that case has 64.
  const Case cases[] = {
      {"status: locked", bytes("3F023B04"), 4, 4},
      {"done where data belongs", ok(), 0, bad},
      {"data of the wrong size", bytes("3F023A12"), bad, bad},
      {"data where a status belongs", bytes("3F033A3412"), bad, 0},
      {"short: the header alone", bytes("3F02"), bad, bad},
      {"short: fewer bytes than its length", bytes("3F023B"), bad, bad},
      {"oversized report", bytes("3F023B00") + QByteArray(61, '\0'), bad, bad},
      {"another report number", bytes("3E023B00"), bad, bad},
      {"length 0", bytes("3F003B00"), bad, bad},
      {"length beyond a report", bytes("3F3F3B00") + QByteArray(60, '\0'), bad, bad},
      {"a message of three bytes", bytes("3F033B0000"), bad, bad},
      {"an unknown answer code", bytes("3F023C00"), bad, bad},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device.readable.clear();
    device.answers = {c.answer};
    EXPECT_EQ(backend->BSL_eraseSegment(0x4400), c.eraseResult);
    device.answers = {c.answer};
    EXPECT_EQ(backend->BSL_CRC_Check(0x4400, 2), c.crcResult);
  }
  // Five version bytes where four are expected, then a status in place of data. The version call
  // has no result code, so both failures come back as the text "ERROR".
  device.answers = {bytes("3F063A0006053400")};
  EXPECT_EQ(backend->BSL_TX_BSL_Version_String(), "ERROR");
  device.answers = {bytes("3F023B07")};
  EXPECT_EQ(backend->BSL_TX_BSL_Version_String(), "ERROR");
}

TEST_F(Backend, AMissingAnswerFailsAfterTheTimeOut) {
  device.answers = {nullopt};
  // Measured on the test clock switched on in SetUp, so the time has to pass on that clock while
  // the call waits.
  const qint64 start = Clock::nowMs();
  EXPECT_EQ(backend->BSL_eraseSegment(0x4400), UsbBslBackend::kNoAnswer);
  EXPECT_GE(Clock::nowMs() - start, UsbBslBackend::kAnswerTimeoutMs);
  EXPECT_EQ(backend->BSL_TX_BSL_Version_String(), "ERROR");
  // Still connected: the next answer is read.
  device.answers = {ok()};
  EXPECT_EQ(backend->BSL_eraseSegment(0x4400), 0);
}

// BSL_LoadPC returns without reading an answer, so the status 4 is still waiting when the erase
// begins. The erase has to drop it before it reads its own answer, or it would return 4 instead of
// 0.
TEST_F(Backend, ALateAnswerIsNotTakenForTheNextCommands) {
  // The load PC that a locked loader answers after all.
  device.answers = {bytes("3F023B04"), ok()};
  backend->BSL_LoadPC(0x2504);
  EXPECT_EQ(backend->BSL_eraseSegment(0x4400), 0);
}

// A failed write and a failed read both close the device, but they are told apart: the write gives
// kSendFailed, the read kNotConnected.
TEST_F(Backend, ADeviceThatGoesAwayEndsTheConnection) {
  device.goneOnWrite = true;
  EXPECT_EQ(backend->BSL_toggleInfo(), UsbBslBackend::kSendFailed);
  EXPECT_FALSE(device.open);
  // With the fake able to write again, the next two failures can come only from the closed
  // connection. The backend doesn't reconnect by itself; BSL_initialize_BSL has to be called
  // again.
  device.goneOnWrite = false;
  EXPECT_EQ(backend->BSL_toggleInfo(), UsbBslBackend::kNotConnected);
  EXPECT_EQ(backend->BSL_RX_TXT(tiTxt("@4400\n11\nq\n"), 1), UsbBslBackend::kNotConnected);
  ASSERT_EQ(backend->BSL_initialize_BSL(kDevice), 0);
  device.goneOnRead = true;
  EXPECT_EQ(backend->BSL_toggleInfo(), UsbBslBackend::kNotConnected);
  EXPECT_FALSE(device.open);
}

// Each value lies just outside its range: a password one byte short, a CRC length of 0 or one too
// large for two bytes, an address above 0xFFFFF, or two bytes that start at 0xFFFFF and so run
// past it. The text "XY" isn't hex, and its run must be refused before a report goes out.
TEST_F(Backend, BadArgumentsSendNothing) {
  EXPECT_EQ(backend->BSL_RX_Password({0, QByteArray(31, '\xFF')}), UsbBslBackend::kBadArgument);
  EXPECT_EQ(backend->BSL_CRC_Check(0x4400, 0), UsbBslBackend::kBadArgument);
  EXPECT_EQ(backend->BSL_CRC_Check(0x4400, 0x10000), UsbBslBackend::kBadArgument);
  EXPECT_EQ(backend->BSL_CRC_Check(0xFFFFF, 2), UsbBslBackend::kBadArgument);
  EXPECT_EQ(backend->BSL_eraseSegment(0x100000), UsbBslBackend::kBadArgument);
  EXPECT_EQ(backend->BSL_RX_TXT(tiTxt("@4400\n11\nq\n"), 2), UsbBslBackend::kBadArgument);
  EXPECT_EQ(backend->BSL_RX_TXT(tiTxt("@4400\nXY\nq\n"), 1), UsbBslBackend::kBadArgument);
  EXPECT_EQ(backend->WriteMemory(0xFFFFF, "\x01\x02"), UsbBslBackend::kBadArgument);
  backend->BSL_LoadPC(0x100000);
  // The list isn't cleared in this test, so connecting in SetUp must leave it empty as well. For
  // BSL_LoadPC this is the one check made.
  EXPECT_TRUE(device.written.isEmpty());
}

// The opens count shows that a refusal comes before the device is touched, not after a failed
// attempt. The second case is the same device in decimal, 8263 = 0x2047 and 512 = 0x200, with
// small letters, blanks and the other order. Family 3 and com 2 are both required, whatever the
// description says.
TEST(BackendConnection, OnlyTheLoaderDeviceIsOpened) {
  TestEnv env;
  Clock::useTestClock(true);
  struct Case {
    const char* device;
    int family;
    int com;
    int result;
    int opens;
  };
  const Case cases[] = {
      {"PID=0x200,VID=0x2047,DEVICEINDEX=0", 3, 2, 0, 1},
      {" vid = 8263 , pid=512 ", 3, 2, 0, 1},
      {"PID=0x201,VID=0x2047,DEVICEINDEX=0", 3, 2, 1, 0},
      {"PID=0x200,VID=0x2046", 3, 2, 1, 0},
      {"PID=0x200,VID=0x2047,DEVICEINDEX=0", 2, 2, 1, 0},
      {"PID=0x200,VID=0x2047,DEVICEINDEX=0", 3, 1, 1, 0},
      {"PID=0x200", 3, 2, 1, 0},
      {"", 3, 2, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    FakeBslDevice device;
    UsbBslBackend backend(std::make_unique<FakeBslTransport>(&device));
    backend.BSL_setFamily(c.family);
    backend.BSL_setCom(c.com);
    EXPECT_EQ(backend.BSL_initialize_BSL(c.device), c.result);
    EXPECT_EQ(device.opens, c.opens);
  }
}

TEST(BackendConnection, NoRightsNamesTheUdevRule) {
  TestEnv env;
  QStringList console;
  cfgDMLOG = true;
  gDongleConsoleSink = [&](const QString& line) { console.append(line); };
  FakeBslDevice device;
  device.openResult = BslTransport::OpenResult::NoAccess;
  UsbBslBackend backend(std::make_unique<FakeBslTransport>(&device));
  // Just the low byte is compared, so the test doesn't fix what the higher bits of the result
  // hold.
  EXPECT_EQ(backend.BSL_initialize_BSL("PID=0x200,VID=0x2047,DEVICEINDEX=0") & 0xFF, 1);
  const QString text = console.join('\n');
  EXPECT_TRUE(text.contains("/dev/hidraw7")) << qPrintable(text);
  EXPECT_TRUE(text.contains("70-quorvel-usb-loader.rules")) << qPrintable(text);
  console.clear();
  // A device that is simply absent gives the same low byte but must print nothing; the hint is for
  // missing rights alone.
  device.openResult = BslTransport::OpenResult::NotFound;
  EXPECT_EQ(backend.BSL_initialize_BSL("PID=0x200,VID=0x2047,DEVICEINDEX=0") & 0xFF, 1);
  EXPECT_TRUE(console.isEmpty());
}

// Keys may come in any order and letter case, and a missing DEVICEINDEX means 0. The index ends at
// 255 and the vendor must fit in 16 bits, so 256 and 0x12047 are refused. A repeated key, an
// unknown key, an empty value or a trailing comma refuses the whole text.
TEST(BackendConnection, DeviceDescriptions) {
  const struct {
    const char* text;
    bool ok;
    int vendor, product, index;
  } cases[] = {
      {"PID=0x200,VID=0x2047,DEVICEINDEX=0", true, 0x2047, 0x200, 0},
      {"VID=0x2047,PID=0x0200,DeviceIndex=2", true, 0x2047, 0x200, 2},
      {"VID=0x2047,PID=0x200", true, 0x2047, 0x200, 0},
      {"VID=0x2047,PID=0x200,DEVICEINDEX=256", false, 0, 0, 0},
      {"VID=0x12047,PID=0x200", false, 0, 0, 0},
      {"VID=0x2047,PID=-1", false, 0, 0, 0},
      {"VID=0x2047,VID=0x2047,PID=0x200", false, 0, 0, 0},
      {"VID=0x2047,PID=0x200,SERIAL=1", false, 0, 0, 0},
      {"VID=0x2047;PID=0x200", false, 0, 0, 0},
      {"VID=0x2047,PID=0x200,", false, 0, 0, 0},
      {"VID=,PID=0x200", false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // None of the accepted cases expects a 1, so a field the parser forgot to fill shows up,
    // including an index that should have become 0.
    BslDeviceId id{1, 1, 1};
    EXPECT_EQ(ParseBslDevice(c.text, &id), c.ok);
    if (!c.ok) {
      EXPECT_EQ(id.vendor, 1);  // untouched
      continue;
    }
    EXPECT_EQ(id.vendor, c.vendor);
    EXPECT_EQ(id.product, c.product);
    EXPECT_EQ(id.index, c.index);
  }
}

// The log gives the kind of command, the address and byte counts, and the whole text is compared,
// so a password or CRC byte printed anywhere fails the test. The "2 bytes" of the CRC line are the
// length field sent after the address, not the 16 bytes to be checked.
TEST_F(Backend, VerboseModeLogsCommandsButNeverData) {
  QStringList console;
  cfgDMLOG = true;
  gDongleConsoleSink = [&](const QString& line) { console.append(line); };
  backend->BSL_SetVerbose(1);
  device.answers = {ok(), bytes("3F033A3412")};
  backend->BSL_RX_Password({0, password()});
  backend->BSL_CRC_Check(0x10200, 16);
  EXPECT_EQ(console.join('\n').toStdString(),
            "BSL > RX password, 32 bytes\nBSL < message 0x0\n"
            "BSL > CRC check at 0x10200, 2 bytes\nBSL < data, 2 bytes");
}
