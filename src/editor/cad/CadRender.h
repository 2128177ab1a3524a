#pragma once
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include "editor/cad/CadView.h"

class CadDocument;
class QPainter;

// The converter's drawing of the view: the whole target filled with the
// background colour, then the drawing (when one is open) in the view
// rectangle of the current zoom and pan offset.
// False when the drawing was cut short by the work limit of one picture.
bool cadDrawView(QPainter& painter, const QSize& target, const CadDocument* drawing, const CadViewState& view,
                 double unitsPerPixel, const QColor& background);

// Rows and columns of a rendered picture that differ from the background.
struct CadTrim {
  bool drawn = false;  // any pixel differs
  int minCol = 0;
  int maxCol = 0;
  int minRow = 0;
  int maxRow = 0;
  // The saved picture's size: the picture keeps its origin; the margin
  // before the first drawn column (at least 16) is repeated after the last
  // drawn one less one column; rows likewise; at most the render size.
  QSize size() const;
};
CadTrim cadTrim(const QImage& picture, const QColor& background);

// Renders the view into a 4096 x 4096 picture and trims it (the scroll
// position plays no part); the trimmed picture is the top left part of the
// rendered one, not a copy of it. A null image when no drawing is open;
// *complete tells whether the whole drawing went into it.
QImage cadRenderPicture(const CadDocument* drawing, const CadViewState& view, double unitsPerPixel,
                        const QColor& background, CadTrim* trim = nullptr, bool* complete = nullptr);

// Renders, trims and writes the picture as a JPG. Refused, with a message,
// when no drawing is open, when nothing of the drawing lies in the picture
// (a picture of the background alone is no floor plan), or when the drawing
// needs more work than one picture may take (the message gives the limit).
struct CadSaveResult {
  bool saved = false;
  QString error;  // translated
  QSize size;
};
CadSaveResult SaveDrawingAsJpeg(const CadDocument* drawing, const CadViewState& view, double unitsPerPixel,
                                const QColor& background, const QString& path);

// The save dialog's proposed name: translated "Unknown_" and the date and
// time in the translated "yyyy/mm/dd hh:nn:ss" with the given separators,
// without "/", ".", "$" and ":", blanks as "_", then ".jpg".
QString cadDefaultJpgName(const QDateTime& when, QChar dateSeparator, QChar timeSeparator);
// The same with the separators of the user's locale.
QString cadDefaultJpgName(const QDateTime& when);
