#pragma once
#include <QString>

#include "app/MainWindowGlobals.h"
#include "design/DesignGlobals.h"

// Builds a design model in memory, as the loader leaves it, for the map's
// drawing and hit tests. Ids are position + 100 for devices and + 500 for
// walls and floors.
namespace maptest {

inline int addDevice(int type, int x, int y, int address = 1, int orientation = 0,
                     int position = 0, int power = 32) {
  const int i = gDeviceCount++;
  gDevId[i] = 100 + i;
  gDevType[i] = type;
  gDevX[i] = x;
  gDevY[i] = y;
  gDevAddress[i] = address;
  gDevDownload[i] = 0;
  gDevOrientation[i] = orientation;
  gDevPosition[i] = position;
  gDevPower[i] = power;
  gDevSlot[i] = type == 0 ? 0 : -1;
  return i;
}

// A link between two device positions.
inline int addLink(int father, int child, int type) {
  const int k = gLinkCount++;
  gLinkFather[k] = gDevId[father];
  gLinkChild[k] = gDevId[child];
  gLinkType[k] = type;
  gLinkAtten[k] = -1;
  return k;
}

inline int addWall(int x1, int y1, int x2, int y2, int type = 4, int attenuation = 12) {
  const int i = gWallCount++;
  gWallId[i] = 500 + i;
  gWallX1[i] = x1;
  gWallY1[i] = y1;
  gWallX2[i] = x2;
  gWallY2[i] = y2;
  gWallType[i] = type;
  gWallAtten[i] = attenuation;
  return i;
}

inline int addFloor(int x1, int y1, int x2, int y2, int number = 0) {
  const int i = gFloorCount++;
  gFloorId[i] = 500 + i;
  gFloorX1[i] = x1;
  gFloorY1[i] = y1;
  gFloorX2[i] = x2;
  gFloorY2[i] = y2;
  gFloorXRef[i] = x1;
  gFloorYRef[i] = y1;
  gFloorNumber[i] = number;
  gFloorHeight[i] = 300;
  gFloorAtten[i] = 9;
  return i;
}

inline void setRuler(int x1, int y1, int x2, int y2, int lengthCm) {
  gRulerX1 = x1;
  gRulerY1 = y1;
  gRulerX2 = x2;
  gRulerY2 = y2;
  gRulerLength = lengthCm;
}

// Sets the zoom position for the life of the object.
struct Zoom {
  explicit Zoom(int position) : m_old(gZoomPosition) { gZoomPosition = position; }
  ~Zoom() { gZoomPosition = m_old; }
  int m_old;
};

}  // namespace maptest
