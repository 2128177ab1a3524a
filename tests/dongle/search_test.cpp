// Finding and identifying the dongle among the serial ports: the port list,
// FIXCOM / EXCOM / "KORB._info", the handshake's wire dialogue for every
// kind of firmware, and the device-name lookup.
#include <gtest/gtest.h>

#include <memory>

#include "app/AppGlobals.h"
#include "dongle/Comname.h"
#include "sim/SimLink.h"

using sim::SimDongle;

namespace {

const char kUnsupported[] =
    "This version is not supported. Please upgrade the firmware of the dongle.";

// Each test prepares its own port settings, identities and files before the first handshake, so
// the fixture must not connect by itself. The flag is set in the constructor because googletest
// runs that before SetUp(). Tests then call the link directly and judge it by the returned port,
// the description, the globals and the bytes that each simulated dongle received.
class Search : public SimLinkTest {
 public:
  Search() { connectAtStart = false; }

 protected:
  // A second simulated dongle behind another COM number.
  SimDongle& other(int com, const QString& name = QString()) {
    // The vector holds pointers, so the dongles stay at their addresses when it grows. A reference
    // returned earlier remains valid after further calls.
    others.push_back(std::make_unique<SimDongle>());
    others.back()->attachAsCom(com, name);
    return *others.back();
  }

  // What the dongle received after the wake-up dots.
  QList<QByteArray> afterProbe() const {
    // Works on a copy of the log, and drops dots only from its front: a dot sent later in the
    // dialogue stays in the list and makes a comparison fail.
    QList<QByteArray> texts = dongle.commandTexts();
    while (!texts.isEmpty() && texts.first() == ".") texts.removeFirst();
    return texts;
  }

  std::vector<std::unique_ptr<SimDongle>> others;
};

}  // namespace

TEST_F(Search, PortListIsOrderedByNameAndAppended) {
  env.writeFile(env.userDir(), "ports.ini", "");
  dongle.attachAsCom(2);
  other(10, "K-ORB USB");
  // The entry put in beforehand shows that the call appends to the list instead of replacing it.
  QStringList list{"existing"};
  C_ComPort ports;
  ports.GetPortList(list, u'|');
  ASSERT_GE(list.size(), 3);
  EXPECT_EQ(list.first(), "existing");
  // indexOf() gives -1 for a missing entry, so the two comparisons below prove presence as well as
  // order. COM10 must lie behind "existing" at 0, and COM2 behind COM10, because '1' sorts before
  // '2' as text.
  const qsizetype com10 = list.indexOf("COM10|K-ORB USB");
  const qsizetype com2 = list.indexOf("COM2|COM2");  // no device name: its own name
  EXPECT_GT(com10, 0);
  EXPECT_GT(com2, com10);
}

// Traces the choice of port. EXCOM "3.17" rules out 3 and 17, which leaves COM12; "03" and "1.003"
// rule out 3 just the same. A name in the info file narrows the search, but without a match all
// ports count again, and a filled EXCOM or a FIXCOM makes the file irrelevant. Without a file COM3
// wins by number, although "COM12" sorts before "COM3" as text.
TEST_F(Search, CandidatePortsFollowFixcomExcomAndTheInfoFile) {
  struct Case {
    const char* name;
    int fixcom;
    const char* excom;
    const char* infoFile;  // first line of "KORB._info", nullptr = no file
    int found;             // 0 = none
  };
  // The dongle answers at COM12 (named "K-ORB Dongle"); a second one at COM3 ("Other").
  const Case cases[] = {
      {"fixcom_excluded", 12, "12", nullptr, 0},
      {"search_finds_the_lowest", 0, "", nullptr, 3},
      {"excom_plain", 0, "3.17", nullptr, 12},
      {"excom_two_digits", 0, "03", nullptr, 12},
      {"excom_three_digits", 0, "1.003", nullptr, 12},
      {"info_file_narrows", 0, "", "K-ORB Dongle", 12},
      {"info_file_matches_nothing", 0, "", "Nobody", 3},
      {"excom_ignores_the_info_file", 0, "99", "K-ORB Dongle", 3},
      {"fixcom_alone", 12, "", "Other", 12},
  };
  env.writeFile(env.userDir(), "ports.ini", "");
  dongle.attachAsCom(12, "K-ORB Dongle");
  SimDongle& second = other(3, "Other");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cfgFIXCOM = c.fixcom;
    cfgEXCOM = QString::fromLatin1(c.excom);
    // A file left by the case before would turn "no file" into a different case.
    QFile::remove(env.resDir() + "KORB._info");
    // The second line "rest" must not matter: only the first one names the device.
    if (c.infoFile)
      env.writeFile(env.resDir(), "KORB._info", QByteArray(c.infoFile) + "\r\nrest\r\n");
    dongle.clearLog();
    second.clearLog();
    int port = cfgFIXCOM;
    QString description;
    EXPECT_EQ(link.AutoConnect(port, description), c.found != 0);
    // A failed search must leave the caller's port as it was, here the 12 from FIXCOM.
    EXPECT_EQ(port, c.found != 0 ? c.found : cfgFIXCOM);
    // Not one byte may reach a port that was not chosen. In the excluded case both logs stay
    // empty, so the excluded port is not even probed.
    EXPECT_EQ(dongle.wireBytes().isEmpty(), c.found != 12);
    EXPECT_EQ(second.wireBytes().isEmpty(), c.found != 3);
    link.Disconnect();
  }
}

TEST_F(Search, FirstOfTwoMatchingPortsInListOrder) {
  env.writeFile(env.userDir(), "ports.ini", "");
  dongle.attachAsCom(10, "K-ORB");
  other(2, "K-ORB");
  // Both devices carry the name in the file, so only the order of the port list can decide between
  // them.
  env.writeFile(env.resDir(), "KORB._info", "K-ORB\n");
  int port = 0;
  QString description;
  ASSERT_TRUE(link.AutoConnect(port, description));
  EXPECT_EQ(port, 10);  // COM10 comes before COM2 as text
}

TEST_F(Search, HandshakeOfASupportedDongle) {
  SimDongle::Identity identity;
  identity.usbAt = true;
  dongle.setIdentity(identity);
  QString description;
  ASSERT_TRUE(link.Handshake(kCom, description));
  // The comparison covers the whole dialogue and its order. A supported version is what brings
  // NET-LEAVE and READINFO after KEY-INFO; the tests of older firmware and of upgrading end at
  // KEY-INFO.
  EXPECT_EQ(afterProbe(), (QList<QByteArray>{"USBPARITY 1", "CALIBRATED 40", "KEY-USB-TXS 04 08",
                                             "KEY-INFO", "NET-LEAVE", "READINFO C"}));
  // Checksums are off during the handshake; the at-sign follows the dongle's answer.
  EXPECT_TRUE(dongle.wireBytes().contains("XCALIBRATED 40\r@XKEY-USB-TXS 04 08\r@"));
  EXPECT_TRUE(cfgUSBSC);
  EXPECT_TRUE(cfgCOMCHK);
  EXPECT_EQ(gDongleFwVersion, 1006);
  // Four bytes come from the serial number text, and the fifth is 0.
  EXPECT_EQ(QList<int>(gDongleSerial, gDongleSerial + 5), (QList<int>{0x0A, 0x1B, 0x2C, 0x3D, 0}));
  EXPECT_TRUE(description.startsWith("K-ORB DONGLE  [Version 1.0.0.6]\r\nOEM: 0A\r\n[OK]"));
  EXPECT_TRUE(link.IsConnected());
  EXPECT_FALSE(link.IsReceivePumpOn());
  EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(Search, UnsupportedFirmwareIsAcceptedWithAWarning) {
  struct Case {
    const char* name;
    QByteArray version;
    int number;
    const char* shown;  // the version text in the description
  };
  const Case cases[] = {{"older_version", "1.0.0.5", 1005, "1.0.0.5"},
                        {"no_version_tag", "", 0, ""},
                        {"unreadable_version", "1.x.0.6", 0, "???"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimDongle::Identity identity;
    identity.version = c.version;
    dongle.setIdentity(identity);
    // Without clearing the log, the last command checked below could belong to the handshake of an
    // earlier case.
    dongle.clearLog();
    ui.clear();
    QString description;
    ASSERT_TRUE(link.Handshake(kCom, description));
    EXPECT_EQ(gDongleFwVersion, c.number);
    EXPECT_EQ(afterProbe().last(), "KEY-INFO");  // no leave, no serial number
    // -1 in the first element marks that no serial number was read.
    EXPECT_EQ(gDongleSerial[0], -1);
    ASSERT_EQ(ui.texts(), QStringList{kUnsupported});
    EXPECT_TRUE(description.startsWith(
        QStringLiteral("K-ORB DONGLE  [Version %1]\r\n%2\r\n[OK]\r\n").arg(c.shown, kUnsupported)));
    link.Disconnect();
  }
}

TEST_F(Search, OldFirmwareAnswersOnlyWithoutPrefix) {
  dongle.setPrefixMode(SimDongle::PrefixMode::Refused);
  QString description;
  ASSERT_TRUE(link.Handshake(kCom, description));
  EXPECT_EQ(gDongleFwVersion, 1000);
  EXPECT_EQ(description, QStringLiteral("K-ORB DONGLE  [Version 1.0.0.0]\r\n") + kUnsupported);
  EXPECT_EQ(cfgDCPREF, "X");
  // The carriage return in front matters: it proves that no "X" stands before the command.
  EXPECT_TRUE(dongle.wireBytes().contains("\rUSBPARITY 1\r"));  // the second series, bare
  EXPECT_FALSE(afterProbe().contains("READINFO C"));
}

TEST_F(Search, MenuFirmwareIsAcceptedWithAWarning) {
  SimDongle::Identity identity;
  identity.menuFirmware = true;
  dongle.setIdentity(identity);
  gDongleFwVersion = 1006;  // a dongle seen before
  QString description;
  ASSERT_TRUE(link.Handshake(kCom, description));
  EXPECT_EQ(description, QStringLiteral("K-ORB DONGLE  [Version 0.00.008]\r\n") + kUnsupported);
  // The 1006 set above must be overwritten. The text "0.00.008" is shown to the user but gives no
  // usable number.
  EXPECT_EQ(gDongleFwVersion, 0);
  EXPECT_EQ(ui.texts(), QStringList{kUnsupported});
}

TEST_F(Search, PlainSerialDongleGetsPacingAndNoAtSign) {
  // The three settings start at values that the handshake must change or keep. Both pacing values
  // have to rise from 0, while the checksum setting must come back as the caller had it, off, and
  // not simply be switched on.
  cfgCOMSTX = 0;
  cfgCOMSTXV = 0;
  cfgCOMCHK = false;
  QString description;
  ASSERT_TRUE(link.Handshake(kCom, description));
  EXPECT_FALSE(cfgUSBSC);
  EXPECT_EQ(cfgCOMSTX, 1);
  EXPECT_EQ(cfgCOMSTXV, 2);
  EXPECT_FALSE(cfgCOMCHK);
  EXPECT_FALSE(afterProbe().contains("USBPARITY 1"));
  EXPECT_FALSE(dongle.wireBytes().contains('@'));
}

TEST_F(Search, UpgradeSkipsLeaveAndSerialNumber) {
  // The dongle has supported firmware here, so the upgrade flag alone must end the dialogue at
  // KEY-INFO.
  gDongleUpgrading = true;
  QString description;
  ASSERT_TRUE(link.Handshake(kCom, description));
  EXPECT_EQ(afterProbe().last(), "KEY-INFO");
  EXPECT_EQ(gDongleSerial[0], -1);
}

TEST_F(Search, FailedHandshakesLeaveTheLinkClosed) {
  struct Case {
    const char* name;
    std::function<void(SimDongle&)> script;
  };
  const Case cases[] = {
      {"silent_port", [](SimDongle& d) { d.setSilent(true); }},
      {"unreadable_serial",
       [](SimDongle& d) {
         SimDongle::Identity identity;
         identity.serial = "0A 1B ZZ 3D";
         d.setIdentity(identity);
       }},
      {"serial_without_ok",
       [](SimDongle& d) { d.scriptReply("READINFO", "no\r\n[ERROR X]\r\n", 9); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new dongle for each case keeps the script of one failure out of the next.
    SimDongle fresh;
    fresh.attachAsCom(20);
    c.script(fresh);
    QString description;
    EXPECT_FALSE(link.Handshake(20, description));
    EXPECT_FALSE(link.IsConnected());
    // The handshake works with checksums off, so each way of failing has to restore the setting
    // too.
    EXPECT_TRUE(cfgCOMCHK);
  }
}

TEST_F(Search, DeviceNameLookup) {
  dongle.attachAsCom(4, "QZ Serial");
  other(9, "Other");
  int port = 0;
  EXPECT_FALSE(link.FindPortByDeviceNames(port));  // no file
  env.writeFile(env.exeDir(), "QZDONGLE.txt", "\r\nQZ Serial\r\n");
  EXPECT_FALSE(link.FindPortByDeviceNames(port));  // empty first line
  // An empty first line stops the lookup, as shown above, but an empty line further down is
  // skipped: "Nothing" matches no device, and the third line finds COM4.
  env.writeFile(env.exeDir(), "QZDONGLE.txt", "Nothing\r\n\r\nQZ Serial\r\n");
  ASSERT_TRUE(link.FindPortByDeviceNames(port));
  EXPECT_EQ(port, 4);
  EXPECT_TRUE(dongle.wireBytes().isEmpty());  // no handshake
}

TEST_F(Search, OneByteAt300Baud) {
  EXPECT_TRUE(Qmx2COM::SendByteAt300Baud(kCom, 'B'));
  // The byte arrives while events are processed, so the test pumps them for up to a second before
  // it reads the log.
  ASSERT_TRUE(pumpUntil([&] { return !dongle.wireBytes().isEmpty(); }, 1000));
  EXPECT_EQ(dongle.wireBytes(), "B");
  EXPECT_FALSE(Qmx2COM::SendByteAt300Baud(201, 'B'));
}
