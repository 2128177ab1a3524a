// Module configuration from the map's device dialog: the kind code of an
// input/output module read over the radio, the user's choice in
// TdlgEditModule written and read back, and a factory default
// un-commissioned once the write is verified. Nothing is written before the
// user has chosen.
#include <QScopeGuard>

#include <exception>

#include "app/forms/ModalRunner.h"
#include "app/frmHelperU.h"
#include "commissioning/forms/CommissioningRunSupport.h"
#include "commissioning/forms/dlgEditModuleU.h"
#include "dongle/frmHelperBanks.h"
#include "dongle/frmHelperNodeOps.h"
#include "platform/TextFile.h"

namespace {

// Cancelled is kept apart from Failed because it ends without a box or log line.
enum class ModuleOutcome { Done, Failed, Cancelled };

}  // namespace

// Reads the kind, asks the user, writes, reads back and, for a factory default, un-commissions.
// After a success or a cancel message is empty; after a failure it holds the reason. Without a
// dongle it is left untouched.
void TfrmMain::ConfigureModule(int address, int type, int channel, int s1, int s2, int s3,
                               QString& message) {
  if (gComPort == -1) {
    ShowError(QStringLiteral("Dongle is not connected"));
    return;
  }
  CommLog(*this, QString());
  QString finalText;
  EnableCommissioningControls(false);
  // Covers each exit from here on, including the early return on cancel, so no path has to restore
  // the controls itself.
  const auto controlsBack = qScopeGuard([this] { EnableCommissioningControls(true); });
  const QString verifying = Translate(QStringLiteral("Verifying device"));
  // Used before the dialog and again after the write, with the same identity and address, so the
  // two codes can be compared. On -1 the reason is already in message.
  auto readKind = [&] {
    return ReadNodeBankC2(type, s1, s2, s3, channel, address, verifying, progress(),
                                     message);
  };
  auto failWith = [&](const char* reason) {
    message = Translate(QString::fromLatin1(reason));
    return ModuleOutcome::Failed;
  };
  auto steps = [&]() -> ModuleOutcome {
    const int code = readKind();
    if (code == -1) return ModuleOutcome::Failed;
    // Checked before the dialog opens, so a device of another kind never gets a module code
    // written to it.
    if (!IsModuleKindCode(code)) {
      ShowWarning(QStringLiteral("Selected device type is not module."));
      return failWith("Selected device type is not module.");
    }
    TdlgEditModule dialog(this);
    dialog.SetState(code);
    RunModal(dialog);
    const int choice = dialog.GetChoice();
    if (choice == 0) return ModuleOutcome::Cancelled;
    // A factory default is not a code to write: the register gets the supervised kind, and
    // un-commissioning follows once that value has been read back.
    const bool factory = choice == kModuleFactoryDefault;
    const int value = factory ? kModuleSupervised : choice;
    if (!WriteNodeRegister(value, type, s1, s2, s3, channel, address,
                                      Translate(QStringLiteral("Configure module")), progress(),
                                      message, false))
      return ModuleOutcome::Failed;
    const int readBack = readKind();
    // A failed read keeps its own text in message; the mismatch text below is for a read that
    // worked but returned another value.
    if (readBack == -1) return ModuleOutcome::Failed;
    if (readBack != value) return failWith("Data not written correctly.");
    finalText = ModuleProgrammedText(value);
    if (!factory) return ModuleOutcome::Done;
    finalText = Translate(QStringLiteral("Device is now programmed as un-commissioned.")) +
                kBlankLine + finalText;
    // If this fails, the register write stays in place. finalText is already built but is shown
    // for Done alone, so the user sees the failure reason.
    return UncommissionNode(type, s1, s2, s3, channel, address,
                                       Translate(QStringLiteral("Un-commissioning device")),
                                       progress(), message)
               ? ModuleOutcome::Done
               : ModuleOutcome::Failed;
  };
  // Starts as Failed so that an exception in steps, which skips the assignment, ends in the
  // failure report below.
  ModuleOutcome outcome = ModuleOutcome::Failed;
  try {
    outcome = steps();
  } catch (const std::exception&) {
    ShowWarning(QStringLiteral("Operation failed!"));
    message = Translate(QStringLiteral("Unknown error"));
  }
  if (outcome != ModuleOutcome::Failed) message.clear();  // the reads leave their texts in it
  if (outcome == ModuleOutcome::Cancelled) return;
  if (outcome == ModuleOutcome::Done) {
    ShowInfo(finalText);
    CommLog(*this, finalText);
    return;
  }
  CommLog(*this, message);
  ShowWarning(FailedText(message));
}
