#pragma once
#include <QColor>
#include <QImage>

class MapCanvas;
struct MapScene;

// The devices of the floor-plan map: picture, orientation pointer, selection
// frame and information box of one design device.

// SoleGatewayChild over the loaded design's links.
int SoleGatewayChildOfDesign();
// Draws device i of the design; soleChild as SoleGatewayChildOfDesign gives.
void PaintMapDevice(MapCanvas& canvas, const MapScene& scene, int i, int soleChild);

// A copy of `image` whose area around (x, y) not bounded by black takes
// `colour` (nothing changes when (x, y) is outside or black).
QImage FloodFilled(const QImage& image, int x, int y, const QColor& colour);
