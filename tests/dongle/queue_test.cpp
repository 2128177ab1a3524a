// The command queue end to end: answers, resends, attempts, pauses,
// time-outs and the user's Stop, against the simulated dongle.
#include <gtest/gtest.h>

#include "app/AppGlobals.h"
#include "app/ProgressView.h"
#include "dongle/CommandQueue.h"
#include "platform/ProgramTimer.h"
#include "sim/SimLink.h"

using sim::SimDongle;

namespace {

class Queue : public SimLinkTest {
 protected:
  void SetUp() override {
    SimLinkTest::SetUp();
    dongle.setHandler("ECHO", [](const sim::WireLine& line, SimDongle&) {
      return line.text.mid(5) + "\r\n" + SimDongle::ok();
    });
    dongle.setHandler("PING", [](const sim::WireLine&, SimDongle&) { return SimDongle::ok(); });
    dongle.clearLog();
  }

  int sent(const QByteArray& text) const {
    return static_cast<int>(dongle.commandTexts().count(text));
  }
};

class RecordingView : public ProgressView {
 public:
  void setCaption(const QString& text) override { captions.append(text); }
  void setPosition(int position) override { positions.append(position); }
  void repaintNow() override {}
  QStringList captions;
  QList<int> positions;
};

}  // namespace

TEST_F(Queue, AnswersAreReadByIndex) {
  QString error;
  ASSERT_TRUE(run({".", ".", "ECHO hello", "PING"}, &error)) << qPrintable(error);
  EXPECT_TRUE(error.isEmpty());
  EXPECT_EQ(link.GetAnswer(0), ".\r\n[OK]\r\n");
  EXPECT_EQ(link.GetAnswer(2), "ECHO hello\r\n\r\nhello\r\n[OK]\r\n");
  EXPECT_EQ(link.GetAnswer(3), "PING\r\n\r\n[OK]\r\n");
  EXPECT_EQ(dongle.commandTexts(), (QList<QByteArray>{".", ".", "ECHO hello", "PING"}));
}

TEST_F(Queue, ErrorAnswerStopsTheRun) {
  dongle.setHandler("BAD",
                    [](const sim::WireLine&, SimDongle&) { return SimDongle::error("no route"); });
  QString error;
  EXPECT_FALSE(run({"BAD", "PING"}, &error));
  EXPECT_EQ(error, "NO ROUTE");
  EXPECT_EQ(sent("BAD"), 1);
  EXPECT_EQ(sent("PING"), 0);
  EXPECT_TRUE(link.GetAnswer(1).isEmpty());
}

TEST_F(Queue, TransmissionErrorsAreSentAgainAtMostTwice) {
  struct Case {
    const char* name;
    QByteArray command;
    QByteArray answer;  // every time
    bool ok;
    int sendings;
    const char* error;
  };
  const Case cases[] = {
      {"checksum", "CHK", SimDongle::error("CHECKSUM"), false, 3, "CHECKSUM"},
      {"syntax", "SYN", SimDongle::error("SYNTAX"), false, 3, "SYNTAX"},
      {"question_mark_in_the_echo", "WHAT?", SimDongle::error("BAD"), false, 3, "BAD"},
      {"attempts_prefix", "$3FIVE", SimDongle::error("5"), false, 3, "5"},
      {"attempts_and_resends", "$2SYN2", SimDongle::error("SYNTAX"), false, 4, "SYNTAX"},
      {"ok_in_lower_case", "LOW", "[ok]\r\n", true, 1, ""},
      {"error_text_in_lower_case", "LOWERR", "[error bad thing]\r\n", false, 1, "BAD THING"},
      {"no_closing_bracket", "OPEN", "[ERROR oops\r\n", false, 1, "Unknown error"},
      {"empty_error_text", "EMPTY", "[ERROR]\r\n", false, 1, "Unknown error"},
      {"skipped", "$0SKIP", "", true, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QByteArray text = c.command.startsWith('$') ? c.command.mid(2) : c.command;
    const QByteArray answer = c.answer;
    dongle.setHandler(sim::commandWord(text),
                      [answer](const sim::WireLine&, SimDongle&) { return answer; });
    dongle.clearLog();
    QString error;
    EXPECT_EQ(run({c.command}, &error), c.ok);
    EXPECT_EQ(error, QString::fromLatin1(c.error));
    EXPECT_EQ(sent(text), c.sendings);
  }
}

TEST_F(Queue, ResendAfterSyntaxSucceeds) {
  dongle.scriptReply("PING", SimDongle::error("SYNTAX"));
  QString error;
  ASSERT_TRUE(run({"PING"}, &error)) << qPrintable(error);
  EXPECT_EQ(sent("PING"), 2);
  EXPECT_EQ(link.GetAnswer(0), "PING\r\n\r\n[OK]\r\n");  // the last sending only
}

TEST_F(Queue, PausesAndLiteralText) {
  dongle.setHandler("*500", [](const sim::WireLine&, SimDongle&) { return SimDongle::ok(); });
  QString error;
  const qint64 start = Clock::nowMs();
  ASSERT_TRUE(run({"*500", "~*500"}, &error)) << qPrintable(error);
  EXPECT_GE(Clock::nowMs() - start, 500);
  EXPECT_TRUE(link.GetAnswer(0).isEmpty());
  EXPECT_EQ(dongle.commandTexts(), QList<QByteArray>{"*500"});
}

TEST_F(Queue, SilenceEndsInTimeoutWithoutAnotherAttempt) {
  dongle.setSilent(true);
  gCmdTimeout = 250;
  QString error;
  EXPECT_FALSE(run({"$3PING", "PING"}, &error));
  EXPECT_EQ(error, "Timeout COM");
  EXPECT_EQ(dongle.commandTexts(), QList<QByteArray>{"PING"});
}

TEST_F(Queue, ShortTimeoutGivesTwoPolls) {
  dongle.setSilent(true);
  gCmdTimeout = 50;
  QStringList lines;
  CommandLogMemo memo{"poll", 1001, [&lines](const QString& line) { lines.append(line); }};
  gCommandLogMemo = &memo;
  QString error;
  EXPECT_FALSE(run({"PING"}, &error));
  gCommandLogMemo = nullptr;
  EXPECT_EQ(error, "Timeout COM");
  EXPECT_EQ(lines.size(), 2);
}

TEST_F(Queue, ProgressLinesFollowTheMemoTag) {
  struct Case {
    int tag;
    QStringList lines;
  };
  const Case cases[] = {
      {0, {"hint", "hint"}},
      {3, {"hint", "hint", "hint"}},
      {-4, {"hint 21%", "hint 61%"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    QStringList lines;
    CommandLogMemo memo{"hint", c.tag, [&lines](const QString& line) { lines.append(line); }};
    gCommandLogMemo = &memo;
    QString error;
    EXPECT_TRUE(run(QList<QByteArray>(10, "."), &error)) << qPrintable(error);
    gCommandLogMemo = nullptr;
    EXPECT_EQ(lines, c.lines);
  }
}

TEST_F(Queue, StopDuringTheWaitSendsOneDotAndReportsIt) {
  dongle.scriptReply("PING", "");  // no answer: the run waits
  ProgramTimer::singleShot(100, [] { gUserAbort = true; });
  QString error;
  link.ClearCommands();
  link.AddCommand(".", false);
  link.AddCommand("PING", true);
  gUserAbort = false;
  EXPECT_FALSE(link.RunCommands(QString(), nullptr, &error));
  EXPECT_EQ(error, "Operation interrupted by user");
  EXPECT_TRUE(gUserAbort);
  ASSERT_TRUE(dongle.waitForCommands(3));
  EXPECT_EQ(dongle.commandTexts(), (QList<QByteArray>{".", "PING", "."}));
}

TEST_F(Queue, RunNestedInTheWaitEndsTheWaitingRunWithItsOwnQueue) {
  dongle.scriptReply("PING", "");  // no answer: the run waits
  bool nestedOk = false;
  QByteArray nestedAnswer;
  // A Stop button's wake-up run once the outer run waits for PING.
  ProgramTimer stop;
  stop.setInterval(5);
  QObject::connect(&stop, &ProgramTimer::timeout, [&] {
    if (!dongle.commandTexts().contains("PING")) return;
    stop.stop();
    link.ClearCommands();
    link.AddCommand(".", false);
    link.AddCommand(".", false);
    gUserAbort = false;
    QString nestedError;
    nestedOk = link.RunCommands(QString(), nullptr, &nestedError);
    nestedAnswer = link.GetAnswer(1);
    gUserAbort = true;
  });
  stop.start();
  link.ClearCommands();
  link.AddCommand("ECHO first", true);
  link.AddCommand("PING", true);
  link.AddCommand("ECHO never", true);
  gUserAbort = false;
  QString error;
  EXPECT_FALSE(link.RunCommands(QString(), nullptr, &error));
  EXPECT_EQ(error, "Operation interrupted by user");
  EXPECT_TRUE(nestedOk);
  EXPECT_EQ(nestedAnswer, ".\r\n[OK]\r\n");
  // The waiting run keeps its own commands and answers, and sends none of the other's.
  EXPECT_EQ(link.commands.count, 3);
  EXPECT_EQ(link.commands.command[2], "ECHO never");
  EXPECT_EQ(link.GetAnswer(0), "ECHO first\r\n\r\nfirst\r\n[OK]\r\n");
  EXPECT_FALSE(link.GetAnswer(1).contains("[OK]"));
  ASSERT_TRUE(dongle.waitForCommands(5));
  EXPECT_EQ(dongle.commandTexts(),
            (QList<QByteArray>{"ECHO first", "PING", ".", ".", "."}));
  EXPECT_TRUE(gUserAbort);
}

TEST_F(Queue, RunStartedWithTheStopSetSendsNothing) {
  link.ClearCommands();
  link.AddCommand("PING", true);
  gUserAbort = true;
  QString error;
  EXPECT_FALSE(link.RunCommands(QString(), nullptr, &error));
  EXPECT_EQ(error, "Operation interrupted by user");
  pump(100);
  EXPECT_TRUE(dongle.wireBytes().isEmpty());
}

TEST_F(Queue, WithoutDongleOnlyTheEmptyQueueSucceeds) {
  link.Disconnect();
  RecordingView view;
  link.ClearCommands();
  QString error;
  EXPECT_TRUE(link.RunCommands("Caption", &view, &error));
  EXPECT_EQ(view.captions, (QStringList{"Caption", QString()}));
  view.captions.clear();
  link.AddCommand("PING", true);
  EXPECT_FALSE(link.RunCommands("Caption", &view, &error));
  EXPECT_EQ(error, "COM Error [2]: Dongle is not connected");
  EXPECT_EQ(link.GetErrorState(), Qmx2COM::kNotConnected);
  EXPECT_TRUE(view.captions.isEmpty());
}

TEST_F(Queue, ProgressDisplayStartsAndEnds) {
  RecordingView view;
  link.ClearCommands();
  link.AddCommand("PING", true);
  link.AddCommand("PING", true);
  QString error;
  ASSERT_TRUE(link.RunCommands("Working", &view, &error));
  EXPECT_EQ(view.captions.first(), "Working");
  EXPECT_EQ(view.captions.last(), QString());
  EXPECT_EQ(view.positions.mid(0, 4), (QList<int>{10, 1, 1, 51}));
  EXPECT_EQ(view.positions.last(), 0);
}

TEST_F(Queue, OverfullQueueAndOverlongLinesAreRefused) {
  link.ClearCommands();
  for (int i = 0; i <= CommandQueue::kCapacity; ++i) link.AddCommand("PING", true);
  EXPECT_EQ(link.commands.count, CommandQueue::kCapacity);
  QString error;
  EXPECT_FALSE(link.RunCommands(QString(), nullptr, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(run({QByteArray(Qmx2COM::kWireLineMax, 'A')}, &error));
  EXPECT_EQ(error, "Command line too long");
  pump(50);
  EXPECT_TRUE(dongle.wireBytes().isEmpty());
}

TEST_F(Queue, LongestRadioFrameTravelsWhole) {
  dongle.setHandler("SEND", [](const sim::WireLine&, SimDongle&) { return SimDongle::ok(); });
  QByteArray frame = "$3SEND";
  for (int i = 0; i < 255; ++i) frame += " A5";
  QString error;
  ASSERT_TRUE(run({frame}, &error)) << qPrintable(error);
  const sim::WireLine line = dongle.lines().last();
  EXPECT_EQ(line.text, frame.mid(2));
  EXPECT_TRUE(line.hasChecksum);
  EXPECT_TRUE(line.checksumOk);
}
