#pragma once

class QApplication;

// The program's look for every window: the Fusion style, the face and
// selection colours of the original forms, and its 10-point font.
void ApplyProgramLook(QApplication& app);
