#pragma once
#include <QList>
#include <QStringList>

class MapCanvas;

// One link-quality survey record as the map reads it from the survey grid
// (rows from 1; cells that are not whole numbers read as 0).
struct SurveyLine {
  int gridRow = 0;
  bool hasId = false;  // the record id cell is not empty
  int rssi = 0;
  int quality = 0;
  int xPing = -1, yPing = -1, xPong = -1, yPong = -1;
  int channel = 0;
  int attenuation = 0;  // hundredths of a dB
};
// The survey grid's data rows (grid row 1 first), each with every cell.
QList<SurveyLine> SurveyLinesFromGrid(const QList<QStringList>& rows);

enum class MapPage { Design, Commissioning, Diagnostic };

// Everything the map drawing reads besides the program-wide design model,
// tool state and capture marks: the sub-page, the view check boxes, the
// picture's natural size and the survey records.
struct MapScene {
  MapPage page = MapPage::Design;
  bool showGrid = false;          // "Show grid"
  bool showPicture = true;        // "Show picture"
  bool showWalls = true;          // "Show walls"
  bool showWallsInfo = false;     // "Show walls information"
  bool showLinks = true;          // "Show configuration links"
  bool showSurveyLinks = true;    // "Show survey links Q"
  bool showDevicesInfo = true;    // "Show devices information"
  bool selectedDeviceLinks = false;  // "Show selected device links"
  // Natural size of the area picture; 0 = no picture (the map is 4095 square).
  int pictureWidth = 0;
  int pictureHeight = 0;
  QList<SurveyLine> surveyLines;
};

// Draws the whole map (frame, grid, floors, walls, metric reference, links,
// survey records, tool anchors, devices, the generator's mark, the metric
// reference being set and the distance meter) at the zoom of gZoomPosition.
void PaintDesignMap(MapCanvas& canvas, const MapScene& scene);
