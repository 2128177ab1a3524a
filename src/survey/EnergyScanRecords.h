#pragma once
#include <QPoint>
#include <QSize>

class MapCanvas;

// The rules of the RF ENERGY SCAN page and of its record editor that need no
// window: which channel header a press hits, and where a record's location
// lies on the area picture drawn in the editor.

// The channel whose header holds a press at (x, y) of the scan grid (x from
// its recorded left edge to 23 pixels right of it, y above 32); -1 for none.
int ScanHeaderChannelAt(int x, int y, const int columnX[18]);

// The size of a picture drawn stretched and proportional, from the top-left
// corner of a box; empty for an empty picture or box.
QSize ProportionalSize(const QSize& picture, const QSize& box);
// Picture pixels per screen pixel of a picture drawn `drawnWidth` wide.
double PictureScale(int pictureWidth, int drawnWidth);
// A press inside the drawn picture as a picture pixel (the press times the
// scale, truncated); false outside it.
bool PictureAtPress(const QPoint& press, const QSize& drawn, double scale, QPoint* picture);
// The record's location mark on the drawn picture: a red square 4 pixels
// around the point and "LOCATION" above left of it; nothing for x = -1.
void PaintLocationMark(MapCanvas& canvas, int x, int y, double scale, const QString& caption);
