// The dongle console of the DEVICE DIRECT COMMAND tab end to end through the
// simulated dongle: the memo route with Alt+Enter, the memory shorthands on
// the tab's device, the console words, the command box, clearing and saving.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QTextBlock>

#include <stdexcept>

#include "app/AppGlobals.h"
#include "diagnostics/forms/dlgSensingU.h"
#include "dongle/DongleGlobals.h"
#include "editor/forms/dlgEdit1U.h"
#include "platform/ProgramTimer.h"
#include "tools/ConsoleWords.h"
#include "tools/ToolsGlobals.h"
#include "support/DirectWindow.h"
#include "tools/forms/dlgInfoSegmentU.h"

// GoogleTest finds PrintTo by the argument's namespace, so it must sit in the same one as QString.
// The macros open that namespace when Qt is built with one and do nothing otherwise.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

constexpr const char* kSyntax = "Syntax error or command not valid";

// Commands enter by two routes: run puts a line into the memo and presses Alt+Enter, box answers
// the modal command dialog. Tests then compare what reached the dongle (wire), what the memo shows
// (memoLines) and what message boxes appeared (m_ui).
class Console : public DirectWindow {
 protected:
  void SetUp() override {
    DirectWindow::SetUp();
    // Gives the tests a command that succeeds with a recognisable answer and needs no device on
    // the network.
    dongle.setHandler("HELLO", [](const sim::WireLine&, sim::SimDongle&) {
      return sim::SimDongle::ok("WORLD\r\n");
    });
  }

  QPlainTextEdit* memo() { return w().memOtherDcLog; }
  // Puts the caret into memo line `line` (from 0) and presses Enter with `mods`.
  void pressEnterOn(int line, Qt::KeyboardModifiers mods = Qt::AltModifier) {
    // The caret lands at the start of the line, which is enough because the console takes the
    // whole line. sendEvent is synchronous, so the run is over when this method returns.
    QTextCursor cursor(memo()->document()->findBlockByNumber(line));
    memo()->setTextCursor(cursor);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, mods);
    QApplication::sendEvent(memo(), &press);
  }
  // Types `line` as the memo's last line and runs it.
  void run(const QString& line) {
    memo()->appendPlainText(line);
    // Blocks count from 0, so the appended line is blockCount() - 1, also when the memo was empty
    // before.
    pressEnterOn(memo()->blockCount() - 1);
  }
  // One key as the keyboard sends it to the memo.
  void typeKey(int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(memo(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(memo(), &release);
  }
  QStringList memoLines() const { return m_window->memOtherDcLog->toPlainText().split(u'\n'); }
  QList<QByteArray> wire() const { return dongle.commandTexts(); }
  // What the user types into the command box, and the box opened.
  void box(const QString& typed) {
    // The answer must be queued before the click, because the click opens the dialog and comes
    // back after it has closed.
    queueBox(typed);
    w().btnOtherDcExeClick(w().btnOtherDcExe);
  }
  void queueBox(const QString& typed) {
    // The text is captured by value, since the handler runs after this method has returned.
    m_dialogs.then<TdlgEdit1>([typed](TdlgEdit1& d) {
      EXPECT_EQ(d.windowTitle(), "Dongle command");
      EXPECT_EQ(d.lbl->text(), "Enter command:");
      EXPECT_EQ(d.edt->text(), "");
      d.edt->setText(typed);
      d.btnOkClick();
    });
  }
  QByteArray dongleLog() const {
    QFile f(gUserDir + QStringLiteral("dongle.log"));
    // A log file that does not exist reads as empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  void addDevice(int type, int address, int channel, int s1) {
    dongle.withNetwork([&](sim::SimNetwork& net) {
      sim::SimDevice d;
      d.type = type;
      d.address = address;
      d.channel = channel;
      // The other two sync bytes keep the device's defaults, which the tests meet as 22 33 on the
      // wire.
      d.sync[0] = s1;
      net.add(d);
    });
  }
  // A byte of the memory of the network's device `index`.
  int memoryByte(int index, int at) {
    // -1 is no byte value, so it cannot be mistaken for memory content.
    int value = -1;
    dongle.withNetwork([&](sim::SimNetwork& net) { value = net.devices().at(index).memoryByte(at); });
    return value;
  }
};

TEST_F(Console, AltEnterSendsTheTrimmedCaretLineAndShowsTheAnswers) {
  memo()->setPlainText(QStringLiteral("first\n   HELLO  \t\nlast"));
  // The line is highlighted whole while it runs.
  QString highlighted;
  // pressEnterOn blocks until the run ends, but events are still handled meanwhile. This timer
  // uses that to sample the selection once the command is on the wire, and the 100 ms reply delay
  // keeps the run open long enough for it.
  ProgramTimer watch;
  QObject::connect(&watch, &ProgramTimer::timeout, [&] {
    if (highlighted.isEmpty() && !dongle.commandTexts().isEmpty())
      highlighted = memo()->textCursor().selectedText();
  });
  watch.start(1);
  dongle.setReplyDelayMs(100);
  pressEnterOn(1);
  watch.stop();
  EXPECT_EQ(highlighted, "   HELLO  \t");
  ASSERT_EQ(wire(), QList<QByteArray>{"HELLO"});
  const sim::WireLine sent = dongle.lines().first();
  EXPECT_TRUE(sent.prefixed);
  EXPECT_TRUE(sent.cr);
  // The answers go below the last line, not under the line that was run, so the existing text
  // keeps its place.
  EXPECT_EQ(memoLines().mid(0, 3), (QStringList{"first", "   HELLO  \t", "last"}));
  EXPECT_TRUE(memoLines().contains("WORLD")) << memo()->toPlainText().toStdString();
  EXPECT_TRUE(memoLines().contains("[OK]"));
  EXPECT_FALSE(memo()->toPlainText().contains("ERROR:"));
  EXPECT_FALSE(cfgDMLOG);  // on for the run only
  EXPECT_TRUE(m_ui.messages().isEmpty());
  // A picture of the console after a few lines, for the reviewer.
  const QByteArray shots = qgetenv("QV_SHOT_DIR");
  if (!shots.isEmpty()) {
    cfgUSRLVL = 1;
    run(QStringLiteral("???"));
    run(QStringLiteral("CMDTO 0A"));
    run(QStringLiteral("rEE 0B80"));
    w().grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/console.png"));
  }
}

// After a run the user starts a new line and types: every key lands there,
// at the end, after the run's lines; the lines above stay as they were.
TEST_F(Console, WhatTheUserTypesAfterARunGoesWholeAtTheEnd) {
  memo()->setReadOnly(false);  // an administrator's console takes typing
  memo()->setPlainText(QStringLiteral("first\nHELLO\nlast"));
  pressEnterOn(1);
  const QString afterRun = memo()->toPlainText();
  ASSERT_TRUE(afterRun.endsWith(QStringLiteral("[OK]"))) << afterRun.toStdString();
  // No caret is set here: though the run started on the middle line, it must leave the caret at
  // the end for this Enter to open a new last line.
  typeKey(Qt::Key_Return, QStringLiteral("\r"));
  // Qt's letter keys are consecutive, so 'c' - 'a' = 2 gives Key_C.
  for (const QChar c : QStringLiteral("abc")) typeKey(Qt::Key_A + (c.unicode() - 'a'), c);
  EXPECT_EQ(memo()->toPlainText(), afterRun + QStringLiteral("\nabc"));
  // The next run's line is the one typed.
  typeKey(Qt::Key_Return, QStringLiteral("\r"));
  for (const QChar c : QStringLiteral("HELLO")) typeKey(Qt::Key_A + (c.unicode() - 'A'), c);
  // Sent directly, because pressEnterOn would move the caret and hide where the typing had left
  // it.
  QKeyEvent run(QEvent::KeyPress, Qt::Key_Return, Qt::AltModifier);
  QApplication::sendEvent(memo(), &run);
  EXPECT_EQ(wire(), (QList<QByteArray>{"HELLO", "HELLO"}));
  EXPECT_TRUE(memo()->toPlainText().startsWith(afterRun + QStringLiteral("\nabc\nHELLO\n")));
}

TEST_F(Console, BlankLinesAndEnterWithoutAltSendNothing) {
  memo()->setPlainText(QStringLiteral("HELLO\n    \n\nHELLO"));
  pressEnterOn(1);
  // A blank line is still highlighted, although nothing is sent for it.
  EXPECT_EQ(memo()->textCursor().selectedText(), "    ");
  pressEnterOn(2);
  for (const Qt::KeyboardModifiers mods :
       {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier),
        Qt::KeyboardModifiers(Qt::ControlModifier)}) {
    pressEnterOn(0, mods);
  }
  // Gives a wrongly started command time to reach the wire, so that the empty log means something.
  Clock::waitMs(500);
  EXPECT_TRUE(wire().isEmpty()) << QByteArrayList(wire()).join('|').constData() << "\n"
                                << memo()->toPlainText().toStdString();
  // Alt with other modifiers runs the line.
  pressEnterOn(0, Qt::AltModifier | Qt::ControlModifier);
  EXPECT_EQ(wire(), QList<QByteArray>{"HELLO"});
}

TEST_F(Console, ADotLineSendsTheBareDotAndQueueMarkersAct) {
  run(QStringLiteral(".more text"));
  ASSERT_EQ(dongle.lines().size(), 1);
  // The text after the dot is dropped, and the dot goes out without prefix or carriage return.
  EXPECT_EQ(dongle.lines().first().raw, QByteArray("."));
  EXPECT_FALSE(dongle.lines().first().cr);
  EXPECT_FALSE(dongle.lines().first().prefixed);

  // "$" and a digit: that many attempts; "*" and a number: a pause only;
  // "~": the rest as it stands.
  dongle.clearLog();
  // Five scripted failures outnumber the two attempts asked for, so it is the "$2" that ends the
  // run and not a lucky success.
  dongle.scriptReply("FAILS", sim::SimDongle::error("NO ANSWER"), 5);
  run(QStringLiteral("$2FAILS"));
  EXPECT_EQ(wire(), (QList<QByteArray>{"FAILS", "FAILS"}));
  EXPECT_EQ(memoLines().last(), "ERROR: NO ANSWER");
  dongle.clearLog();
  run(QStringLiteral("*50"));
  EXPECT_TRUE(wire().isEmpty());
  EXPECT_EQ(memoLines().last(), "*50");
  // The handler carries the marker in its name: without the "~", "$5ABC" would mean five attempts
  // at ABC.
  dongle.setHandler("$5ABC", [](const sim::WireLine&, sim::SimDongle&) { return sim::SimDongle::ok(); });
  run(QStringLiteral("~$5ABC"));
  EXPECT_EQ(wire(), QList<QByteArray>{"$5ABC"});
}

// Covers three sources of failure in turn: an error answer from the dongle, no answer at all, and
// a link that is closed.
TEST_F(Console, AFailedRunEndsWithItsErrorLine) {
  dongle.scriptReply("HELLO", sim::SimDongle::error("NO ANSWER"));
  run(QStringLiteral("HELLO"));
  EXPECT_EQ(memoLines().last(), "ERROR: NO ANSWER");

  dongle.setSilent(true);
  run(QStringLiteral("HELLO"));
  EXPECT_EQ(memoLines().last(), "ERROR: Timeout COM");
  dongle.setSilent(false);

  gDongle->Disconnect();
  run(QStringLiteral("HELLO"));
  // The wording is taken from the link itself, so the check after it makes sure that this text is
  // not empty.
  EXPECT_EQ(memoLines().last(), "ERROR: " + gDongle->GetErrorMessage());
  EXPECT_NE(gDongle->GetErrorMessage(), "");
  EXPECT_TRUE(m_ui.messages().isEmpty());
}

TEST_F(Console, TheConsoleShowsTheRunsLinesOnlyAndKeepsDmlogOnAnException) {
  cfgDMLOG = false;
  run(QStringLiteral("HELLO"));
  EXPECT_TRUE(memoLines().contains("WORLD"));
  EXPECT_FALSE(cfgDMLOG);
  // This line arrives with no run active. The long wait gives it every chance to show up in the
  // memo before the check.
  dongle.sendRaw("LATE\r\n");
  Clock::waitMs(2000);
  EXPECT_FALSE(memo()->toPlainText().contains("LATE"));

  // A console line that throws ends the run with the error box; DMLOG is back.
  const DongleConsoleSink shown = gDongleConsoleSink;
  // The sink is a global, so it is put back right after the run; otherwise later console lines
  // would throw too.
  gDongleConsoleSink = [](const QString&) { throw std::runtime_error("console gone"); };
  run(QStringLiteral("HELLO"));
  gDongleConsoleSink = shown;
  // Another global, cleared by hand so that the aborted run leaves nothing behind for what
  // follows.
  gComReadDetached = false;
  EXPECT_FALSE(cfgDMLOG);
  EXPECT_FALSE(gDongle->IsRunning());
  EXPECT_EQ(m_ui.texts(), QStringList{"console gone"});
}

TEST_F(Console, LogWordsWriteTheRunsLinesToTheDongleLog) {
  // Removes the log of an earlier test, so the text found below must come from this one.
  QFile::remove(gUserDir + QStringLiteral("dongle.log"));
  run(QStringLiteral("LOG_ON"));
  EXPECT_TRUE(cfgDFLOG);
  // LOG_ON is handled by the program and does not reach the dongle.
  EXPECT_TRUE(wire().isEmpty());
  run(QStringLiteral("HELLO"));
  EXPECT_TRUE(dongleLog().contains("WORLD\n")) << dongleLog().constData();
  run(QStringLiteral("LOG_OFF"));
  EXPECT_FALSE(cfgDFLOG);
  const QByteArray before = dongleLog();
  run(QStringLiteral("HELLO"));
  EXPECT_EQ(dongleLog(), before);
  EXPECT_EQ(m_ui.texts(), (QStringList{"Log enabled!", "Log disabled!"}));
}

TEST_F(Console, MemoryShorthandsReachTheDeviceTheTabNames) {
  // The two devices differ in channel alone, so a command that ignored the tab's channel could hit
  // the wrong one.
  addDevice(1, 12, 3, 0xA1);
  addDevice(1, 12, 4, 0xA1);
  dongle.withNetwork([&](sim::SimNetwork& net) {
    net.devices()[0].setMemoryByte(0x0B80, 0xDE);
    net.devices()[0].setMemoryByte(0x0B81, 0xAD);
  });
  // The sync list starts at 1, since 0 is not a sync byte, so A1 sits at index A1 - 1. The channel
  // and address lists start at 0, where index and value agree.
  w().cboOtherDcSync1->setCurrentIndex(0xA1 - 1);
  w().cboOtherDcChannel->setCurrentIndex(3);
  w().cboOtherDcLoopAdd->setCurrentIndex(12);
  w().cboOtherDcVtype->setCurrentIndex(1);
  gCmdTimeout = 0;
  run(QStringLiteral("rEE 0B80"));
  // The tab's values can be seen in the frame: channel 03, sync A1 22 33, address 12 as 0C. The
  // memory address 0B80 travels low byte first, as 80 0B.
  EXPECT_EQ(wire(), QList<QByteArray>{"SEND 00 03 03 A1 22 33 20 09 11 0C 0C 00 09 20 80 0B"});
  EXPECT_TRUE(memo()->toPlainText().contains("89 90 DE AD 00")) << memo()->toPlainText().toStdString();

  run(QStringLiteral("wEE 0B80 02 AA 55"));
  EXPECT_EQ(memoryByte(0, 0x0B80), 0xAA);
  EXPECT_EQ(memoryByte(0, 0x0B81), 0x55);
  // The twin on channel 4 must keep its zero.
  EXPECT_EQ(memoryByte(1, 0x0B80), 0);
  EXPECT_FALSE(memo()->toPlainText().contains("ERROR:"));

  // A refused shorthand sends nothing.
  dongle.clearLog();
  run(QStringLiteral("wEE 0B80 03 AA 55"));
  EXPECT_EQ(memoLines().last(), kSyntax);
  run(QStringLiteral("wEE 0B80 21 AA"));
  EXPECT_EQ(memoLines().last(), kSyntax);
  Clock::waitMs(300);
  EXPECT_TRUE(wire().isEmpty());
}

// The boxes are read before the line is looked at, so even LOG_ON, which needs no device, is
// stopped and leaves the log off.
TEST_F(Console, AnUnreadableTabBoxStopsEveryLine) {
  w().cboOtherDcLoopAdd->setEditText(QStringLiteral("1x"));
  for (const char* line : {"rEE 0B80", "HELLO", "LOG_ON"}) run(QLatin1String(line));
  EXPECT_EQ(m_ui.texts(), QStringList(3, "Invalid value!\nDevice address:"));
  EXPECT_FALSE(cfgDFLOG);
  Clock::waitMs(300);
  EXPECT_TRUE(wire().isEmpty());
}

TEST_F(Console, LinesThatAreNoWordsGoToTheDongleAsTyped) {
  for (const char* word : {"TC", "REE", "log_on", "??", "shf"})
    dongle.setHandler(word, [](const sim::WireLine&, sim::SimDongle&) { return sim::SimDongle::ok(); });
  for (const char* line : {"TC", "REE 0B80", "log_on", "??", "shf 1"}) run(QLatin1String(line));
  EXPECT_EQ(wire(), (QList<QByteArray>{"TC", "REE 0B80", "log_on", "??", "shf 1"}));
  EXPECT_FALSE(cfgDFLOG);
}

TEST_F(Console, PrefixWordsSwitchThePrefixOfEveryLaterLine) {
  cfgUSRLVL = 1;
  // The simulated dongle has to accept lines without the prefix, or the first HELLO would fail.
  dongle.setPrefixMode(sim::SimDongle::PrefixMode::Optional);
  run(QStringLiteral("NO_PREFIX"));
  EXPECT_EQ(memoLines().last(), "Command prefix removed!");
  run(QStringLiteral("HELLO"));
  run(QStringLiteral("SETPREFIX"));
  EXPECT_EQ(memoLines().last(), "Command prefix added!");
  run(QStringLiteral("HELLO"));
  // Just the two HELLO lines count, as the prefix words stay in the program.
  ASSERT_EQ(dongle.lines().size(), 2);
  EXPECT_FALSE(dongle.lines().at(0).prefixed);
  EXPECT_TRUE(dongle.lines().at(1).prefixed);
  EXPECT_TRUE(m_ui.messages().isEmpty());

  run(QStringLiteral("CMDTO 0A"));
  // The argument is hex and the result is in milliseconds: 0A is 10, which gives 10000.
  EXPECT_EQ(gCmdTimeout, 10000);
  run(QStringLiteral("???"));
  // The help is compared as the memo's last eight lines, which also fixes its length.
  EXPECT_EQ(memoLines().mid(memoLines().size() - 8), ConsoleHelpLines());
  EXPECT_EQ(dongle.lines().size(), 2);
}

// The second Enter comes from a timer 100 ms into a reply that takes 400 ms, so it lands inside
// the first run. It is turned away with the busy line instead of being queued, and the first run
// still ends without error.
TEST_F(Console, ASecondLineWaitsForNoOtherRun) {
  dongle.setReplyDelayMs(400);
  memo()->setPlainText(QStringLiteral("HELLO\nHELLO"));
  ProgramTimer::singleShot(100, m_window.get(), [this] { pressEnterOn(1); });
  pressEnterOn(0);
  EXPECT_EQ(wire(), QList<QByteArray>{"HELLO"});
  EXPECT_TRUE(memoLines().contains(QLatin1String(kConsoleBusy)))
      << memo()->toPlainText().toStdString();
  EXPECT_FALSE(memo()->toPlainText().contains("ERROR:"));
}

TEST_F(Console, CommandBoxFromTheMenuSwitchesTheLogFile) {
  cfgEXTCOMM = true;
  m_dialogs.then<TdlgEdit1>([](TdlgEdit1& d) {
    d.edt->setText(QStringLiteral("LOG_ON"));
    const QByteArray shots = qgetenv("QV_SHOT_DIR");
    if (!shots.isEmpty()) d.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/command_box.png"));
    d.btnOkClick();
  });
  // Goes through the menu entry, while box below calls the click handler directly.
  ASSERT_TRUE(choose("btnOtherDcExe"));
  EXPECT_TRUE(cfgDFLOG);
  box(QStringLiteral("LOG_OFF"));
  EXPECT_FALSE(cfgDFLOG);
  EXPECT_EQ(m_ui.texts(), (QStringList{"Log enabled!", "Log disabled!"}));
  // Cancel does nothing.
  m_dialogs.then<TdlgEdit1>([](TdlgEdit1& d) { d.btnCancelClick(); });
  w().btnOtherDcExeClick(w().btnOtherDcExe);
  EXPECT_EQ(m_ui.texts().size(), 2);
  EXPECT_TRUE(wire().isEmpty());
}

TEST_F(Console, CommandBoxRefusesWhatIsNoWordOfIt) {
  const QString code = gAccessCode;
  // With an empty code the bare "SENSE_" in the list would be a complete access word and not a
  // refusal.
  ASSERT_FALSE(code.isEmpty());
  // The box takes the text exactly as typed: blanks at either end, mixed case ("Tc", though TC and
  // tc both work), a zero or wrongly sized number and memo words such as NO_PREFIX are all
  // refused.
  const QStringList refused{"",         " LOG_ON",   "Tc",           "IN_3",
                            "IN_003",   "IN_00",     "SND_123",      "NO_PREFIX",
                            "CMDTO 10", "SHF",       "HELLO",        "SENSE_" + code + "x",
                            "SENSE_",   "INFO_" + code + " "};
  for (const QString& typed : refused) box(typed);
  EXPECT_EQ(m_ui.texts(), QStringList(refused.size(), kSyntax));
  // The hint still holds the bare button name, so no request was started by a refused text.
  EXPECT_EQ(w().btnOtherDcChamber->toolTip(), "btnOtherDcChamber");
  EXPECT_EQ(m_dialogs.shown(), refused.size());
  Clock::waitMs(300);
  EXPECT_TRUE(wire().isEmpty());
}

TEST_F(Console, CommandBoxRequestsGoToTheTabsDevice) {
  const struct {
    const char* typed;
    const char* hint;
  } cases[] = {{"TC", "btnOtherDcChamber03Chamber"}, {"tc", "btnOtherDcChamber03Chamber"},
               {"IN_03", "btnOtherDcChamber03Chamber"}, {"IN_0A", "btnOtherDcChamber0A"},
               {"IN_FF", "btnOtherDcChamberFF"}, {"SND_0102", "btnOtherDcChamberFF0102"}};
  // The hint shows which request ran: it is the button's name followed by the number, so IN_0A
  // ends in 0A. TC gives the same hint as IN_03.
  for (const auto& c : cases) {
    dongle.clearLog();
    box(QLatin1String(c.typed));
    EXPECT_EQ(w().btnOtherDcChamber->toolTip(), QLatin1String(c.hint)) << c.typed;
    bool sent = false;
    // Compares the start of the frame, which carries the tab's untouched channel and sync word.
    // What follows depends on the request.
    for (const QByteArray& line : wire()) sent = sent || line.startsWith("SEND 00 00 00 11 22 33");
    EXPECT_TRUE(sent) << c.typed << ": " << QByteArrayList(wire()).join('|').constData();
  }
}

TEST_F(Console, AccessWordsOpenTheirToolsAndTheCodeIsLoggedNowhere) {
  // Both logs are switched on first, so a code that leaked into either would be found at the end.
  cfgDMLOG = true;
  cfgDFLOG = true;
  const QString code = gAccessCode;
  queueBox("SENSE_" + code);
  // Handlers are used up in order: the first answers the command box, this one the sensing tool
  // which that box opens.
  m_dialogs.then<TdlgSensing>([](TdlgSensing&) {});
  w().btnOtherDcExeClick(w().btnOtherDcExe);
  queueBox("SENSEC_" + code);
  m_dialogs.then<TdlgSensing>([](TdlgSensing&) {});
  w().btnOtherDcExeClick(w().btnOtherDcExe);
  EXPECT_EQ(m_dialogs.shown(), 4);  // two boxes, two sensing tools
  EXPECT_EQ(dlgInfoSegment, nullptr);
  box("INFO_" + code);
  ASSERT_NE(dlgInfoSegment, nullptr);
  // box has already returned while this window is still visible, so it does not block as the
  // sensing tools do and has to be hidden by the test.
  EXPECT_TRUE(dlgInfoSegment->isVisible());
  dlgInfoSegment->hide();
  // A wrong code is tried as well, because the refused text contains the real one and must not be
  // logged either.
  box("SENSE_" + code + "1");
  EXPECT_FALSE(memo()->toPlainText().contains(code));
  EXPECT_FALSE(dongleLog().contains(code.toLatin1()));
}

TEST_F(Console, ShiftOnClearLogTurnsItIntoTheCommandBoxUntilTheNextKey) {
  memo()->setPlainText(QStringLiteral("kept"));
  // The Shift key itself, as the platform delivers its press (the state
  // before it, which the event turns into Shift held).
  QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
  ASSERT_TRUE(shift.modifiers() & Qt::ShiftModifier);
  QApplication::sendEvent(w().btnOtherDcClearLog, &shift);
  m_dialogs.then<TdlgEdit1>([](TdlgEdit1& d) { d.btnCancelClick(); });
  // With Shift seen last, the click opens the command box and leaves the memo's text alone.
  w().btnOtherDcClearLog->click();
  EXPECT_EQ(m_dialogs.titles(), QStringList{"Dongle command"});
  EXPECT_EQ(memo()->toPlainText(), "kept");
  // A press of another key, without Shift, gives the button its clearing back.
  QKeyEvent plain(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  QApplication::sendEvent(w().btnOtherDcClearLog, &plain);
  w().btnOtherDcClearLog->click();
  EXPECT_EQ(memo()->toPlainText(), "");
  EXPECT_EQ(m_dialogs.shown(), 1);
}

TEST_F(Console, SavedLogIsLatin1WithCrLfAndCancelWritesNothing) {
  // The é tells the encodings apart: it is the single byte E9 in Latin-1 but two bytes in UTF-8.
  memo()->setPlainText(QStringLiteral("HELLO\ncaf\u00e9 [OK]\n\nend"));
  const QString path = QDir(m_projects.path()).filePath(QStringLiteral("console.TXT"));
  m_ui.answerFile(path);
  ASSERT_TRUE(choose("btnSaveOtherLog"));
  ASSERT_EQ(m_ui.fileRequests().size(), 1);
  const FileDialogRequest& request = m_ui.fileRequests().first();
  EXPECT_TRUE(request.save);
  EXPECT_EQ(request.filter, "TXT files (*.TXT)|*.TXT");
  EXPECT_EQ(request.title, "Save log into TXT file");
  EXPECT_EQ(request.defaultExtension, "TXT");
  // The digits differ from run to run, so the name is checked by its shape.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^Unknown_Log_\\d{8}_\\d{6}\\.TXT$"))
                  .match(request.fileName)
                  .hasMatch())
      << request.fileName.toStdString();
  // Canonical paths resolve symbolic links, so a temporary folder reached through a link still
  // compares equal.
  EXPECT_EQ(QDir(request.folder).canonicalPath(), QDir(m_projects.path()).canonicalPath());
  EXPECT_EQ(m_ui.texts(), QStringList{"File saved!"});
  QFile saved(path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  // The last line is ended with CR LF too, although the memo has no break after "end".
  EXPECT_EQ(saved.readAll(), QByteArray("HELLO\r\ncaf\xe9 [OK]\r\n\r\nend\r\n"));
  QProcess file;
  file.start(QStringLiteral("file"), {QStringLiteral("-b"), path});
  // If the "file" program is not installed, this returns false and the extra check is skipped.
  if (file.waitForFinished(10000)) {
    const QString kind = QString::fromLocal8Bit(file.readAllStandardOutput());
    EXPECT_TRUE(kind.contains("ISO-8859")) << kind.toStdString();
    EXPECT_TRUE(kind.contains("CRLF")) << kind.toStdString();
  }

  m_ui.clear();
  const QStringList before = QDir(m_projects.path()).entryList(QDir::Files);
  // An empty file name stands for a cancelled dialog: no file, no message.
  m_ui.answerFile(QString());
  w().btnSaveOtherLogClick(w().btnSaveOtherLog);
  EXPECT_EQ(QDir(m_projects.path()).entryList(QDir::Files), before);
  EXPECT_TRUE(m_ui.messages().isEmpty());

  // The folder "missing" does not exist, so the file cannot be created. The user gets an error
  // message and the memo keeps its text.
  m_ui.answerFile(QDir(m_projects.path()).filePath(QStringLiteral("missing/console.TXT")));
  w().btnSaveOtherLogClick(w().btnSaveOtherLog);
  ASSERT_EQ(m_ui.texts().size(), 1);
  EXPECT_TRUE(m_ui.texts().first().startsWith("Operation failed:")) << m_ui.texts().first().toStdString();
  EXPECT_EQ(memoLines(), (QStringList{"HELLO", "caf\u00e9 [OK]", "", "end"}));
}

}  // namespace
