#pragma once
#include <QByteArray>
#include <QString>

#include "editor/cad/CadDocument.h"

// Computer graphics metafiles (CGM) in the binary and the clear-text
// encoding read into a drawing: the first picture, one layer per colour, in
// millimetres when the metafile states a metric scale and in its own units
// otherwise. A file that is not a metafile, is cut off, or holds lengths,
// precisions or numbers that cannot be read gives a message instead.
CadOpenResult openCgmDrawing(const QString& path);
// The same from the file's bytes.
CadOpenResult readCgmDrawing(const QByteArray& bytes);
