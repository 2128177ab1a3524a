// The receive pump: console lines, "dongle.log", the overflow guard and the
// capture ring, through the simulated dongle where bytes cross the line.
#include <gtest/gtest.h>

#include <QFile>

#include "app/AppGlobals.h"
#include "dongle/CaptureRing.h"
#include "dongle/DongleLog.h"
#include "sim/SimLink.h"

using sim::SimDongle;

namespace {

class Pump : public SimLinkTest {
 protected:
  // How long (program time) a wait for bytes from the simulated dongle may
  // last: they cross a real pseudo-terminal in real time, which a loaded
  // machine stretches far beyond the few milliseconds it usually takes.
  static constexpr int kArrivalMs = 20000;

  void feed(const QByteArray& bytes) {
    gRxCount = 0;
    link.SetReceivePump(true);
    dongle.sendRaw(bytes);
  }

  QByteArrayList takeAll() {
    QByteArrayList lines;
    QByteArray line;
    while (TakeCapturedLine(&line)) lines.append(line);
    return lines;
  }

  QByteArray logFile() const {
    QFile file(env.userDir() + "dongle.log");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
};

}  // namespace

TEST_F(Pump, UnconnectedLinkLeavesThePendingLine) {
  link.Disconnect();
  gPendingCommand = "PING ";
  link.ReceivePumpTick();
  EXPECT_EQ(gPendingCommand, "PING ");
}

TEST_F(Pump, CaptureStartsAfterTheMarkerLine) {
  StartCapture();
  feed("before\r\n[START SENSING] rest of it\r\na\r\nb\r\n");
  ASSERT_TRUE(pumpUntil([] { return CapturedLineCount() == 2; }, kArrivalMs));
  EXPECT_EQ(gCaptureRing[0], "a\r");  // the CR stays, readers trim
  EXPECT_EQ(takeAll(), (QByteArrayList{"a", "b"}));
  EXPECT_EQ(gRingState, 2);

  feed("c\r\n");
  ASSERT_TRUE(pumpUntil([] { return CapturedLineCount() == 1; }, kArrivalMs));
  EXPECT_EQ(takeAll(), QByteArrayList{"c"});
  StopCapture();
}

TEST_F(Pump, LinesThatCameBeforeTheCaptureStartedAreTakenWithoutFurtherBytes) {
  feed("[OK]\r\n[START SENSING]\r\na\r\nb\r\n");
  ASSERT_TRUE(pumpUntil([this] { return link.Response().contains("b\r\n"); }, kArrivalMs));
  StartCapture();
  ASSERT_TRUE(pumpUntil([] { return CapturedLineCount() == 2; }, kArrivalMs));
  EXPECT_EQ(takeAll(), (QByteArrayList{"a", "b"}));
  StopCapture();
}

TEST_F(Pump, MarkerMayArriveInPieces) {
  StartCapture();
  feed("[START SEN");
  pump(100);
  EXPECT_EQ(gRingState, 0);
  feed("SING]\r\nline\r\n");
  ASSERT_TRUE(pumpUntil([] { return CapturedLineCount() == 1; }, kArrivalMs));
  EXPECT_EQ(takeAll(), QByteArrayList{"line"});
}

TEST_F(Pump, FullRingLosesNewLinesUntilRead) {
  StartCapture();
  link.LogLine("[START SENSING]");
  link.CaptureStep();
  for (int i = 1; i <= 1100; ++i) link.LogLine(QByteArray::number(i));
  link.CaptureStep();
  EXPECT_EQ(CapturedLineCount(), kCaptureRingSize - 1);
  QByteArray line;
  ASSERT_TRUE(TakeCapturedLine(&line));
  EXPECT_EQ(line, "1");
  link.LogLine("after");
  link.CaptureStep();
  const QByteArrayList rest = takeAll();
  ASSERT_EQ(rest.size(), kCaptureRingSize - 1);
  EXPECT_EQ(rest.at(rest.size() - 2), "1023");
  EXPECT_EQ(rest.last(), "after");
}

TEST_F(Pump, EndlessTextIsClearedWithBufferFull) {
  cfgDFLOG = true;
  for (const bool capturing : {false, true}) {
    SCOPED_TRACE(capturing);
    console.clear();
    if (capturing) StartCapture();
    feed(QByteArray(kRxReadLimit + 300, 'A'));
    ASSERT_TRUE(pumpUntil([&] { return console.contains("*** BUFFER FULL"); }, kArrivalMs));
    EXPECT_LE(gRxCount, kRxReadLimit);
    EXPECT_LE(link.Response().size(), 2);
    StopCapture();
  }
  EXPECT_TRUE(logFile().contains("*** BUFFER FULL\n"));
}

// A dongle that never ends its line: the console line being assembled stays
// bounded however much arrives, and the next line end still gives a line.
TEST_F(Pump, EndlessTextKeepsTheConsoleLineBounded) {
  constexpr int kPiece = kRxReadLimit / 2 + 100;
  for (int round = 0; round < 4; ++round) {
    feed(QByteArray(kPiece, 'B'));
    ASSERT_TRUE(pumpUntil([&] { return gRxCount >= kPiece; }, 5000));
    EXPECT_LE(gEchoLine.size(), kRxReadLimit);
  }
  console.clear();
  feed("tail\r\n");
  ASSERT_TRUE(pumpUntil([&] { return !console.isEmpty(); }, 2000));
  EXPECT_TRUE(console.last().endsWith("tail"));
  EXPECT_LE(console.last().size(), kRxReadLimit + 4);
}

TEST_F(Pump, ConsoleLinesGoWhereTheSettingsSay) {
  struct Case {
    bool dmlog;
    bool dflog;
  };
  for (const Case c :
       {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(qPrintable(QStringLiteral("DMLOG %1 DFLOG %2").arg(c.dmlog).arg(c.dflog)));
    QFile::remove(env.userDir() + "dongle.log");
    console.clear();
    cfgDMLOG = c.dmlog;
    cfgDFLOG = c.dflog;
    dongle.scriptReply("PING", "");
    link.SendCommand("PING", true);
    feed("100% done\r\n");
    ASSERT_TRUE(pumpUntil([&] { return link.Response().contains("done"); }, kArrivalMs));
    EXPECT_EQ(console.contains("100% done"), c.dmlog);
    EXPECT_EQ(logFile(), c.dflog ? QByteArray("PING\n100% done\n") : QByteArray());
    EXPECT_TRUE(link.Response().startsWith("PING\r\n\r\n"));
  }
}

TEST(DongleLog, LinesAreTrimmedAndAppended) {
  TestEnv env;
  cfgDFLOG = true;
  LogDongleLine(" \t first \r");
  LogDongleLine("second");
  AppendLogFile("other\n", env.userDir() + "other.log");
  QFile file(env.userDir() + "dongle.log");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "first\nsecond\n");
  EXPECT_FALSE(gComReadDetached);
}
