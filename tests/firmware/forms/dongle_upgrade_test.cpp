// FIRMWARE UPGRADE of the dongle manager end to end: the simulated dongle's
// info segments read, kept on disk and written back, its upgrade mode, the
// simulated USB loader programmed with retries, the reconnection without the
// network leave, and the ways out with their single message.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <functional>

#include "app/AppGlobals.h"
#include "firmware/BslProtocol.h"
#include "firmware/DongleBackupFile.h"
#include "firmware/forms/DongleManagerTest.h"
#include "platform/ProgramTimer.h"

namespace {

class DongleUpgradeRun : public DongleManagerTest {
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
  // Runs `action` once from the event loop (the waits of the procedure run
  // it), as soon as `ready` holds (looked at every millisecond of program time).
  void onceWhen(std::function<bool()> ready, std::function<void()> action) {
    auto* timer = new ProgramTimer(dialog.get());
    timer->setInterval(1);
    QObject::connect(timer, &ProgramTimer::timeout, timer, [timer, ready, action] {
      if (!ready()) return;
      timer->stop();
      action();
    });
    timer->start();
  }
  QStringList failureBoxes() const { return boxes().filter("Operation failed: ERROR #"); }
  // The engine's step lines ("percent|text") of the dongle log.
  QStringList steps() const {
    QFile log(env.userDir() + "dongle.log");
    if (!log.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(log.readAll()).split("\r\n", Qt::SkipEmptyParts);
  }
  // Nothing of the dongle was read, written or put into its upgrade mode.
  void expectDongleUntouched() const {
    EXPECT_TRUE(dongle.commandTexts().isEmpty()) << qPrintable(words().join('\n'));
    EXPECT_TRUE(segmentsAsBefore());
    EXPECT_EQ(loader->stats().connections, 0);
    EXPECT_TRUE(backups().isEmpty());
    EXPECT_EQ(gComPort, kCom);
    EXPECT_TRUE(dialog->btnFirmwareUpgrade->isEnabled());
    EXPECT_TRUE(dialog->btnRestartDongle->isEnabled());
    EXPECT_TRUE(dialog->btnOk->isEnabled());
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
  // chip then runs the bad firmware and no loader answers (2). Each code
  // comes with its cause.
  const QString noLoader =
      "Operation failed: ERROR #2 (the USB loader of the dongle is not present)";
  EXPECT_EQ(failures[0],
            "Operation failed: ERROR #7 (the programmed memory differs from the firmware file)"
            "\r\n\r\n" +
                reattach);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(failures[i], noLoader + "\r\n\r\n" + reattach);
  EXPECT_TRUE(failures[4].startsWith(noLoader + "\r\n\r\nThe dongle data"));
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
  const QString file = writeFirmware();
  // Checked and accepted at its choice, gone when the engine would start.
  QObject::connect(dialog->memNotes, &QPlainTextEdit::textChanged, dialog.get(), [this, file] {
    if (dialog->memNotes->toPlainText().contains("Dongle disconnected...")) QFile::remove(file);
  });
  upgrade(file);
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

// A firmware file that cannot be programmed as it stands is refused with what
// is wrong with it before anything of the dongle is read, written or put into
// its upgrade mode.
TEST_F(DongleUpgradeRun, ABadFirmwareFileIsRefusedBeforeTheDongleIsTouched) {
  const QString outside = [this] {
    TiTxtImage image;
    image.runs = {{0x1800, randomBytes(16, 3)}};  // the dongle's own information memory
    return env.writeFile(env.userDir(), QStringLiteral("info.TXT"), WriteTiTxt(image));
  }();
  const struct {
    const char* name;
    QString file;
    QString reason;  // "" for a missing file
  } cases[] = {
      {"truncated", testData("firmware/fw_truncated.txt"),
       R"(the end mark "q" is missing (the file may be cut short))"},
      {"damaged", testData("firmware/fw_damaged.txt"),
       R"(line 4: "4O" is not a byte (two hexadecimal digits))"},
      {"outside the flash range", outside,
       "the bytes at 0x1800-0x180F lie outside the flash range 0x4400-0x243FF"},
      {"missing", env.userDir() + "none.TXT", QString()},
  };
  connect();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui.clear();
    dongle.clearLog();
    open();
    upgrade(c.file);
    const QString detail = c.reason.isEmpty() ? QStringLiteral("File not found!")
                                              : "Firmware file refused: " + c.file + ": " + c.reason;
    EXPECT_EQ(boxes(), (QStringList{"Are you sure you want to proceed with the firmware upgrade ?",
                                    "Operation failed:\r\n\r\n" + detail}));
    EXPECT_EQ(memo(), QStringList{detail});
    expectDongleUntouched();
  }
}

// An engine that cannot run (here its RAM loader image is missing) is found
// before the dongle is touched, and its code comes with the cause.
TEST_F(DongleUpgradeRun, AnEngineThatCannotRunIsFoundFirstAndNamed) {
  QFile::remove(env.resDir() + "RAM.udu");
  connect();
  open();
  dongle.clearLog();
  upgrade(writeFirmware());
  const QString text = "Operation failed: ERROR #3 (the loader image RAM.udu is not in the res folder " +
                       gResDir + ")";
  EXPECT_EQ(boxes(), (QStringList{"Are you sure you want to proceed with the firmware upgrade ?", text}));
  expectDongleUntouched();
}

// A dongle that stays silent while its data are read: the dialog shows that
// it waits, STOP ends the reading at once and CLOSE ends it and closes the
// dialog; nothing is written and no error box follows.
TEST_F(DongleUpgradeRun, ASilentDongleCanBeStoppedWhileItsDataAreRead) {
  const struct {
    const char* name;
    bool close;
  } cases[] = {{"STOP", false}, {"CLOSE", true}};
  connect();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui.clear();
    open();
    bool finished = false;
    QObject::connect(dialog.get(), &QDialog::finished, [&finished] { finished = true; });
    dongle.clearLog();
    dongle.setSilent(true);
    struct Seen {
      bool stopOffered = false, closeEnabled = false, busy = false, upgradeDisabled = false;
      QString label;
    } seen;
    onceWhen([this] { return dongle.commandTexts().contains("READINFO A"); },
             [&] {
               seen.stopOffered = !dialog->btnStop->isHidden() && dialog->btnStop->isEnabled();
               seen.closeEnabled = dialog->btnOk->isEnabled();
               seen.busy = dialog->pbOperation->maximum() == 0;
               seen.upgradeDisabled = !dialog->btnFirmwareUpgrade->isEnabled() &&
                                      !dialog->btnRestartDongle->isEnabled();
               seen.label = dialog->lblProgress->text();
               (c.close ? dialog->btnOk : dialog->btnStop)->click();
             });
    upgrade(writeFirmware());
    dongle.setSilent(false);

    EXPECT_TRUE(seen.stopOffered);
    EXPECT_TRUE(seen.closeEnabled);
    EXPECT_TRUE(seen.busy);
    EXPECT_TRUE(seen.upgradeDisabled);
    EXPECT_EQ(seen.label, "Reading... A");
    // No further attempt, nothing written, no upgrade mode, no error box.
    const QStringList sent = words();
    EXPECT_EQ(sent.count("READINFO A"), 1) << qPrintable(sent.join('\n'));
    EXPECT_TRUE(sent.filter("WRITEINFO").isEmpty());
    EXPECT_FALSE(sent.contains("UPGRADE"));
    EXPECT_EQ(boxes(), QStringList{"Are you sure you want to proceed with the firmware upgrade ?"});
    EXPECT_EQ(memo().last(), "Operation interrupted by user");
    EXPECT_TRUE(segmentsAsBefore());
    EXPECT_TRUE(backups().isEmpty());
    EXPECT_EQ(gComPort, kCom);
    EXPECT_FALSE(gUserAbort);
    EXPECT_TRUE(dialog->btnStop->isHidden());
    EXPECT_EQ(dialog->pbOperation->maximum(), 100);
    EXPECT_TRUE(dialog->btnFirmwareUpgrade->isEnabled());
    EXPECT_TRUE(dialog->btnOk->isEnabled());
    EXPECT_EQ(finished, c.close);
  }
}

// The loader silent, garbled or gone at the password step has erased
// nothing that the program knows of: the step that failed is reported with
// code 0, and "Mass erase occured!" appears only after a refusal of the
// loader. The next attempt then programs the chip (blank-dongle mode: the
// engine alone).
TEST_F(DongleUpgradeRun, APasswordStepWithoutTheLoadersAnswerIsNotAMassErase) {
  const QByteArray refusal = Bsl::Report(QByteArray::fromHex("3B05"));
  const struct {
    const char* name;
    bool massErase;
    QList<QByteArray> answers;  // to the passwords of the first attempt
    bool unplug;
    const char* reason;
    int eraseLines;  // "Mass erase occured!" steps of the first attempt
  } cases[] = {
      {"silent", false, {QByteArray()}, false, "the USB loader did not answer", 0},
      {"garbled", false, {QByteArray::fromHex("3F02")}, false,
       "the answer of the USB loader was garbled", 0},
      {"gone", false, {}, true, "the USB loader is gone", 0},
      {"silent after a refusal", true, {refusal, QByteArray()}, false,
       "the USB loader did not answer", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui.clear();
    QFile::remove(env.userDir() + "dongle.log");
    // A chip with its password and no firmware, its loader plugged in.
    loader->preload(0x4400, QByteArray(0xC000 - 0x4400, '\xFF'));
    loader->preload(0xFF80, QByteArray(96, '\xFF') + testPassword());
    loader->setPresent(true);
    open(true);
    dialog->chkMassErase->setChecked(c.massErase);
    const int erasedBefore = loader->stats().massErases;
    loader->scriptAnswers(c.answers);
    if (c.unplug) loader->unplugOnCommand(Bsl::kRxPassword);
    ui.answer(mrOk);
    ui.answerFile(writeFirmware());
    dialog->btnFirmwareUpgrade->click();

    const QStringList failures = failureBoxes();
    ASSERT_EQ(failures.size(), 1) << qPrintable(boxes().join('\n'));
    EXPECT_EQ(failures[0], QString("Operation failed: ERROR #0 (Password step failed: ") +
                               c.reason + ")\r\n\r\n" + reattach);
    const QStringList log = steps();
    const QStringList firstAttempt = log.mid(0, log.indexOf("50|Unsuccessful in starting the BSL."));
    EXPECT_EQ(firstAttempt.count("5|Mass erase occured!"), c.eraseLines)
        << qPrintable(log.join('\n'));
    EXPECT_TRUE(firstAttempt.contains(QString("5|Password step failed: ") + c.reason));
    if (!c.massErase) {
      EXPECT_EQ(loader->stats().massErases, erasedBefore);
    }
    EXPECT_EQ(boxes().last(), "Upgrade successful!");
  }
}
