/*
 * Turns a wizard's step number into its label, picture name and instruction. The functions keep no
 * state, so the wizard may ask for steps in any order, going back included. Steps count from 1,
 * and a number outside the range gives an empty picture name and an empty instruction. Pictures
 * and instructions sit in separate switches, so a step that is inserted or moved must be changed
 * in both, together with the step constants in the header.
 */
#include "tools/ToolWizardSteps.h"

#include "app/frmHelperU.h"
#include "platform/TextFile.h"

namespace {

QString t(const char* text) { return Translate(QString::fromLatin1(text)); }


// The sentences are looked up one by one, so each must match its translation key exactly; the
// blank line between them is in no key.
QString twoParts(const char* first, const char* second) { return t(first) + kBlankLine + t(second); }

// The digit is added after translation: "Set device (A) address to" becomes "Set device (A)
// address to 0." and the key has to end without a space or full stop.
QString setAddressZero(const char* sentence) { return t(sentence) + QStringLiteral(" 0."); }

QString insertOneBattery(const char* sentence) {
  return twoParts(sentence, "Wait for the long green blink on the device LED.");
}

}  // namespace

// Numbers stay outside the translated words, so step 3 of 14 needs just the keys "Step" and "of".
QString ToolWizardStepLabel(int step, int count) {
  return t("Step") + QLatin1Char(' ') + QString::number(step) + QLatin1Char(' ') + t("of") +
         QLatin1Char(' ') + QString::number(count);
}

QString CloneStepPicture(int step) {
  switch (step) {
    case 1: case 5: case 10: case 14: return QStringLiteral("img5");
    case 2: case 6: case 7: case 11: return QStringLiteral("img2");
    case 3: case 8: return QStringLiteral("img3");
    case 4: case 9: return QStringLiteral("img4");
    case 12: return QStringLiteral("img7b");
    case 13: return QStringLiteral("img9");
    default: return QString();
  }
}

QString CloneStepInstruction(int step) {
  switch (step) {
    case 1:
      return twoParts("This procedure will help you to replace a device (A) in a working mesh "
                      "with a new one (B) of the same type.",
                      "Note that this procedure is not applicable to the gateway.");
    // The address noted here is needed again at step 12, because step 3 overwrites it with 0 on
    // device (A).
    case 2:
      return twoParts("Uninstall device (A) from its base. Remove its batteries.",
                      "IMPORTANT NOTE: TAKE NOTE OF DEVICE (A) CURRENT LOOP ADDRESS.");
    case 3: return setAddressZero("Set device (A) address to");
    case 4: return insertOneBattery("Insert one battery in the position 2 of the device (A).");
    case 5: return t("Device (A) data will now be read.");
    case 6: return t("Remove all the batteries from device (A).");
    // Device (B) loses its batteries twice: before its address is set to 0 for programming, and
    // again before it gets the final address.
    case 7: case 11: return t("Remove all the batteries from device (B).");
    case 8: return setAddressZero("Set device (B) address to");
    case 9: return insertOneBattery("Insert one battery in the position 2 of the device (B).");
    case 10: return t("The device (B) will now be programmed.");
    case 12: return t("Set device (B) address to the original loop address of device (A).");
    case 13:
      return twoParts("Insert all the batteries into device (B).",
                      "Wait for the 3 short green blinks on the device LED.");
    case 14: return twoParts("The procedure is complete.", "Device (B) is ready to be mounted.");
    default: return QString();
  }
}

QString GtwStepPicture(int step) {
  switch (step) {
    case 1: case 4: return QStringLiteral("img5");
    case 2: return QStringLiteral("img12");
    case 3: return QStringLiteral("img13");
    case 5: return QStringLiteral("img1");
    default: return QString();
  }
}

// The kind changes the wording of steps 1 and 4; the others are the same for both wizards.
QString GtwStepInstruction(GtwWizardKind kind, int step) {
  const bool log = kind == GtwWizardKind::Log;
  switch (step) {
    case 1:
      return log ? t("This procedure will help you retrieve the log stored in the gateway.")
                 : t("This procedure will help you retrieve a project file stored in the "
                     "gateway.");
    case 2:
      // A single line break here, where twoParts would put a blank line.
      return t("Remove the gateway from its base to power it OFF.") + kCrLf +
             setAddressZero("Set its address to");
    case 3:
      return twoParts("Install the gateway on its base and power it ON.",
                      "Check for the long green blink of the gateway LED.");
    case 4:
      // The parentheses are needed: + binds tighter than ?:, so without them the log text would
      // lose the two sentences that follow.
      return (log ? t("In the next step the log will be download from the gateway.")
                  : t("In the next step the project will be download from the gateway.")) +
             QLatin1Char(' ') +
             t("The K-ORB dongle should be close to the gateway before starting the procedure.") +
             QLatin1Char(' ') + t("Please note that this operation will take several minutes.");
    case 5: return t("The procedure is complete.");
    default: return QString();
  }
}

// "img7b" becomes "tlwiz_img7b.svg". An empty name still gives "tlwiz_.svg", so the result can't
// be tested for emptiness to detect a step without a picture.
QString ToolWizardPictureFile(const QString& picture) {
  return QStringLiteral("tlwiz_") + picture + QStringLiteral(".svg");
}
