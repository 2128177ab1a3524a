#pragma once
#include <QString>

class MapCanvas;  // editor/map/MapCanvas.h
class QColor;

// --- floor-plan map: drawing primitives (editor/map/frmHelperMapDraw.cpp) ---
// Screen coordinates, except DrawMeasureLine (map coordinates). Each sets
// the canvas's pen, brush and font as it needs and leaves them so.
void DrawTextLabel(MapCanvas& canvas, int x1, int y1, int x2, int y2, const QColor& penColour,
                   int penWidth, const QString& text, int placement, const QColor& fontColour,
                   int fontSize, bool below);
// style: 0 primary, 1 secondary, +100 plain, -108 master line, -channel a
// survey record; level/code -3 = no label; number: label of survey records.
void DrawLink(MapCanvas& canvas, int x1, int y1, int x2, int y2, int style, int level, int code,
              int number);
void DrawWall(MapCanvas& canvas, int x1, int y1, int x2, int y2, int number, int type,
              int attenuation, bool info);
void DrawFloor(MapCanvas& canvas, int x1, int y1, int x2, int y2, int xRef, int yRef,
               int number, int heightCm, int attenuation, const QString& info);
void DrawMeasureLine(MapCanvas& canvas, int x1, int y1, int x2, int y2,
                     const QString& label);
