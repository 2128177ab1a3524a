#include "design/DesignGlobals.h"

int gDeviceCount = 0;
int gDevId[kMaxDevices];
int gDevType[kMaxDevices];
int gDevX[kMaxDevices];
int gDevY[kMaxDevices];
int gDevAddress[kMaxDevices];
int gDevDownload[kMaxDevices];
int gDevOrientation[kMaxDevices];
int gDevPosition[kMaxDevices];
int gDevPower[kMaxDevices];
QString gDevInfo[kMaxDevices];
QString gDevLocation[kMaxDevices];
int gDevSlot[kMaxDevices];

int gLinkCount = 0;
int gLinkFather[kMaxLinks];
int gLinkChild[kMaxLinks];
int gLinkType[kMaxLinks];
int gLinkAtten[kMaxLinks];

int gWallCount = 0;
int gWallId[kMaxWalls];
int gWallX1[kMaxWalls];
int gWallY1[kMaxWalls];
int gWallX2[kMaxWalls];
int gWallY2[kMaxWalls];
int gWallAtten[kMaxWalls];
int gWallType[kMaxWalls];
QString gWallText[kMaxWalls];

int gFloorCount = 0;
int gFloorId[kMaxFloors];
int gFloorX1[kMaxFloors];
int gFloorY1[kMaxFloors];
int gFloorX2[kMaxFloors];
int gFloorY2[kMaxFloors];
int gFloorXRef[kMaxFloors];
int gFloorYRef[kMaxFloors];
int gFloorNumber[kMaxFloors];
int gFloorHeight[kMaxFloors];
int gFloorAtten[kMaxFloors];
QString gFloorInfo[kMaxFloors];

int gRulerX1 = -1;
int gRulerY1 = -1;
int gRulerX2 = -1;
int gRulerY2 = -1;
int gRulerLength = -1;

bool gUndoOffered = false;
DesignView* gDesignView = nullptr;

namespace {

template <int N>
void fill(int (&values)[N]) {
  for (int& v : values) v = -1;
}

template <int N>
void fill(QString (&texts)[N]) {
  for (QString& t : texts) t.clear();
}

struct InitialValues {
  InitialValues() { resetDesignModel(); }
};

}  // namespace

void resetDesignModel() {
  gDeviceCount = gLinkCount = gWallCount = gFloorCount = 0;
  for (auto* a : {&gDevId, &gDevType, &gDevX, &gDevY, &gDevAddress, &gDevDownload,
                  &gDevOrientation, &gDevPosition, &gDevPower, &gDevSlot})
    fill(*a);
  fill(gDevInfo);
  fill(gDevLocation);
  for (auto* a : {&gLinkFather, &gLinkChild, &gLinkType, &gLinkAtten}) fill(*a);
  for (auto* a : {&gWallId, &gWallX1, &gWallY1, &gWallX2, &gWallY2, &gWallAtten, &gWallType})
    fill(*a);
  fill(gWallText);
  for (auto* a : {&gFloorId, &gFloorX1, &gFloorY1, &gFloorX2, &gFloorY2, &gFloorXRef, &gFloorYRef,
                  &gFloorNumber, &gFloorHeight, &gFloorAtten})
    fill(*a);
  fill(gFloorInfo);
  gRulerX1 = gRulerY1 = gRulerX2 = gRulerY2 = gRulerLength = -1;
}

void setUndoOffered(bool offered) {
  gUndoOffered = offered;
  if (gDesignView) gDesignView->setUndoEnabled(offered);
}

QString DesignDeviceCountText() {
  return QStringLiteral("%1 / %2").arg(gDeviceCount).arg(kMaxDevices);
}

void resetDesignGlobals() {
  resetDesignModel();
  gUndoOffered = false;
  gDesignView = nullptr;
}

// The model holds its reset values before any code runs.
static InitialValues gInitialValues;
