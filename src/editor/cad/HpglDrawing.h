#pragma once
#include <QByteArray>
#include <QString>

#include "editor/cad/CadDocument.h"

// HP-GL and HP-GL/2 plot files (also wrapped in PJL and PCL, as RTL and
// printer files are) read into a drawing: plotter units of 40 per
// millimetre, one layer per pen. A file that holds no plot, is cut off inside
// a label, an encoded polyline or a printer data block, or states numbers out
// of the plotter's range gives a message instead.
CadOpenResult openHpglDrawing(const QString& path);
// The same from the file's bytes.
CadOpenResult readHpglDrawing(const QByteArray& bytes);

// The extensions the converter reads as plot files.
bool isHpglExtension(const QString& lowerCaseSuffix);
