#pragma once
#include <QImage>
#include <QString>

#include "app/WizardPicture.h"

// The steps of the wizard that prepares two detectors, A and B, as the test
// devices of a locations link-quality measurement: each step's picture and
// instruction, and the two steps that un-commission a detector by radio.

constexpr int kWizardStepCount = 16;

// The picture of a step: one of "img1", "img2", "img3", "img4", "img5",
// "img7", "img7b", "img8".
QString WizardStepPicture(int step);
// The instruction of a step, each sentence translated by itself; a blank
// line is CR LF CR LF.
QString WizardStepInstruction(int step);
// "Step <n> of 16" in the current language.
QString WizardStepLabel(int step);
// Steps 5 (detector A) and 12 (detector B) un-commission the detector
// that is switched on.
bool WizardStepUncommissions(int step);

// The resource file that holds a step picture ("lqwiz_img1.svg" …).
QString WizardPictureFile(const QString& picture);
// The step picture drawn from its resource file in the "res" folder at
// 320 x 240; a null image when the file is missing or cannot be drawn.
QImage LoadWizardPicture(const QString& picture);
