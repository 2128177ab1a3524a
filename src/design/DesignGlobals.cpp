/*
 * Holds the storage of the design model and of the validation model, and puts both back to their
 * empty state. Entries at the same index across a group of arrays describe one object, so code
 * that moves or removes an entry must do so in the whole group. A static object runs both model
 * resets at program start, because zero-initialised integers would read as real ids, slots or
 * positions. The undo flag is kept here too and is passed on to the installed view when it changes
 * through its setter.
 */
#include "design/DesignGlobals.h"

#include "design/DeviceTypes.h"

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

// Node arrays are one shorter than the device arrays because the gateway has no node entry: the
// device at position 1 is node 0. The gateway's own results sit in the separate gValGw fields.
int gValNodeCount = 0;
int gValLinkCount = 0;
int gValLinkFather[kMaxLinks];
int gValLinkChild[kMaxLinks];
int gValLinkPrimary[kMaxLinks];
int gValGwAddress = -1;
int gValNodeType[kMaxNodes];
int gValNodeAddress[kMaxNodes];
int gValSlot[kMaxNodes];
int gValNrParent[kMaxNodes];
int gValSlotParent[kMaxNodes][3];
int gValParentDeg[kMaxNodes][3];
int gValNrChild[kMaxNodes];
int gValSlotChild[kMaxNodes][kMaxNodeChildren + 1];
int gValDescendant[kMaxNodes][9];
int gValChildDeg[kMaxNodes];
int gValGwNrChild = 0;
int gValGwNodesOnNet = 0;
int gValGwSlotChild[kMaxGatewayChildren + 1];
int gValGwDegree[9];

bool gUndoOffered = false;
DesignView* gDesignView = nullptr;

namespace {

// Taking the array by reference lets the compiler deduce its length, so each loop covers the full
// capacity and not just the entries in use.
template <int N>
void fill(int (&values)[N]) {
  for (int& v : values) v = -1;
}

template <int N>
void fill(QString (&texts)[N]) {
  for (QString& t : texts) t.clear();
}

// The value is a parameter here because the tables differ: slot fields reset to 255, the
// descendant bitmap to 0.
template <int N, int M>
void fill(int (&values)[N][M], int value) {
  for (auto& row : values)
    for (int& v : row) v = value;
}

// Its one instance is defined at the end of this source, after the arrays, since objects in one
// source are constructed in order of definition and the texts must exist before they are cleared.
// It leaves out the device type tables, whose construction order relative to this source the
// language does not fix.
struct InitialValues {
  InitialValues() {
    resetDesignModel();
    resetValidationModel();
  }
};

}  // namespace

void resetDesignModel() {
  gDeviceCount = gLinkCount = gWallCount = gFloorCount = 0;
  // The list holds pointers to whole arrays, so its members must share one element type and
  // length. That is why the text arrays are filled separately.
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

// Slots of nodes start at 1, while parent and child slots start at 255 for none. A parent slot of
// 0 would already mean the gateway.
void resetValidationModel() {
  gValNodeCount = gValLinkCount = gValGwNrChild = gValGwNodesOnNet = 0;
  gValGwAddress = -1;
  for (int& v : gValGwSlotChild) v = kValNone;
  for (int& v : gValGwDegree) v = kValNone;
  for (int n = 0; n < kMaxNodes; ++n) {
    gValSlot[n] = 1;
    gValNrParent[n] = 0;
    gValNrChild[n] = 0;
    gValChildDeg[n] = kValNone;
    gValNodeType[n] = -1;
    gValNodeAddress[n] = -1;
  }
  fill(gValSlotParent, kValNone);
  fill(gValParentDeg, kValNone);
  fill(gValSlotChild, kValNone);
  fill(gValDescendant, 0);
  for (int i = 0; i < kMaxLinks; ++i) {
    gValLinkFather[i] = gValLinkChild[i] = -1;
    gValLinkPrimary[i] = 0;
  }
}

// The flag is stored even without a view, so a view installed later has to read gUndoOffered to
// show the current state.
void setUndoOffered(bool offered) {
  gUndoOffered = offered;
  if (gDesignView) gDesignView->setUndoEnabled(offered);
}

QString DesignDeviceCountText() {
  return QStringLiteral("%1 / %2").arg(gDeviceCount).arg(kMaxDevices);
}

// Writes the undo flag directly, so the view is not told of the change. The view is forgotten but
// not deleted; its owner keeps that duty.
void resetDesignGlobals() {
  resetDeviceTypes();
  resetDesignModel();
  resetValidationModel();
  gUndoOffered = false;
  gDesignView = nullptr;
}

// The model holds its reset values before any code runs.
static InitialValues gInitialValues;
