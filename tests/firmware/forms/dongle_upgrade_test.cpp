// FIRMWARE UPGRADE of the dongle manager end to end: the simulated dongle's
// info segments read, kept on disk and written back, its upgrade mode, the
// simulated USB loader programmed with retries, the reconnection without the
// network leave, and the ways out with their single message.
#include <QDir>
#include <QFile>

#include "firmware/DongleBackupFile.h"
#include "firmware/forms/DongleManagerTest.h"

namespace {

class DongleUpgradeRun : public DongleManagerTest {
 public:
  // On the scaled clock still: the simulated loader answers in real time.
  DongleUpgradeRun() { steppedClock = false; }

 protected:
  QStringList backups() const {
    return QDir(env.userDir()).entryList({QStringLiteral("dongledata_*")}, QDir::Files);
  }
  // The lines the dongle received, in order, cut to their command word and letter.
  QStringList words() const {
    QStringList out;
    for (const QByteArray& text : dongle.commandTexts()) out << QString::fromLatin1(text.left(12));
    return out;
  }
  // FIRMWARE UPGRADE confirmed with `file` chosen.
  void upgrade(const QString& file) {
    ui.answer(mrYes);
    ui.answerFile(file);
    dialog->btnFirmwareUpgrade->click();
  }
  QString reattach = QStringLiteral("Detach and re-attach dongle and click OK");
};

}  // namespace

TEST_F(DongleUpgradeRun, NormalModeFromTheVersionThresholdKeepsTheSegments) {
  connect();
  ASSERT_EQ(gDongleFwVersion, 1006);
  open();
  dongle.clearLog();
  upgrade(writeFirmware());

  // Segment D was marked before the run, then the dongle went into its upgrade mode.
  const QList<QByteArray> sent = dongle.commandTexts();
  const QStringList order = words();
  const int markAt = order.indexOf("WRITEINFO D1");
  ASSERT_GE(markAt, 0) << qPrintable(order.join('\n'));
  EXPECT_TRUE(sent.at(markAt).endsWith(" AA"));
  EXPECT_EQ(order.mid(0, 4), (QStringList{"READINFO A", "READINFO B", "READINFO C", "READINFO D"}));
  EXPECT_EQ(order.indexOf("UPGRADE"), markAt + 3);  // ".", "." and the bare word
  EXPECT_FALSE(dongle.lines().at(markAt + 3).prefixed);
  // The reconnection left out the network leave; the restore wrote segment D as read.
  EXPECT_FALSE(order.mid(markAt).contains("NET-LEAVE"));
  EXPECT_EQ(order.count("WRITEINFO D1"), 2);
  EXPECT_TRUE(segmentsAsBefore());
  EXPECT_EQ(loader->stats().massErases, 1);
  EXPECT_EQ(gDongleFwVersion, 1007);  // the programmed firmware answered the handshake

  EXPECT_EQ(boxes(), (QStringList{"Are you sure you want to proceed with the firmware upgrade ?",
                                  reattach, reattach, "Upgrade successful!"}));
  EXPECT_EQ(ui.fileRequests().size(), 1);
  const QStringList lines = memo();
  EXPECT_EQ(lines.count("Dongle disconnected..."), 3);
  EXPECT_EQ(lines.last(), "Upgrade successful!");
  EXPECT_TRUE(lines.contains("Done!"));
  // Ends disconnected, the backup removed, the buttons enabled.
  EXPECT_EQ(gComPort, -1);
  EXPECT_EQ(gDongleStatus, "Dongle is not connected");
  EXPECT_FALSE(gDongleUpgrading);
  EXPECT_TRUE(backups().isEmpty());
  EXPECT_TRUE(dialog->btnRestartDongle->isEnabled());
  EXPECT_TRUE(dialog->btnOk->isEnabled());
  EXPECT_EQ(cfgDCPREF, "X");
}

TEST_F(DongleUpgradeRun, BelowTheThresholdNothingIsWrittenBeforeTheRun) {
  sim::SimDongle::Identity identity;
  identity.version = "1.0.0.5";
  dongle.setIdentity(identity);
  connect();
  ASSERT_EQ(gDongleFwVersion, 1005);
  ui.clear();  // the handshake's word on the old version
  open();
  dongle.clearLog();
  upgrade(writeFirmware());
  const QStringList order = words();
  EXPECT_LT(order.indexOf("UPGRADE"), order.indexOf("WRITEINFO A0"));
  EXPECT_EQ(order.count("WRITEINFO D0"), 1);
  EXPECT_EQ(boxes(), (QStringList{"Are you sure you want to proceed with the firmware upgrade ?",
                                  reattach, "Upgrade successful!"}));
  EXPECT_TRUE(segmentsAsBefore());
}

TEST_F(DongleUpgradeRun, MenuFirmwareGetsItsProgrammingEntry) {
  sim::SimDongle::Identity identity;
  identity.menuFirmware = true;
  dongle.setIdentity(identity);
  connect();  // accepted with a warning, version 0
  ui.clear();
  QByteArray line;
  for (int i = 0; i < 128; ++i) line += "5A ";
  for (int i = 0; i < 4; ++i)
    dongle.scriptReply(QByteArray("READINFO ") + char('A' + i), sim::SimDongle::ok(line + "\r\n"));
  open();
  dongle.clearLog();
  upgrade(writeFirmware());
  const QStringList order = words();
  ASSERT_TRUE(order.contains("5")) << qPrintable(order.join('\n'));
  EXPECT_FALSE(order.contains("UPGRADE"));
  EXPECT_EQ(boxes().last(), "Upgrade successful!") << qPrintable(boxes().join('\n'));
  EXPECT_EQ(dongle.infoSegment('B'), QByteArray(128, '\x5A'));  // written back as read
}

TEST_F(DongleUpgradeRun, TheModeErrorQuestion) {
  connect();
  open();
  dongle.scriptReply("UPGRADE", sim::SimDongle::ok());  // no "[UPGRADE MODE]"
  ui.answer(mrYes);
  ui.answerFile(writeFirmware());
  ui.answer(mrNo);
  dialog->btnFirmwareUpgrade->click();
  EXPECT_EQ(boxes().last(),
            "Error configuring dongle in upgrade mode. Do you want to proceed anyway ?");
  EXPECT_EQ(gComPort, kCom);  // still connected
  ASSERT_EQ(backups().size(), 1);
  EXPECT_TRUE(memo().last().endsWith(backups().first()));
  EXPECT_TRUE(dialog->btnFirmwareUpgrade->isEnabled());
  EXPECT_EQ(cfgDCPREF, "X");
}

TEST_F(DongleUpgradeRun, FiveFailedAttemptsShowFiveBoxes) {
  connect();
  open();
  loader->corruptByte(0x4410);  // every programming run fails its verification
  upgrade(writeFirmware());
  QStringList failures;
  for (const QString& text : boxes())
    if (text.startsWith("Operation failed: ERROR #")) failures << text;
  ASSERT_EQ(failures.size(), 5) << qPrintable(boxes().join('\n'));
  // The verification failure is the first failed attempt; the restarted
  // chip then runs the bad firmware and no loader answers (2).
  EXPECT_EQ(failures[0], "Operation failed: ERROR #7\r\n\r\n" + reattach);
  for (int i = 1; i < 4; ++i)
    EXPECT_EQ(failures[i], "Operation failed: ERROR #2\r\n\r\n" + reattach);
  EXPECT_TRUE(failures[4].startsWith("Operation failed: ERROR #2\r\n\r\nThe dongle data"));
  ASSERT_EQ(backups().size(), 1);
  EXPECT_TRUE(failures[4].endsWith(backups().first()));
  EXPECT_FALSE(boxes().contains("Upgrade successful!"));
  EXPECT_EQ(dongle.infoSegment('A'), QByteArray(128, '\xFF'));  // the mass erase; only the file keeps them
  EXPECT_EQ(gComPort, -1);
  EXPECT_TRUE(dialog->btnRestartDongle->isEnabled());
}

TEST_F(DongleUpgradeRun, ALaterAttemptSucceeds) {
  connect();
  open();
  loader->refuseWrites(1);  // the first run is refused once
  upgrade(writeFirmware());
  const QStringList texts = boxes();
  ASSERT_TRUE(texts.contains("Upgrade successful!")) << qPrintable(texts.join('\n'));
  EXPECT_EQ(texts.filter("Operation failed: ERROR #").size(), 1);
  EXPECT_TRUE(segmentsAsBefore());
}

TEST_F(DongleUpgradeRun, TheFileRemovedBeforeTheRun) {
  connect();
  open();
  upgrade(env.userDir() + "gone.TXT");
  ASSERT_EQ(backups().size(), 1);
  const QString expected = "Operation failed:\r\n\r\nFile not found!\r\n\r\nThe dongle data read "
                           "before the upgrade are saved in:\r\n" +
                           env.userDir() + backups().first();
  EXPECT_EQ(boxes().last(), expected);
  EXPECT_TRUE(memo().contains("File not found!"));
  EXPECT_EQ(loader->stats().connections, 0);
  EXPECT_EQ(gComPort, -1);
}

TEST_F(DongleUpgradeRun, BlankModeRunsOnlyTheEngine) {
  open(true);
  loader->setPresent(true);
  ui.answer(mrOk);
  ui.answerFile(writeFirmware());
  dialog->btnFirmwareUpgrade->click();
  EXPECT_EQ(boxes(), (QStringList{"Please attach the dongle to any USB port then press OK to "
                                  "choose firmware file.",
                                  "Upgrade successful!"}));
  EXPECT_EQ(memo().count("Dongle disconnected..."), 1);
  EXPECT_TRUE(dongle.commandTexts().isEmpty());
  EXPECT_FALSE(dialog->btnRestartDongle->isEnabled());
  EXPECT_TRUE(dialog->btnFirmwareUpgrade->isEnabled());
}

TEST_F(DongleUpgradeRun, SavedSegmentsAreOfferedToTheirDongle) {
  connect();
  QByteArray segments[4];
  for (int i = 0; i < 4; ++i) {
    for (int b = 0; b < 128; ++b) segments[i] += QByteArray::number(0x30 + i, 16) + ' ';
  }
  const QDateTime when(QDate(2026, 12, 1), QTime(8, 0, 0));
  ASSERT_FALSE(DongleBackupFile::Save(env.userDir(), "0A1B2C3D", when, segments).isEmpty());
  open();
  ui.answer(mrYes);
  ASSERT_TRUE(dialog->OfferSavedSegments());
  EXPECT_TRUE(boxes().first().contains("0A1B2C3D"));
  EXPECT_TRUE(boxes().first().contains("2026/12/01 08:00:00"));
  EXPECT_EQ(dongle.infoSegment('C'), QByteArray(128, '\x32'));
  EXPECT_TRUE(backups().isEmpty());
  // Another dongle's data are not offered.
  ASSERT_FALSE(DongleBackupFile::Save(env.userDir(), "11111111", when, segments).isEmpty());
  ui.clear();
  EXPECT_FALSE(dialog->OfferSavedSegments());
  EXPECT_TRUE(boxes().isEmpty());
}
