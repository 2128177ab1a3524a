#pragma once

class MapCanvas;
struct MapScene;

// Draws the whole map for `scene` onto the canvas's image split into
// horizontal bands, each band drawn by a thread of its own: the map's calls
// are recorded once, and every band draws them, as they are recorded, under
// its own clip.
// A drawing gives the same pixels under any clip (the map's cache relies on
// it too), so the bands together give the picture one pass gives.
//
// False, with nothing drawn, when the canvas does not draw onto an image it
// can share between threads (PixelLines), records or only measures, or when
// the area is too small or the machine has one core to be worth it.
bool PaintDesignMapInBands(MapCanvas& canvas, const MapScene& scene);
