#pragma once
#include <QString>

class MapCanvas;  // editor/map/MapCanvas.h
class QColor;
class QPoint;
class QSize;

// --- RSSI charts of the scan graphs (survey/frmHelperCharts.cpp) ---
// A chart point (x in 0..xMax, y in low..high) as a pixel of a paint box of
// width x height: the plot spans 12 % to 88 % across and 14 % to 86 % down,
// ends clamp, and larger values are drawn higher unless `downward`.
QPoint ChartPoint(int width, int height, int x, int y, int xMax, int low, int high,
                         bool downward);
// A point of the raw RSSI scale (gRssiRangeLow..gRssiRangeHigh).
QPoint ChartPosition(const QSize& box, int x, int y, int xMax, bool downward);
// A filled rectangle between two raw-scale chart points; the brush colour is kept.
void DrawChartBar(MapCanvas& canvas, const QSize& box, const QPoint& from, const QPoint& to,
                  int xMax, bool downward, const QColor& colour);
// A segment between two chart points (raw scale, or dB levels with dbScale)
// with the canvas's pen style, and its label as DrawTextLabel places it.
void DrawChartLabel(MapCanvas& canvas, const QSize& box, const QPoint& from, const QPoint& to,
                    int xMax, bool downward, bool dbScale, int penWidth, const QColor& penColour,
                    const QString& text, int fontSize, const QColor& fontColour, int position,
                    bool shift);
