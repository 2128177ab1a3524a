/*
 * Carries a firmware upgrade from the user's confirmation to the restored dongle, and later offers
 * data that an interrupted run left on disk. Run passes through checks that leave the dongle
 * alone, then reads and saves the segments, switches the dongle to upgrade mode, closes the link
 * and hands over to runEngine, which programs, reconnects and restores. The steps return false to
 * end the run and report their own failures, so their callers just return. m_backupPath names the
 * saved file for the messages while that file is needed, and gComPort at -1 stands for no
 * connection. Scope guards put buttons, flags and settings back on every way out.
 */
#include "firmware/DongleUpgrade.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QScopeGuard>

#include "app/AppGlobals.h"
#include "app/DateTimeText.h"
#include "app/Settings.h"
#include "app/UiServices.h"
#include "app/frmHelperU.h"
#include "dongle/DongleGlobals.h"
#include "dongle/Qmx2COM.h"
#include "firmware/BslDevice.h"
#include "firmware/DongleBackupFile.h"
#include "firmware/DongleSegments.h"
#include "firmware/FUDO.h"
#include "firmware/FirmwareFile.h"
#include "firmware/HardwareInventory.h"
#include "platform/Clock.h"
#include "platform/TextFile.h"
#include "dongle/frmHelperDongle.h"

namespace {


// The text is translated with its placeholders still in it; callers fill in %1 and %2 afterwards.
QString tr(const char* text) { return Translate(QString::fromLatin1(text)); }

QString failed(const char* detail) { return tr("Operation failed:") + kBlankLine + tr(detail); }

// Hands one text to the receive pump (it returns once answer bytes arrive).
void handOver(const QByteArray& text, bool cr) {
  if (gDongle) gDongle->SendCommand(text, cr);
}

// Waits for the rest of the answer and takes what was received.
QByteArray takeReceived() {
  // Without a dongle object the answer is empty, so enterUpgradeMode finds no expected text and
  // ends at its question to the user.
  if (!gDongle) return QByteArray();
  Qmx2COM::Wait(DongleUpgrade::kModeWaitMs);
  const QByteArray received = gDongle->GetReceivedText();
  gDongle->SetReceivePump(false);
  return received;
}

}  // namespace

// Also runs before each reconnection attempt and after a successful upgrade, so it has to work
// when the link is already closed.
void DongleUpgrade::DisconnectSteps(DongleManagerView& view) {
  if (gDongle) gDongle->Disconnect();
  gDongleStatus = tr("Dongle is not connected");
  if (gDongleStateSink) gDongleStateSink(false);
  gDongleBanner.clear();
  // Run (outside blank mode) and OfferSavedSegments refuse to work while the port is -1.
  gComPort = -1;
  view.AppendMemo(tr("Dongle disconnected..."));
}

QString DongleUpgrade::EngineFailureText(const FUDO& engine) {
  const int code = engine.GetError();
  QString text = tr("Operation failed:") + QStringLiteral(" ERROR #") + QString::number(code);
  QString cause = engine.ErrorCause();
  QString hint;
  if (code == FUDO::kNoDevice && BslSocketSeam().isEmpty()) {
    // The hardware manager's view: a loader that is plugged in but may not be
    // opened is a matter of rights, not of the dongle.
    const LoaderDeviceState loader = HardwareInventory::LoaderDevice();
    // Replaces the engine's cause, which would say that the loader is not present although it is
    // plugged in.
    if (loader.present && !loader.accessible) {
      cause = tr("the USB loader of the dongle is present, but the program has no access to it");
      hint = HardwareInventory::LoaderAccessHint();
    }
  }
  // With code 2 and a known cause the untranslated text reads "Operation failed: ERROR #2
  // (cause)"; a hint follows after a blank line.
  if (!cause.isEmpty()) text += QStringLiteral(" (") + cause + u')';
  if (!hint.isEmpty()) text += kBlankLine + hint;
  return text;
}

// The path is empty in blank mode, before the save and after the restore, and the text then stays
// as it is.
QString DongleUpgrade::withBackupPath(const QString& text) const {
  if (m_backupPath.isEmpty()) return text;
  return text + kBlankLine + tr("The dongle data read before the upgrade are saved in:") +
         kCrLf + m_backupPath;
}

// Any answer but the agreeing one ends the run without a message, and so does an empty file name
// from the dialog.
bool DongleUpgrade::confirmAndChoose(QString* file) {
  if (!m_view.BlankMode()) {
    if (AskYesNo(
            tr("Are you sure you want to proceed with the firmware upgrade ?")) != mrYes)
      return false;
  } else if (AskOkCancel(tr("Please attach the dongle to any USB port then press OK to "
                                       "choose firmware file.")) != mrOk) {
    return false;
  }
  *file = RunOpenDialog(QStringLiteral("TXT files (*.TXT)|*.TXT"),
                                   tr("Open firmware file"), QStringLiteral("TXT"), QString(),
                                   gUserDir);
  return !file->isEmpty();
}

// Both failures go to the memo and to a box; only a refusal carries the reason that the check
// filled in.
bool DongleUpgrade::firmwareAccepted(const QString& file) {
  QString reason;
  switch (CheckFirmwareFile(file, cfgFWFLASH, &reason)) {
    case FirmwareFileCheck::Accepted:
      return true;
    case FirmwareFileCheck::Missing:
      m_view.AppendMemo(tr("File not found!"));
      ShowError(failed("File not found!"));
      return false;
    case FirmwareFileCheck::Refused:
      break;
  }
  const QString refusal = FirmwareRefusalText(file, reason);
  m_view.AppendMemo(refusal);
  ShowError(tr("Operation failed:") + kBlankLine + refusal);
  return false;
}

// Reads A to D, saves them, then marks segment D in the dongle. False ends the run, with the user
// already informed.
bool DongleUpgrade::backup(QByteArray (&segments)[4]) {
  bool ok = true;
  bool stopped = false;
  {
    m_view.SetReadStoppable(true);
    // The stop is offered for the reads only: the guard withdraws it before the file is saved and
    // segment D is written. The stop request can still be asked for afterwards, as only switching
    // the offer on resets it.
    const auto notStoppable = qScopeGuard([&] { m_view.SetReadStoppable(false); });
    for (int i = 0; i < 4 && ok; ++i)
      ok = m_view.ReadInfoSegment(DongleSegments::kLetters[i], &segments[i]);
    stopped = m_view.ReadStopped();
  }
  // Tested before ok, because a stopped read may also have failed and would then bring up the
  // error box. A stop during the last read counts even if that read succeeded.
  if (stopped) {
    // Nothing was saved or written; the user asked for it, so no error box.
    m_view.AppendMemo(tr("Operation interrupted by user"));
    return false;
  }
  if (ok) {
    // On disk before anything is written to the dongle.
    m_backupPath = DongleBackupFile::Save(gUserDir, DongleBackupFile::CurrentSerial(),
                                          QDateTime::currentDateTime(), segments);
    // Without a copy on disk the run ends here, before segment D is changed in the dongle.
    if (m_backupPath.isEmpty()) {
      const QString detail = tr("The dongle data could not be saved in the user folder.");
      m_view.AppendMemo(detail);
      ShowError(tr("Operation failed:") + kBlankLine + detail + kCrLf +
                           gUserDir);
      return false;
    }
    // Only the dongle gets the marked text. The file and segments[3] keep the value that was read,
    // so the restore brings back the original last field.
    if (gDongleFwVersion >= kMarkVersion)
      ok = m_view.WriteInfoSegment('D', DongleSegments::MarkedSegmentD(segments[3]));
  }
  if (ok) return true;
  // A failed write of the marked segment D ends here too; the file exists by then and the box
  // names its path.
  m_view.AppendMemo(tr("Error reading dongle data!"));
  ShowError(withBackupPath(failed("Error reading dongle data!")));
  return false;
}

// Finds out from the answer to two dots which firmware is running, sends the matching command and
// looks for its confirmation.
bool DongleUpgrade::enterUpgradeMode() {
  QByteArray received;
  QByteArray expected = "[UPGRADE MODE]";
  {
    handOver(".", false);
    handOver(".", false);
    received = takeReceived();
    if (received.toUpper().contains("MAIN MENU")) {
      // The old menu firmware: its programming entry.
      expected = "PROGRAMMING";
      handOver("5", true);
    } else {
      // The prefix is empty only while UPGRADE is handed over; the guard puts the user's setting
      // back before the answer is awaited.
      const QString prefix = cfgDCPREF;
      const auto restorePrefix = qScopeGuard([&] { cfgDCPREF = prefix; });
      cfgDCPREF.clear();
      handOver("UPGRADE", true);
    }
    received = takeReceived();
  }
  // The answer is upper-cased for the comparison, so the expected texts must be in upper case.
  if (received.toUpper().contains(expected)) return true;
  // A missing confirmation is not final: the user may go on, for instance when the dongle changed
  // mode without an answer that was recognised.
  if (AskYesNo(tr("Error configuring dongle in upgrade mode. Do you want to proceed "
                             "anyway ?")) == mrYes)
    return true;
  if (!m_backupPath.isEmpty())
    m_view.AppendMemo(tr("The dongle data read before the upgrade are saved in:") + u' ' +
                      m_backupPath);
  return false;
}

void DongleUpgrade::Run() {
  const bool blank = m_view.BlankMode();
  // Clears the path of an earlier run, so that no message names a file this run did not write.
  m_backupPath.clear();
  if (!blank && gComPort == -1) {
    ShowWarning(tr("Dongle not connected."));
    return;
  }
  QString file;
  if (!confirmAndChoose(&file)) return;
  m_view.ClearMemo();
  // What can refuse the programming is decided before the dongle is touched:
  // a bad file or an engine that cannot run would otherwise be found only
  // after the dongle's data were rewritten and it left for its upgrade mode.
  if (!firmwareAccepted(file)) return;
  // The same engine serves all programming attempts. Its construction reads the images and starts
  // the backend, so IsReady settles here whether programming can begin at all.
  FUDO engine;
  if (!engine.IsReady()) {
    const QString text = EngineFailureText(engine);
    m_view.AppendMemo(text);
    ShowError(text);
    return;
  }
  QByteArray segments[4];
  // No second operation from the backup on; the closing steps of the engine
  // run enable the buttons, the ways out before it restore them.
  const DongleManagerView::Buttons saved = m_view.ButtonStates();
  m_view.SetButtonStates({false, false, false});
  bool toEngine = false;
  {
    const auto restoreButtons = qScopeGuard([&] {
      if (!toEngine) m_view.SetButtonStates(saved);
    });
    if (!blank) {
      // The order matters: the segments are read over the normal link, which the change to upgrade
      // mode ends. A failed backup keeps the mode command from being sent.
      if (!backup(segments) || !enterUpgradeMode()) return;
      DisconnectSteps(m_view);
    }
    if (gDongleFwVersion >= kMarkVersion)
      ShowWarning(tr("Detach and re-attach dongle and click OK"));
    toEngine = true;
  }
  runEngine(engine, file, segments);
}

void DongleUpgrade::runEngine(FUDO& engine, const QString& file,
                              const QByteArray (&segments)[4]) {
  const bool blank = m_view.BlankMode();
  // Runs on every way out, after the message boxes. RESTART DONGLE stays disabled in blank mode,
  // the other two buttons are enabled again.
  const auto closing = qScopeGuard([&] {
    ProgressEnd(m_view.Progress());
    m_view.SetButtonStates({!blank, true, true});
  });
  m_view.SetButtonStates({false, false, false});
  ProgressStart(tr("Upgrading..."), m_view.Progress());
  Clock::waitMs(kFirstAttemptPauseMs);
  QCoreApplication::processEvents();
  // The file was checked before the backup and may have gone since, for example with a removed
  // drive. The segments are saved by now, so this box names their file.
  if (!QFile::exists(file)) {
    m_view.AppendMemo(tr("File not found!"));
    ShowError(withBackupPath(failed("File not found!")));
    return;
  }
  const bool programmed = program(engine, file);
  // Ends the progress display before the reconnection shows its boxes; the guard repeats the call
  // for the other ways out.
  ProgressEnd(m_view.Progress());
  if (!programmed) return;
  QCoreApplication::processEvents();
  // In blank mode nothing was read from the dongle, so there is nothing to write back and no need
  // to reconnect.
  if (!blank) {
    if (!reconnect()) {
      m_view.AppendMemo(tr("Unknown error: operation failed!"));
      ShowError(withBackupPath(tr("Unknown error: operation failed!")));
      return;
    }
    if (!restore(segments)) return;
  }
  DisconnectSteps(m_view);
  ShowInfo(tr("Upgrade successful!"));
  m_view.AppendMemo(tr("Upgrade successful!"));
}

// Each failed attempt shows one box: attempts 1 to 4 ask for the dongle to be re-attached, the
// fifth names the saved data instead.
bool DongleUpgrade::program(FUDO& engine, const QString& file) {
  for (int attempt = 1; attempt <= kProgramAttempts; ++attempt) {
    bool ok = false;
    try {
      ok = engine.Upgrade(
          file, FUDO::kUsbDevice, gUserDir + QStringLiteral("dongle.log"),
          [this](const QString& line) { m_view.AppendMemo(line); }, m_view.Progress(),
          m_view.MassErase());
    } catch (...) {
      // An exception counts as a failed attempt, so the retries go on and the box shows the code
      // the engine holds.
      ok = false;
    }
    if (ok) return true;
    QString text = EngineFailureText(engine);
    if (attempt < kProgramAttempts)
      text += kBlankLine + tr("Detach and re-attach dongle and click OK");
    else
      text = withBackupPath(text);
    ShowError(text);
  }
  return false;
}

// Each of up to five rounds closes the old link, waits for the user to re-attach the dongle and
// gives it 2000 ms before connecting.
bool DongleUpgrade::reconnect() {
  for (int attempt = 1; attempt <= kReconnectAttempts; ++attempt) {
    DisconnectSteps(m_view);
    ShowWarning(tr("Detach and re-attach dongle and click OK"));
    m_view.AppendMemo(tr("Restarting..."));
    QCoreApplication::processEvents();
    Clock::waitMs(kReconnectPauseMs);
    bool connected = false;
    {
      // The flag is up only during the connection attempt, and the guard lowers it whether that
      // succeeds, fails or throws.
      gDongleUpgrading = true;
      const auto clearFlag = qScopeGuard([] { gDongleUpgrading = false; });
      connected = ConnectDongle();
    }
    if (connected) return true;
  }
  return false;
}

// Stops at the first segment that fails; those before it are already written. Writing all four
// again is how a partial restore is completed.
bool DongleUpgrade::writeAll(const QByteArray (&segments)[4]) {
  for (int i = 0; i < 4; ++i)
    if (!m_view.WriteInfoSegment(DongleSegments::kLetters[i], segments[i])) return false;
  return true;
}

bool DongleUpgrade::restore(const QByteArray (&segments)[4]) {
  if (!writeAll(segments)) {
    m_view.AppendMemo(tr("Error writing dongle data!"));
    ShowError(withBackupPath(failed("Error writing dongle data!")));
    return false;
  }
  // The file goes only after all four writes succeeded; after a failure it stays and
  // OfferSavedSegments can offer it. Clearing the path keeps later messages from naming a deleted
  // file.
  if (!m_backupPath.isEmpty()) QFile::remove(m_backupPath);
  m_backupPath.clear();
  return true;
}

bool DongleUpgrade::OfferSavedSegments() {
  if (m_view.BlankMode() || gComPort == -1) return false;
  const QByteArray serial = DongleBackupFile::CurrentSerial();
  const QList<DongleBackup> pending = DongleBackupFile::PendingFor(gUserDir, serial);
  if (pending.isEmpty()) return false;
  // One call handles the oldest backup only; others remain on disk for a later call.
  const DongleBackup& saved = pending.first();
  const QString date = DateTimeText(saved.saved);
  // A backup without a serial number cannot be matched to this dongle, so the question says so and
  // leaves the decision to the user.
  const QString question =
      saved.serial.isEmpty()
          ? tr("Dongle data saved on %1 by a firmware upgrade, of a dongle whose serial number "
               "was not read, were never written back. Write them to this dongle now?")
                .arg(date)
          : tr("Dongle data of this dongle (serial number %1) saved on %2 by a firmware upgrade "
               "were never written back. Write them to the dongle now?")
                .arg(QString::fromLatin1(saved.serial), date);
  if (AskYesNo(question) != mrYes) return false;
  const DongleManagerView::Buttons states = m_view.ButtonStates();
  m_view.SetButtonStates({false, false, false});
  bool ok = false;
  {
    // The buttons return to their earlier states before any result box opens.
    const auto restoreButtons = qScopeGuard([&] { m_view.SetButtonStates(states); });
    ok = writeAll(saved.segments);
  }
  if (!ok) {
    m_view.AppendMemo(tr("Error writing dongle data!"));
    ShowError(failed("Error writing dongle data!") + kBlankLine +
                         tr("The dongle data are kept in:") + kCrLf + saved.path);
    return false;
  }
  // Once the file is removed, these data are not offered again.
  QFile::remove(saved.path);
  m_view.AppendMemo(tr("Dongle data written back."));
  ShowInfo(tr("Dongle data written back."));
  return true;
}
