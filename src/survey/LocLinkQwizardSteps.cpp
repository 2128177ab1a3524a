/*
 * Maps a step number to the picture and text of the detector wizard, without keeping any state.
 * Steps 2 to 8 handle detector A and 9 to 15 repeat them for B, so a B step is its A step plus 7:
 * step 4 inserts a battery for A, step 11 for B. Pictures and instructions come from separate
 * switches over the same numbers, so a change in the order of steps must be made in both, and in
 * the test for the un-commissioning steps.
 */
#include "survey/LocLinkQwizardSteps.h"

#include "app/frmHelperU.h"
#include "platform/TextFile.h"

namespace {

QString t(const char* text) { return Translate(QString::fromLatin1(text)); }

// Whole sentences are kept per detector because each one is looked up as a unit for translation;
// any letter other than 'A' gives the B text.
QString removeBatteries(char detector) {
  return detector == 'A' ? t("Remove all the batteries from detector A.")
                         : t("Remove all the batteries from detector B.");
}

// "Set detector X address to" + " 0." (the number and full stop are not translated).
QString setAddressZero(char detector) {
  return (detector == 'A' ? t("Set detector A address to") : t("Set detector B address to")) +
         QStringLiteral(" 0.");
}

// Any position other than 2 gives the text for position 1.
QString insertBattery(int position, char detector) {
  QString first;
  if (position == 2)
    first = detector == 'A' ? t("Insert one battery in the position 2 of the detector A.")
                            : t("Insert one battery in the position 2 of the detector B.");
  else
    first = detector == 'A' ? t("Insert one battery in the position 1 of the detector A.")
                            : t("Insert one battery in the position 1 of the detector B.");
  return first + kBlankLine + t("Wait for the long green blink of detector LED.");
}

}  // namespace

QString WizardStepPicture(int step) {
  switch (step) {
    case 1: case 16: return QStringLiteral("img1");
    case 2: case 6: case 9: case 13: return QStringLiteral("img2");
    case 3: case 10: return QStringLiteral("img3");
    case 4: case 11: return QStringLiteral("img4");
    case 5: case 12: return QStringLiteral("img5");
    case 7: return QStringLiteral("img7");
    // This is the only picture that differs between the two detectors: A shows img7 at step 7.
    case 14: return QStringLiteral("img7b");
    case 8: case 15: return QStringLiteral("img8");
    default: return QString();
  }
}

QString WizardStepInstruction(int step) {
  switch (step) {
    case 1:
      return t("This procedure will help you to prepare two detectors, A and B, to be used for "
               "the locations link Q measurement.") +
             kBlankLine + t("The detectors will be reprogrammed as un-commissioned.");
    case 2: case 6: return removeBatteries('A');
    case 3: return setAddressZero('A');
    case 4: return insertBattery(2, 'A');
    case 5: return t("The detector A will now be programmed as un-commissioned.");
    case 7: return t("Set detector A address to 1.");
    case 8: return insertBattery(1, 'A');
    case 9: case 13: return removeBatteries('B');
    case 10: return setAddressZero('B');
    case 11: return insertBattery(2, 'B');
    case 12: return t("The detector B will now be programmed as un-commissioned.");
    case 14: return t("Set detector B address to 2.");
    case 15: return insertBattery(1, 'B');
    case 16:
      return t("The procedure is complete.") + kBlankLine +
             t("Detectors are ready to be used for the locations link quality measurement.");
    default: return QString();
  }
}

// Only the two words go through translation; the numbers are joined on as plain digits.
QString WizardStepLabel(int step) {
  return t("Step") + QLatin1Char(' ') + QString::number(step) + QLatin1Char(' ') + t("of") +
         QLatin1Char(' ') + QString::number(kWizardStepCount);
}

bool WizardStepUncommissions(int step) { return step == 5 || step == 12; }

QString WizardPictureFile(const QString& picture) {
  return QStringLiteral("lqwiz_") + picture + QStringLiteral(".svg");
}

QImage LoadWizardPicture(const QString& picture) {
  return LoadWizardPictureFile(WizardPictureFile(picture));
}
