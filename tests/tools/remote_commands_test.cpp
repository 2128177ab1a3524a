// The remote control's command table through its file channel, with and
// without a connected simulated dongle: answers, wire lines and the cycle.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <stdexcept>

#include "app/MainWindowGlobals.h"
#include "sim/SimLink.h"
#include "tools/RemoteChannel.h"
#include "tools/RemoteCommands.h"

namespace {

// Acts as the host of the remote control: ask() puts a command into input.txt, runs one tick of
// the command table and returns what output.txt then holds. Commands for the window end in the
// lambdas of services(), which note them in calls, while dongle commands pass through the link to
// the simulated dongle, whose log shows the lines as received. Tests therefore compare up to three
// things: the answer, the window call and the wire. RemoteWithoutDongle runs the same fixture with
// no connection made beforehand.
class Remote : public SimLinkTest {
 protected:
  void SetUp() override {
    SimLinkTest::SetUp();
    // The link is then up without a CONNECT command, so the port number which that command would
    // set is filled in here.
    if (connectAtStart) gComPort = kCom;
    gDcPrefixSaved = cfgDCPREF;
    gCmdTimeout = 500;
  }

  // The lambdas hold this and read throwOnClear, embedResult and duringEmbed at the moment of the
  // call, so a test can still change them after the table has been built.
  RemoteWindowServices services() {
    RemoteWindowServices s;
    s.showDongleStatus = [this] { calls << "status"; };
    s.clearConsole = [this] {
      if (throwOnClear) throw std::runtime_error("memo gone");
      calls << "clear";
    };
    s.consoleLine = [this](const QString& line) { memo << line; };
    s.showApplication = [this](bool show) { calls << (show ? "show" : "hide"); };
    s.closeWindow = [this] { calls << "close"; };
    s.embedInHost = [this](const QString& title, const QString& child) {
      calls << "embed " + title + "|" + child;
      // Runs while the command is still being carried out, which lets a test tick the table from
      // within it.
      if (duringEmbed) duringEmbed();
      return embedResult;
    };
    s.undoEmbedding = [this] {
      calls << "undo";
      return embedResult;
    };
    return s;
  }

  // Writes the command, runs one tick, returns the answer file ("<none>").
  QByteArray ask(const QByteArray& command) {
    QFile::remove(output());
    QFile file(env.exeDir() + "input.txt");
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(command);
    // Closed before the tick, since an input still held by its writer is not read.
    file.close();
    table.ProcessPollingCommand();
    EXPECT_FALSE(QFile::exists(env.exeDir() + "input.txt"));
    // The busy flag must be down again after each command, also after one that threw; otherwise
    // the next would never be served.
    EXPECT_FALSE(gRemoteBusy);
    QFile answer(output());
    if (!answer.open(QIODevice::ReadOnly)) return "<none>";
    QByteArray bytes = answer.readAll();
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    bytes.chop(2);
    return bytes;
  }
  QString output() const { return env.exeDir() + "output.txt"; }

  QStringList calls;
  QStringList memo;
  QStringList channelLines;
  bool throwOnClear = false;
  int embedResult = 0;
  std::function<void()> duringEmbed;
  RemoteChannel channel{env.exeDir(), [this](const QString& line) { channelLines << line; },
                        ::getuid()};
  // Takes channel when it is built, so it has to be declared after it.
  RemoteCommands table{channel, services(), env.exeDir()};
};

class RemoteWithoutDongle : public Remote {
 protected:
  // Set in the constructor because SetUp, which acts on the flag, runs later.
  RemoteWithoutDongle() { connectAtStart = false; }
};

// "Frame : 18" is decimal and counts the bytes listed, 16 + 2. In the answers it becomes hex 12,
// followed by the RSSI 3A and then the bytes in one row.
const QByteArray kFrameReply =
    "RSSI  : 3A\r\nFrame : 18\r\n"
    "0x00  : 81 00 00 11 22 33 20 0B 11 00 00 00 02 70 00 01\r\n"
    "0x10  : 62 08\r\n[OK]\r\n";

}  // namespace

TEST_F(RemoteWithoutDongle, CommandsThatNeedNoDongle) {
  // "SHOWME" is not taken for SHOW and falls through to the dongle, whereas "DHANDLE" counts as
  // DHAN by its beginning. CONNECT with a second line is no CONNECT either. AHAN splits at the
  // comma into title and child; without a comma the title is empty and the whole text, "AHAN"
  // included, is the child.
  const struct {
    QByteArray command;
    QByteArray answer;
    QString call;
  } cases[] = {
      {"DISCONNECT", "$Dongle already disconnected", ""},
      {"SEND 00 01 02", "$Dongle disconnected", ""},
      {"KEY-INFO", "$Dongle disconnected", ""},
      {"SHOWME", "$Dongle disconnected", ""},
      {"QZSENDB", "$Dongle disconnected", ""},
      {"CONNECT\r\nSENSING", "$Dongle disconnected", ""},
      {"QZSENDB X", "$Unknown error", ""},
      {"QZFINDCOM", "$Operation failed: UNKWNOWN ERROR", ""},
      {"CLST", "OK", "clear"},
      {"SENSING", "OK", ""},
      {"SHOW", "<none>", "show"},
      {"HIDE", "<none>", "hide"},
      {"TERMINATE", "<none>", "close"},
      {"AHAN HOST,PANEL", "OK", "embed HOST|PANEL"},
      {"AHAN HOST", "OK", "embed |AHAN HOST"},
      {"AHAN ,PANEL", "OK", "embed |PANEL"},
      {"DHAN", "OK", "undo"},
      {"DHANDLE", "OK", "undo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command.toStdString());
    calls.clear();
    EXPECT_EQ(ask(c.command), c.answer);
    EXPECT_EQ(calls, c.call.isEmpty() ? QStringList() : QStringList{c.call});
  }
  EXPECT_TRUE(link.IsReceivePumpOn());  // SENSING
  // None of these commands may reach the wire, not even those answered with OK.
  EXPECT_TRUE(dongle.commandTexts().isEmpty());
}

TEST_F(RemoteWithoutDongle, EmbeddingFailuresAndLongTitles) {
  embedResult = -1;
  // Any result other than 0 is put into the answer as a number.
  EXPECT_EQ(ask("AHAN NOWHERE,PANEL"), "$Operation failed: ERROR #-1");
  embedResult = 65534;
  EXPECT_EQ(ask("DHAN"), "$Operation failed: ERROR #65534");
  calls.clear();
  // A title of 256 characters is turned down before the window is asked: the answer shows -1
  // although embedResult is still 65534. The last line shows that 255 is still allowed.
  EXPECT_EQ(ask("AHAN " + QByteArray(256, 'T') + ",PANEL"), "$Operation failed: ERROR #-1");
  EXPECT_TRUE(calls.isEmpty());  // no search
  embedResult = 0;
  EXPECT_EQ(ask("AHAN " + QByteArray(255, 'T') + ",PANEL"), "OK");
}

TEST_F(RemoteWithoutDongle, ConnectAndDisconnect) {
  cfgFIXCOM = kCom;
  EXPECT_EQ(ask("connect"), "OK");
  EXPECT_EQ(gComPort, kCom);
  // One status call for the connection.
  EXPECT_EQ(calls, QStringList{"status"});
  // The second CONNECT is answered from the present state and leaves the connection as it is.
  EXPECT_EQ(ask("CONNECT"), "$Dongle already connected");
  EXPECT_EQ(ask("DISCONNECT"), "OK");
  EXPECT_EQ(gComPort, -1);
  // With no reply from the dongle the attempt to connect fails, though the port is there.
  dongle.setSilent(true);
  EXPECT_EQ(ask("CONNECT"), "$Connection failed");
}

TEST_F(RemoteWithoutDongle, PortListAndPortOfTheSecondDongleKind) {
  dongle.attachAsCom(kCom, "QZ radio");
  const QByteArray ports = ask("ENUMCOMS");
  EXPECT_TRUE(ports.startsWith("OK")) << ports.toStdString();
  EXPECT_TRUE(ports.contains("\r\nCOM7|QZ radio")) << ports.toStdString();
  // The file holds the port's description, by which QZFINDCOM finds number 7.
  env.writeFile(env.exeDir(), "QZDONGLE.txt", "QZ radio\r\n");
  EXPECT_EQ(ask("QZFINDCOM"), "OK\r\n7");
  EXPECT_EQ(ask("QZSENDB 7"), "OK");
  EXPECT_EQ(ask("QZSENDB 250"), "$Operation failed: UNKWNOWN ERROR");
}

TEST_F(RemoteWithoutDongle, AnExceptionIsAnsweredAndTheNextCommandServed) {
  throwOnClear = true;
  // HIDE still works, since only clearConsole throws.
  EXPECT_EQ(ask("HIDE\r\n"), "<none>");
  EXPECT_EQ(ask("CLST"), "$Unknown error");
  throwOnClear = false;
  EXPECT_EQ(ask("CLST"), "OK");
}

TEST_F(RemoteWithoutDongle, ACommandWrittenWhileOneRunsWaitsForItsAnswer) {
  duringEmbed = [this] {
    env.writeFile(env.exeDir(), "input.txt", "DHAN");
    // These ticks come from inside the running AHAN. None of them may take the waiting DHAN, whose
    // answer could otherwise get mixed up with the one still due.
    for (int tick = 0; tick < 3; ++tick) table.ProcessPollingCommand();
    EXPECT_TRUE(QFile::exists(env.exeDir() + "input.txt"));
    EXPECT_FALSE(QFile::exists(output()));
  };
  table.ProcessPollingCommand();  // nothing to read
  env.writeFile(env.exeDir(), "input.txt", "AHAN A,B");
  table.ProcessPollingCommand();
  EXPECT_EQ(calls, QStringList{"embed A|B"});
  EXPECT_TRUE(QFile::exists(output()));
  duringEmbed = nullptr;
  // Only now, with the first answer written, is DHAN read.
  table.ProcessPollingCommand();
  EXPECT_EQ(calls, QStringList({"embed A|B", "undo"}));
  QStringList kinds;
  // Cuts out the time stamp: the part after the third "#" is joined to the first three characters.
  for (const QString& line : channelLines) kinds << line.left(3) + line.section(u'#', 3);
  // Each command is followed by its own answer before the next one is read.
  EXPECT_EQ(kinds, QStringList({"#># AHAN A,B", "#<# OK", "#># DHAN", "#<# OK"}));
}

TEST_F(Remote, DongleCommandsOnTheWire) {
  dongle.scriptReply("SEND", kFrameReply);
  // The first byte goes out with its top bit set: 00 becomes 80, 80 stays, and 01 in the ISND case
  // becomes 81.
  EXPECT_EQ(ask("SEND 00 00 00 11 22 33 20 08 11 00 00 00 02 70 00"),
            "12 3A 81 00 00 11 22 33 20 0B 11 00 00 00 02 70 00 01 62 08");
  dongle.scriptReply("SEND", "[OK]\r\n");
  // A reply of only [OK] holds no frame and gives an empty answer, not a failure.
  EXPECT_EQ(ask("SEND 80 00 00 11 22 33 20 08 11 00 00 00 02 70 00"), "");
  dongle.scriptReply("SEND", kFrameReply);
  // ISND sets sync word and channel before it sends the frame. The channel is hex in the command
  // and decimal on the wire: 0A becomes 10, as 1F becomes 31 for INIT.
  EXPECT_EQ(ask("ISND $11:$22:$33 0A 01 00 00 11 22 33 20 08 11 00 00 00 02 70 00"),
            "12 3A 81 00 00 11 22 33 20 0B 11 00 00 00 02 70 00 01 62 08");
  EXPECT_EQ(ask("INIT $AB:$CD:$EF 1F"), "");
  EXPECT_EQ(ask("CALI 40"), "OK");
  EXPECT_EQ(ask("CALIBRATED 40"), "OK");
  // The answer has a blank before each value, the first included.
  EXPECT_EQ(ask("BINC 01 0A FF"), " 01 0A FF");
  EXPECT_EQ(
      dongle.commandTexts().join('\n').toStdString(),
      QList<QByteArray>({"SEND 80 00 00 11 22 33 20 08 11 00 00 00 02 70 00",
                         "SEND 80 00 00 11 22 33 20 08 11 00 00 00 02 70 00", "KEY-SYNC 11 22 33",
                         "KEY-CH 10", "SEND 81 00 00 11 22 33 20 08 11 00 00 00 02 70 00",
                         "KEY-SYNC AB CD EF", "KEY-CH 31", "CALIBRATED 40", "CALIBRATED 40",
                         "BINARYCMD 01 0A FF"})
          .join('\n')
          .toStdString());
  // The key left in the dongle is that of INIT, the last command to set one.
  EXPECT_EQ(dongle.networkKey().sync, QList<int>({0xAB, 0xCD, 0xEF}));
  EXPECT_EQ(dongle.networkKey().channel, 31);
  // Every line with the command prefix, the attempts prefix never on the wire.
  for (const sim::WireLine& line : dongle.lines()) EXPECT_TRUE(line.prefixed) << line.raw.data();
}

TEST_F(Remote, AFrameGetsThreeAttempts) {
  // Two errors use up two attempts, so the frame reply scripted next meets the third and last.
  dongle.scriptReply("SEND", sim::SimDongle::error("BUSY"), 2);
  dongle.scriptReply("SEND", kFrameReply);
  EXPECT_EQ(ask("SEND 01 00 00 11 22 33 20 08 11 00 00 00 02 70 00").left(5), "12 3A");
  dongle.clearLog();
  dongle.scriptReply("SEND", sim::SimDongle::error("BUSY"), 3);
  EXPECT_EQ(ask("SEND 01 00 00 11 22 33 20 08 11 00 00 00 02 70 00"), "$Operation failed");
  // After three errors the command gives up without a fourth line.
  EXPECT_EQ(dongle.commandTexts().size(), 3);
}

TEST_F(Remote, InfoSegmentsReadAndWritten) {
  QByteArray segment;
  for (int i = 0; i < 128; ++i) segment += char(i * 2);
  dongle.setInfoSegment('B', segment);
  QByteArray expected;
  // Each byte is written as a blank and two upper-case digits: i = 5 gives " 0A" and i = 127 gives
  // " FE".
  for (int i = 0; i < 128; ++i)
    expected += ' ' + QByteArray::number(i * 2 & 0xFF, 16).toUpper().rightJustified(2, '0');
  EXPECT_EQ(ask("rinf b"), expected);
  QByteArray half;
  for (int i = 0; i < 64; ++i) half += " 5A";
  EXPECT_EQ(ask("WINF D1" + half), "OK");
  // "D1" addresses the second half, bytes 64 to 127, and the first half stays as it was.
  EXPECT_EQ(dongle.infoSegment('D'), QByteArray(64, '\0') + QByteArray(64, '\x5A'));
  // The serial number that the handshake reads lies in segment C.
  EXPECT_EQ(ask("RINF C").mid(18, 12), " 0A 1B 2C 3D");
  QString description;
  // The serial number is taken over during the handshake, so the link is closed and opened again.
  link.Disconnect();
  ASSERT_TRUE(link.Handshake(kCom, description));
  EXPECT_EQ(QList<int>(gDongleSerial, gDongleSerial + 4), QList<int>({0x0A, 0x1B, 0x2C, 0x3D}));
}

TEST_F(Remote, UpgradeGoesWithoutThePrefixAndThePrefixComesBack) {
  // The reply comes back as received, with the echoed command and the [OK], unlike the decoded
  // answers of SEND or RINF.
  EXPECT_EQ(ask("UPGRADE"), "UPGRADE\r\n\r\n[OK]\r\n");
  EXPECT_EQ(cfgDCPREF, "X");
  EXPECT_EQ(ask("NET-LEAVE"), "NET-LEAVE\r\n\r\n[OK]\r\n");
  const QList<sim::WireLine> lines = dongle.lines();
  ASSERT_EQ(lines.size(), 2);
  // UPGRADE is the one line without the prefix; NET-LEAVE after it has it again.
  EXPECT_FALSE(lines.at(0).prefixed);
  EXPECT_TRUE(lines.at(1).prefixed);
}

TEST_F(Remote, FailuresAndWrongParameters) {
  // Nothing is sent for wrong parameters.
  for (const QByteArray command :
       {"SEND G0 01", "SEND 0", "ISND $11:$22:$33 0X 00 01", "INIT $11:$2Z:$33 0A", "INIT $11"})
    EXPECT_EQ(ask(command), "$Wrong parameters") << command.data();
  // The parameters are checked before anything goes out, even the sync word that would precede an
  // ISND frame.
  EXPECT_TRUE(dongle.commandTexts().isEmpty());
  // The first five are refused for their form and the others fail as operations: for instance,
  // WINF wants 64 values for a half segment and gets one.
  const struct {
    QByteArray command;
    QByteArray answer;
  } cases[] = {
      {"SEND G0 01", "$Wrong parameters"},
      {"SEND 0", "$Wrong parameters"},
      {"ISND $11:$22:$33 0X 00 01", "$Wrong parameters"},
      {"INIT $11:$2Z:$33 0A", "$Wrong parameters"},
      {"INIT $11", "$Wrong parameters"},
      {"RINF E", "$Operation failed"},
      {"WINF A0 01", "$Operation failed"},
      {"BINC", "$Operation failed"},
      {"NO-SUCH-WORD", "$Operation failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command.toStdString());
    EXPECT_EQ(ask(c.command), c.answer);
  }
  // A value in the reply that is not hexadecimal fails the decoding.
  dongle.scriptReply("BINARYCMD", "01 QQ\r\n[OK]\r\n");
  // "01" could be decoded, but one bad value spoils the whole answer.
  EXPECT_EQ(ask("BINC 01 02"), "$Operation failed");
  // A time-out.
  dongle.setSilent(true);
  EXPECT_EQ(ask("KEY-INFO"), "$Operation failed");
}

TEST_F(Remote, TheReceivePumpIsOffAfterEveryDongleCommand) {
  EXPECT_EQ(ask("SENSING"), "OK");
  EXPECT_TRUE(link.IsReceivePumpOn());
  EXPECT_TRUE(ask("KEY-INFO").startsWith("KEY-INFO\r\n\r\nK-ORB DONGLE"));
  EXPECT_FALSE(link.IsReceivePumpOn());
  // Turned on again first, or the check after the failing RINF would prove nothing.
  EXPECT_EQ(ask("SENSING"), "OK");
  EXPECT_EQ(ask("RINF Q"), "$Operation failed");
  EXPECT_FALSE(link.IsReceivePumpOn());
}
