#pragma once
#include <QString>

// The steps of the maintenance wizards: the clone-device wizard (14 steps,
// radio operations at 5 and 10) and the two gateway wizards that read the
// event log or the stored project copy (5 steps, the read on leaving 4).
// Each step has a picture, named as the wizard holds it ("img5" ...), and an
// instruction made of separately translated sentences joined by line breaks
// (CR LF) that are not translated.

constexpr int kCloneStepCount = 14;
constexpr int kCloneReadStep = 5;    // device A is read
constexpr int kCloneWriteStep = 10;  // device B is checked, written and verified
constexpr int kGtwStepCount = 5;
constexpr int kGtwReadStep = 4;

enum class GtwWizardKind { Log, Project };

// "Step <n> of <count>" in the current language.
QString ToolWizardStepLabel(int step, int count);

QString CloneStepPicture(int step);
QString CloneStepInstruction(int step);

QString GtwStepPicture(int step);
QString GtwStepInstruction(GtwWizardKind kind, int step);

// The resource file that holds a maintenance wizard's picture
// ("tlwiz_img5.svg" ...).
QString ToolWizardPictureFile(const QString& picture);
