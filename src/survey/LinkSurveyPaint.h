#pragma once

class ImageList;
class MapCanvas;

// What the link-quality record editor draws over the area picture, in the
// picture's drawn pixels (picture pixels divided by the scale).

// The two places of a record in area-picture pixels (-1 = not placed).
struct LinkSurveyMarks {
  int xPing = -1;
  int yPing = -1;
  int xPong = -1;
  int yPong = -1;
};

// Every device of the loaded design: its palette icon (64 x 64, by type)
// centred on its point, for sensors and sounders the dotted orientation line
// from the centre ending in a black dot, and "#" + its address label below.
void PaintLinkSurveyDevices(MapCanvas& canvas, double scale, const ImageList* deviceIcons);
// FROM and TO: a maroon square around each placed point with its caption,
// and a dashed maroon line between them when both are placed.
void PaintLinkSurveyMarks(MapCanvas& canvas, const LinkSurveyMarks& marks, double scale);
