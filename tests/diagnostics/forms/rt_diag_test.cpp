// The continuous diagnostic end to end through the simulated gateway: the
// join on the first pass only, the pass time-outs, passes until Stop (seen
// before, during and after a request), the endings of a failing pass, the
// missing-slot and missing-link lines of every pass, the live tables, and
// the map, the stored diagnostic and the controls back at the end.
#include <QScrollArea>
#include <QScrollBar>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QTextTable>
#include <QTextEdit>

#include <set>

#include "app/AppGlobals.h"
#include "support/DiagWindow.h"
#include "diagnostics/DiagRecords.h"
#include "app/frmHelperFormat.h"
#include "app/frmHelperChannelList.h"
#include "platform/ProgramTimer.h"

namespace {

const QString kWaiting = QStringLiteral("Waiting information from gateway...");

class RtDiag : public DiagWindow {
 protected:
  void SetUp() override {
    DiagWindow::SetUp();
    connect();
  }
  void TearDown() override {
    QObject::disconnect(m_memoWatch);
    DiagWindow::TearDown();
  }

  // Watches the memo: after every completed pass (an empty line and the
  // waiting line) the test's action runs with the pass number.
  void connect() {
    m_memoWatch = QObject::connect(w().memDiagLog, &QPlainTextEdit::textChanged, [this] {
      const QStringList lines = logLines();
      // The run's own log, before the stored diagnostic replaces it.
      if (!lines.isEmpty() && lines.last() == QLatin1String("Diagnostic ended."))
        m_endLog = w().memDiagLog->toPlainText();
      if (!gDiagRunning || m_inWatch) return;
      if (lines.size() < 2 || lines.last() != kWaiting || !lines.at(lines.size() - 2).isEmpty())
        return;
      if (lines.size() == m_lastSeenLines) return;
      m_lastSeenLines = int(lines.size());
      ++m_passes;
      m_inWatch = true;
      m_passLog = w().memDiagLog->toPlainText();
      m_tablesShown = w().sbrtdiag->isVisible() && !w().sbCfg->isVisible();
      m_linksText = w().panrtdiag2->toPlainText();
      m_devicesText = w().panrtdiag->toPlainText();
      const QByteArray shots = qgetenv("QV_SHOT_DIR");
      if (!shots.isEmpty() && m_passes == 2) {
        w().resize(1500, 900);
        QApplication::processEvents();
        w().grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/rtdiag_links.png"));
        w().pgrtdiag->setActivePage(w().TabSheet1);
        QApplication::processEvents();
        w().grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/rtdiag_devices.png"));
        w().pgrtdiag->setActivePage(w().TabSheet2);
      }
      if (afterPass) afterPass(m_passes);
      m_inWatch = false;
    });
  }
  void runContinuous() {
    m_passes = 0;
    m_endLog.clear();
    m_lastSeenLines = 0;
    w().btnrtdiag->click();
  }
  void stopNow() { w().btnStopDiag->click(); }
  int countIn(const QString& text, const QString& line) const {
    return int(text.split(u'\n').count(line));
  }
  // The commands the dongle received from the first starting with `from`.
  QList<QByteArray> commandsFrom(const QByteArray& from) const {
    QList<QByteArray> out;
    bool on = false;
    for (const QByteArray& c : dongle.commandTexts()) {
      on = on || c.startsWith(from);
      if (on) out << c;
    }
    return out;
  }

  std::function<void(int pass)> afterPass;
  int m_passes = 0;
  QString m_passLog;
  QString m_endLog;
  bool m_tablesShown = false;
  QString m_linksText;
  QString m_devicesText;

 private:
  QMetaObject::Connection m_memoWatch;
  bool m_inWatch = false;
  int m_lastSeenLines = 0;
};

TEST_F(RtDiag, PassesUntilStopWithTheJoinOnceAndTheTablesEachPass) {
  // A stored diagnostic to come back to at the end.
  start();
  const QString storedLog = w().memDiagLog->toPlainText();
  ASSERT_FALSE(storedLog.isEmpty());
  dongle.clearLog();
  ui().clear();
  gateway([](sim::SimDiagnostic& g, sim::SimNetwork&) {
    g.tableRequests = 0;
    g.cycles.clear();
    g.tableChannels.clear();
    // The dongle joined on channel 7: the gateway follows whatever channel it is asked on.
    g.onTableRequest = [](sim::SimDiagnostic&, sim::SimNetwork& net, const QList<int>& f) {
      net.device(kGateway)->channel = f.at(1);
      return true;
    };
  });
  dongle.scriptReply("NET-JOIN", sim::SimDongle::ok("Joined on channel: 07\r\n"));
  dongle.setReplyDelayMs(20);
  // The pass time-outs, read while each request waits.
  std::set<int> timeouts;
  ProgramTimer poll;
  QObject::connect(&poll, &ProgramTimer::timeout, [&] {
    const QList<QByteArray> sent = dongle.commandTexts();
    if (gCmdTimeout > 0 && !sent.isEmpty() && sent.last().startsWith("SEND"))
      timeouts.insert(gCmdTimeout);
  });
  poll.start(2);
  afterPass = [this](int pass) {
    if (pass == 3) stopNow();  // seen at the end of the pass
  };
  runContinuous();
  poll.stop();

  EXPECT_EQ(m_passes, 3);
  const sim::SimDiagnostic g = seen();
  EXPECT_EQ(g.tableRequests, 3);
  const int later = ChannelListCount(w().edtCfgBkChannel->text().toInt()) + 1;
  EXPECT_EQ(g.cycles, (QList<int>{cfgTIMFSJ, later, later}));
  EXPECT_EQ(g.tableChannels, (QList<int>{7, kChannel, kChannel}));
  EXPECT_EQ(timeouts, (std::set<int>{cfgTIMFSJ * 20000 + 5000, later * 20000 + 5000}));
  EXPECT_EQ(commandsStarting("NET-JOIN"), 1);
  EXPECT_EQ(commandsStarting("NET-LEAVE"), 1);
  // Each pass's lines; the tables stood in the map's place.
  EXPECT_TRUE(m_passLog.startsWith(QStringLiteral("Diagnostic started...")));
  EXPECT_EQ(countIn(m_passLog, kWaiting), 3) << m_passLog.toStdString();
  EXPECT_FALSE(m_passLog.contains(QStringLiteral("Operation failed")));
  EXPECT_TRUE(m_tablesShown);
  EXPECT_TRUE(m_linksText.contains(QStringLiteral("MARGINAL"))) << m_linksText.toStdString();
  EXPECT_TRUE(m_linksText.contains(QStringLiteral("SECONDARY")));
  EXPECT_TRUE(m_devicesText.contains(QStringLiteral("OK"))) << m_devicesText.toStdString();
  EXPECT_TRUE(m_devicesText.contains(QStringLiteral(" 14 S")));
  // The end: the map, the controls, the box and the stored diagnostic back.
  EXPECT_FALSE(gDiagRunning);
  EXPECT_FALSE(gUserAbort);
  EXPECT_FALSE(w().sbrtdiag->isVisible());
  EXPECT_TRUE(w().sbCfg->isVisible());
  EXPECT_TRUE(w().pnlAdvanced->isVisible());
  EXPECT_TRUE(w().btnrtdiag->isEnabled());
  EXPECT_TRUE(w().btnStartDiag->isEnabled());
  EXPECT_FALSE(w().btnStopDiag->isVisible());
  EXPECT_EQ(ui().texts(), QStringList{QStringLiteral("Diagnostic ended.")});
  EXPECT_EQ(w().memDiagLog->toPlainText(), storedLog);
  for (int k = 0; k < gLinkCount; ++k) EXPECT_GE(gDiagLinkRssi[k], 0) << k;
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM diagnostic"), 1);  // nothing of a pass stored
}

TEST_F(RtDiag, StopWhileTheRequestWaitsSendsTwoDotsThenLeaves) {
  gateway([](sim::SimDiagnostic& g, sim::SimNetwork&) {
    g.onTableRequest = [](sim::SimDiagnostic& self, sim::SimNetwork&, const QList<int>&) {
      return self.tableRequests < 1;  // the second request is never answered
    };
  });
  ProgramTimer poll;
  QObject::connect(&poll, &ProgramTimer::timeout, [&] {
    if (gDiagRunning && gCmdTimeout > 0 && seen().tableRequests >= 2) {
      poll.stop();
      stopNow();
    }
  });
  poll.start(5);
  runContinuous();
  EXPECT_EQ(m_passes, 1);
  EXPECT_EQ(seen().tableRequests, 2);
  const QList<QByteArray> after = commandsFrom("SEND");
  ASSERT_GE(after.size(), 5);
  // The first SEND, the second SEND, the two wake-ups, then the leave.
  EXPECT_TRUE(after.at(1).startsWith("SEND"));
  EXPECT_EQ(after.at(2), ".");
  EXPECT_EQ(after.at(3), ".");
  // (the leave wakes the dongle on its own before its command)
  EXPECT_TRUE(after.last().startsWith("NET-LEAVE")) << QByteArrayList(after).join('|').toStdString();
  EXPECT_EQ(after.count("."), 4);
  EXPECT_FALSE(m_endLog.contains(QStringLiteral("Operation failed")));
  EXPECT_FALSE(gDiagRunning);
}

TEST_F(RtDiag, StopSeenBeforeTheRequest) {
  // Pressed as the first pass ends: the second pass sees it before it asks.
  afterPass = [this](int pass) {
    if (pass == 1) QTimer::singleShot(0, w().btnStopDiag, [this] { stopNow(); });
  };
  runContinuous();
  EXPECT_EQ(m_passes, 1);
  EXPECT_EQ(seen().tableRequests, 1);
  EXPECT_EQ(commandsStarting("NET-LEAVE"), 1);
  EXPECT_TRUE(m_endLog.split(u'\n').contains(QStringLiteral("Operation failed: ")))
      << m_endLog.toStdString();
  EXPECT_FALSE(gDiagRunning);
}

TEST_F(RtDiag, EveryPassListsItsMissingSlotsAndLinks) {
  gateway([](sim::SimDiagnostic& g, sim::SimNetwork&) {
    // A (slot 1) and D2 (slot 3) do not answer, so that nobody reports the
    // link between them; a device on slot 9 that the design lacks does.
    for (int i = 0; i < g.slots.size(); ++i)
      if (g.slots[i].slot == 3) g.slots[i].slot = 9;
    for (int i = 0; i < g.slots.size(); ++i)
      if (g.slots[i].slot == 1) g.slots.removeAt(i--);
  });
  afterPass = [this](int pass) {
    if (pass == 2) stopNow();
  };
  runContinuous();
  ASSERT_EQ(m_passes, 2);
  EXPECT_EQ(countIn(m_passLog, QStringLiteral("...Missing slot information: #3")), 2)
      << m_passLog.toStdString();
  EXPECT_EQ(countIn(m_passLog, QStringLiteral("ERROR! Slot not present in configuration: #9")), 2);
  const QString link = QStringLiteral("...Missing link information: #") +
                       AddressLabel(2) + QStringLiteral(" <-> #") +
                       AddressLabel(4) + QStringLiteral(" (PRIMARY)");
  EXPECT_EQ(countIn(m_passLog, link), 2) << m_passLog.toStdString();
}

TEST_F(RtDiag, AFailingPassEndsTheRun) {
  const struct {
    const char* tag;
    bool silent;
    const char* line;
    const char* box;
  } cases[] = {
      {"0D", false, "Operation failed: The network is in IDLE state",
       "The network is in IDLE state."},
      {"00", false, "Operation failed: The network is not running", "The network is not running."},
      {"-", false, "Operation failed: Network information not available.", nullptr},
      {"G1", false, "Operation failed: Network information not available.", nullptr},
      // The request times out.
      {"", true, "Operation failed: Network information not available.", nullptr},
  };
  for (const auto& c : cases) {
    gateway([&c](sim::SimDiagnostic& g, sim::SimNetwork&) {
      g.tableRequests = 0;
      g.onTableRequest = [&c](sim::SimDiagnostic& self, sim::SimNetwork&, const QList<int>&) {
        // The first pass runs; the second fails.
        self.tag = self.tableRequests >= 1 ? QByteArray(c.tag) : QByteArray();
        return !(c.silent && self.tableRequests >= 1);
      };
    });
    ui().clear();
    runContinuous();
    EXPECT_EQ(m_passes, 1) << c.line;
    EXPECT_EQ(seen().tableRequests, 2) << c.line;
    QStringList expected;
    if (c.box) expected << QLatin1String(c.box);
    expected << QStringLiteral("Diagnostic ended.");
    EXPECT_EQ(ui().texts(), expected) << c.line;
    EXPECT_TRUE(m_endLog.contains(QLatin1String(c.line))) << c.line << "\n"
                                                         << m_endLog.toStdString();
    if (c.box) {
      EXPECT_TRUE(m_endLog.contains(QStringLiteral("* ") + QString::fromLatin1(c.box).chopped(1) +
                                    QStringLiteral(" *")));
    }
    EXPECT_FALSE(gDiagRunning);
    EXPECT_TRUE(w().sbCfg->isVisible());
  }
  // A join that fails: no request, only the join's own lines.
  gateway([](sim::SimDiagnostic& g, sim::SimNetwork&) {
    g.tableRequests = 0;
    g.onTableRequest = nullptr;
  });
  dongle.scriptReply("NET-JOIN", sim::SimDongle::error("TIMEOUT"));
  ui().clear();
  runContinuous();
  EXPECT_EQ(seen().tableRequests, 0);
  EXPECT_FALSE(m_endLog.contains(QStringLiteral("Operation failed")));
  EXPECT_EQ(ui().texts(), QStringList{QStringLiteral("Diagnostic ended.")});
}

// The dongle pulled out while the gateway is asked: the pass fails with the
// link's error, nothing more is sent (no leave), and the user is told the
// dongle is not connected.
TEST_F(RtDiag, ALostDongleEndsTheRunAndSaysSo) {
  loseDongleOn("SEND 01");
  runContinuous();
  EXPECT_EQ(m_passes, 0);
  const QStringList lines = m_endLog.split(u'\n');
  int failed = 0;
  for (const QString& line : lines) failed += line.startsWith(QLatin1String("Operation failed:"));
  EXPECT_EQ(failed, 1) << m_endLog.toStdString();
  EXPECT_TRUE(lines.contains(QStringLiteral("Operation failed: COM READ ERROR")) ||
              lines.contains(QStringLiteral("Operation failed: COM WRITE ERROR")))
      << m_endLog.toStdString();
  EXPECT_TRUE(lines.contains(QStringLiteral("Dongle is not connected")));
  EXPECT_EQ(ui().texts(), QStringList{QStringLiteral("Dongle is not connected")});
  EXPECT_FALSE(sentAfterTheLoss());
  EXPECT_EQ(gComPort, -1);
  EXPECT_TRUE(w().btnrtdiag->isEnabled());
  EXPECT_FALSE(gDiagRunning);
}

TEST_F(RtDiag, AnAnswerThatCannotBeDecodedEndsTheRun) {
  // A slot line of the gateway's form whose bytes are no hex text.
  const QByteArray garbled = "OK RX FRAME  : 371F" + QByteArray::number(kGateway, 16)
                                                         .toUpper()
                                                         .rightJustified(2, '0') +
                             QByteArray(104, 'Z');
  afterPass = [this, garbled](int pass) {
    if (pass == 1) dongle.scriptReply("SEND", "[NETSTAT: 05]\r\n" + garbled + "\r\n[OK]\r\n");
    if (pass > 1) stopNow();  // never for ever
  };
  runContinuous();
  EXPECT_EQ(m_passes, 1);
  EXPECT_TRUE(m_endLog.split(u'\n').contains(
      QStringLiteral("WARNING! Error decoding information. Retry diagnostic.")))
      << m_endLog.toStdString();
  EXPECT_EQ(commandsStarting("NET-LEAVE"), 1);
  EXPECT_FALSE(gDiagRunning);
}

// The user scrolls the DEVICES table right to read its last column and
// clicks a row there; the next passes keep both.
TEST_F(RtDiag, TheLiveTablesKeepTheUsersScrollPositionAndRow) {
  // This test takes its own picture: the fixture's widens the window.
  const QByteArray shots = qgetenv("QV_SHOT_DIR");
  qunsetenv("QV_SHOT_DIR");
  const auto shotsBack = qScopeGuard([&shots] {
    if (!shots.isEmpty()) qputenv("QV_SHOT_DIR", shots);
  });
  w().resize(900, 700);
  QTextEdit* devices = w().panrtdiag;
  QScrollBar* across = devices->horizontalScrollBar();
  const auto table = [devices]() -> QTextTable* {
    for (QTextFrame* f : devices->document()->rootFrame()->childFrames())
      if (auto* t = qobject_cast<QTextTable*>(f)) return t;
    return nullptr;
  };
  const auto caretCell = [devices] {
    const QTextCursor caret = devices->textCursor();
    QTextTable* t = caret.currentTable();
    return t ? QPoint(t->cellAt(caret).column(), t->cellAt(caret).row()) : QPoint(-1, -1);
  };
  int scrolledTo = -1;
  QList<int> kept;
  QList<QPoint> cells;
  QList<bool> headerShown;
  afterPass = [&](int pass) {
    if (pass == 1) {
      w().pgrtdiag->setActivePage(w().TabSheet1);
      QApplication::processEvents();
      ASSERT_GT(across->maximum(), 0) << "the table fits: nothing to scroll";
      // Dragged to the right edge, then a click on row 3 of "Register #2".
      across->setValue(across->maximum());
      QApplication::processEvents();
      scrolledTo = across->value();
      ASSERT_NE(table(), nullptr);
      const QPoint at =
          devices->cursorRect(table()->cellAt(3, 6).firstCursorPosition()).center() + QPoint(4, 0);
      ASSERT_TRUE(devices->viewport()->rect().contains(at));
      for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, at, devices->viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(devices->viewport(), &click);
      }
      ASSERT_EQ(caretCell(), QPoint(6, 3));
      return;
    }
    kept << across->value();
    cells << caretCell();
    // The last column's header is still in view.
    headerShown << (table() && devices->viewport()->rect().intersects(devices->cursorRect(
                                   table()->cellAt(0, 6).firstCursorPosition())));
    if (!shots.isEmpty() && pass == 2)
      w().grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/rtdiag_devices_kept.png"));
    if (pass == 3) stopNow();
  };
  runContinuous();
  ASSERT_EQ(m_passes, 3);
  EXPECT_GT(scrolledTo, 0);
  EXPECT_EQ(kept, (QList<int>{scrolledTo, scrolledTo}));
  EXPECT_EQ(cells, (QList<QPoint>{QPoint(6, 3), QPoint(6, 3)}));
  EXPECT_EQ(headerShown, (QList<bool>{true, true}));
}

TEST_F(RtDiag, TheSideTabsInTheirTwoBlues) {
  w().sbCfg->setVisible(false);
  w().sbrtdiag->setVisible(true);
  w().pgrtdiag->setActivePage(w().TabSheet2);
  QApplication::processEvents();
  OwnerTabBar* bar = w().pgrtdiag->ownerTabBar();
  EXPECT_EQ(bar->tabText(0), " LINKS ");
  EXPECT_EQ(bar->tabText(1), " DEVICES ");
  const QImage tabs = bar->grab().toImage();
  // A point of each tab away from its caption.
  const QPoint active = bar->tabRect(0).topLeft() + QPoint(bar->tabRect(0).width() - 4, 4);
  const QPoint other = bar->tabRect(1).topLeft() + QPoint(bar->tabRect(1).width() - 4, 4);
  EXPECT_EQ(tabs.pixelColor(active * tabs.devicePixelRatio()), QColor(167, 205, 240));
  EXPECT_EQ(tabs.pixelColor(other * tabs.devicePixelRatio()), QColor(196, 221, 255));
  int dark = 0;  // the caption's pixels
  for (int y = bar->tabRect(0).top(); y <= bar->tabRect(0).bottom(); ++y)
    for (int x = bar->tabRect(0).left(); x <= bar->tabRect(0).right(); ++x)
      dark += tabs.pixelColor(x, y).lightness() < 80 ? 1 : 0;
  EXPECT_GT(dark, 20);
}

TEST_F(RtDiag, PreconditionsStartNothing) {
  w().edtCfgSync2->clear();
  runContinuous();
  EXPECT_EQ(ui().texts(), QStringList{QStringLiteral(
                              "The network is not commissioned (sync word is not assigned).")});
  EXPECT_EQ(commandsStarting("NET-JOIN"), 0);
  EXPECT_FALSE(w().sbrtdiag->isVisible());
}

}  // namespace
