#pragma once
#include <QImage>
#include <QString>

// Every wizard's step pictures: SVG resource files drawn at one size.
constexpr int kWizardPictureWidth = 320;
constexpr int kWizardPictureHeight = 240;

// The SVG resource file `fileName` of the "res" folder drawn at 320 x 240; a
// null image when the file is missing, too large or cannot be drawn.
QImage LoadWizardPictureFile(const QString& fileName);
