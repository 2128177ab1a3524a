// The listening check of the diagnostic (USBSC 0): the dongle senses the
// network, the first valid captured frame tells its state, and the limit
// passes on the program clock.
#include "support/DiagWindow.h"

#include "dongle/CaptureRing.h"
#include "platform/ProgramTimer.h"

namespace {

class DiagListen : public DiagWindow {
 protected:
  void SetUp() override {
    DiagWindow::SetUp();
    cfgUSBSC = 0;
  }
  // A frame of six bytes whose NetStat is `state` (a Resp3).
  static QByteArray frame(int state) {
    return "06" + QByteArray::number(state, 16).toUpper() + "C00010203";
  }
};

TEST_F(DiagListen, TheFirstValidFrameDecides) {
  sim::SimSniffer sniffer;
  sniffer.setListenings({{{sim::sniffLine(0x100, kChannel, frame(3), true),  // CRC failed
                           "RX short",
                           sim::sniffLine(0x101, kChannel, frame(3), false, true) + " crc",
                           sim::sniffLine(0x102, kChannel, frame(3)),
                           sim::sniffLine(0x103, kChannel, frame(5))},
                          2, 0, {}}});
  sniffer.install(dongle);
  start();
  EXPECT_EQ(sniffer.starts(), 1);
  EXPECT_TRUE(dongle.commandTexts().contains("NET-SENSING 05 2C 13 C8"));
  EXPECT_EQ(gDiagSniffState, 3);
  EXPECT_TRUE(logHas(QStringLiteral("* The network is in pre-commissioning state *")));
  EXPECT_TRUE(ui().texts().contains(QStringLiteral("The network is in pre-commissioning state.")));
  EXPECT_EQ(seen().tableRequests, 0);  // no request after a state that does not run
  EXPECT_FALSE(w().tmrCaptureDiagSniffing->isActive());
  EXPECT_FALSE(gCapturing);

  // A running state: the request follows, its answer's tag is not read.
  sniffer.setListenings({{{sim::sniffLine(0x200, kChannel, frame(0))}, 2, 0, {}}});
  gateway([](sim::SimDiagnostic& g, sim::SimNetwork&) { g.tag = "-"; });
  start();
  EXPECT_TRUE(logHas(QStringLiteral("The network is running...")));
  EXPECT_EQ(seen().tableRequests, 1);
  EXPECT_EQ(commandsStarting("NET-JOIN"), 0);
  EXPECT_EQ(registerRows(newestRecord()), 7);
}

TEST_F(DiagListen, NothingHeardEndsAtTheLimit) {
  sim::SimSniffer sniffer;
  sniffer.setListenings({{{}, 2, 0, {}}});
  sniffer.install(dongle);
  start();
  EXPECT_EQ(gDiagSniffState, -1);
  EXPECT_GE(gDiagSniffTicks, 451u);
  EXPECT_TRUE(logHas(QStringLiteral("* The network is not running *")));
  EXPECT_TRUE(ui().texts().contains(QStringLiteral("The network is not running.")));
  EXPECT_EQ(seen().tableRequests, 0);
}

TEST_F(DiagListen, TheTimerStopsOnItsFourHundredFiftyFirstTick) {
  StartCapture();
  gDiagSniffTicks = 0;
  w().tmrCaptureDiagSniffing->start(100000);
  for (int tick = 1; tick <= 450; ++tick) {
    w().tmrCaptureDiagSniffingTimer();
    ASSERT_TRUE(gCapturing) << tick;
  }
  w().tmrCaptureDiagSniffingTimer();
  EXPECT_FALSE(gCapturing);
  EXPECT_FALSE(w().tmrCaptureDiagSniffing->isActive());
  EXPECT_EQ(commandsStarting("."), 2);  // the dongle taken out of sensing
}

TEST_F(DiagListen, StopWhileListeningEndsTheListeningFirst) {
  sim::SimSniffer sniffer;
  sniffer.setListenings({{{}, 2, 0, {}}});
  sniffer.install(dongle);
  // Stop once the listening runs.
  ProgramTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &ProgramTimer::timeout, &w(), [&] {
    if (!gCapturing) return;
    poll.stop();
    w().btnStopDiag->click();
  });
  poll.start();
  start();
  EXPECT_FALSE(w().tmrCaptureDiagSniffing->isActive());
  EXPECT_FALSE(gCapturing);
  EXPECT_TRUE(logHas(QStringLiteral("Diagnostic stopped by user.")));
  EXPECT_EQ(seen().tableRequests, 0);
  // Only the run's own wake-up follows the sensing start; a Stop that lands
  // inside the wake-up (a loaded machine) ends it after its first ".".
  const QList<QByteArray> sent = dongle.commandTexts();
  const int sensing = int(sent.indexOf("NET-SENSING 05 2C 13 C8"));
  ASSERT_GE(sensing, 0);
  const QList<QByteArray> after = sent.mid(sensing + 1);
  EXPECT_GE(after.size(), 1);
  EXPECT_LE(after.size(), 2);
  EXPECT_EQ(after.count("."), after.size()) << after.join(' ').constData();
}

TEST_F(DiagListen, ASensingCommandNotAcknowledged) {
  sim::SimSniffer sniffer;
  sniffer.setListenings({{{}, 2, 0, "BUSY"}});
  sniffer.install(dongle);
  start();
  EXPECT_TRUE(w().memDiagLog->toPlainText().contains(QStringLiteral("Operation failed:")));
  EXPECT_EQ(seen().tableRequests, 0);
  EXPECT_FALSE(gDongle->IsReceivePumpOn());
}

}  // namespace
