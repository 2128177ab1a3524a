#pragma once
#include <QColor>

// Colour of a CAD colour index 1..255 (the 256-entry palette CAD programs
// share: nine named colours, 24 hues in ten shades each, six greys).
// Index 7 is the foreground colour: black on a light background, white on a
// dark one. Indexes outside 1..255 give the foreground colour too.
QColor cadIndexColor(int index, const QColor& background);
