#pragma once
#include <QString>

class ProgressView;

// The design model: the in-memory copy of one configuration's design (its
// devices, links, walls, floors and metric reference), kept as parallel
// program-wide arrays of fixed capacity. Entries 0 .. count-1 are valid, in
// the order the loader read them; every entry beyond holds its reset value
// (-1, ""). Devices stand in ascending id order and position 0 is the
// gateway; a device's number is its position + 1.
//
// LoadDesign replaces the whole model; the edit operations write
// the project database first and reload it. Only the GUI thread touches it.

constexpr int kMaxDevices = 50;  // the gateway included
constexpr int kMaxNodes = kMaxDevices - 1;
constexpr int kMaxFireNodes = 33;  // devices that are not R. Indicators, the gateway included
constexpr int kMaxLinks = 256;
constexpr int kMaxWalls = 256;
constexpr int kMaxFloors = 10;
constexpr int kMaxGatewayChildren = 32;
constexpr int kMaxNodeChildren = 4;

// Link attenuation: hundredths of a dB; wall attenuation: dB.
constexpr int kNoAttenuation = -1;
constexpr int kInfiniteAttenuation = -2;
// DeviceSlotById when the id is not in the design.
constexpr int kNoSlotForId = -9999;

// LinkType
constexpr int kPrimaryLink = 0;
constexpr int kSecondaryLink = 1;

// --- devices (DesignDevice) ---
extern int gDeviceCount;
extern int gDevId[kMaxDevices];
extern int gDevType[kMaxDevices];
extern int gDevX[kMaxDevices];
extern int gDevY[kMaxDevices];
extern int gDevAddress[kMaxDevices];      // loop address 1..159 (R. Indicators 1..89)
extern int gDevDownload[kMaxDevices];     // 1 = configured during pre-commissioning
extern int gDevOrientation[kMaxDevices];  // 0..7; for an R. Indicator its masters word
extern int gDevPosition[kMaxDevices];     // info text: 0 bottom, 1 top, 2 left, 3 right
extern int gDevPower[kMaxDevices];        // power index 0..32
extern QString gDevInfo[kMaxDevices];
extern QString gDevLocation[kMaxDevices];
extern int gDevSlot[kMaxDevices];  // saved network slot, -1 none, 0 for the gateway

// --- links (DesignLink) ---
extern int gLinkCount;
extern int gLinkFather[kMaxLinks];  // device ids
extern int gLinkChild[kMaxLinks];
extern int gLinkType[kMaxLinks];   // kPrimaryLink / kSecondaryLink
extern int gLinkAtten[kMaxLinks];  // hundredths of a dB; -1 none, -2 infinite

// --- walls (DesignWall) ---
extern int gWallCount;
extern int gWallId[kMaxWalls];
extern int gWallX1[kMaxWalls];
extern int gWallY1[kMaxWalls];
extern int gWallX2[kMaxWalls];
extern int gWallY2[kMaxWalls];
extern int gWallAtten[kMaxWalls];  // dB 0..99; -2 infinite
extern int gWallType[kMaxWalls];   // wall material
extern QString gWallText[kMaxWalls];

// --- floors (DesignFloor) ---
extern int gFloorCount;
extern int gFloorId[kMaxFloors];
extern int gFloorX1[kMaxFloors];
extern int gFloorY1[kMaxFloors];
extern int gFloorX2[kMaxFloors];
extern int gFloorY2[kMaxFloors];
extern int gFloorXRef[kMaxFloors];
extern int gFloorYRef[kMaxFloors];
extern int gFloorNumber[kMaxFloors];
extern int gFloorHeight[kMaxFloors];  // centimetres
extern int gFloorAtten[kMaxFloors];   // ceiling attenuation, dB
extern QString gFloorInfo[kMaxFloors];

// --- metric reference (MetricReference); all -1 without one ---
extern int gRulerX1;
extern int gRulerY1;
extern int gRulerX2;
extern int gRulerY2;
extern int gRulerLength;  // centimetres

// --- the validation model (ValidationModel) ---
// Rebuilt from scratch by every mesh validation and complete only after one
// that succeeded; the configuration lock saves it at once. Node n is the
// design device at position n + 1; the gateway is -1 wherever a node index
// stands, and -2 marks a link end that is not a device of the design.
// Arrays with several entries per node are numbered from 1, as the columns
// of the saved mesh are (entry 0 is not used). 255 means none in every slot
// field.
constexpr int kValNone = 255;
constexpr int kValGatewayNode = -1;
constexpr int kValForeignNode = -2;
extern int gValNodeCount;
extern int gValLinkCount;
extern int gValLinkFather[kMaxLinks];
extern int gValLinkChild[kMaxLinks];
extern int gValLinkPrimary[kMaxLinks];  // 1 = primary link
extern int gValGwAddress;
extern int gValNodeType[kMaxNodes];
extern int gValNodeAddress[kMaxNodes];
// Saved per node.
extern int gValSlot[kMaxNodes];
extern int gValNrParent[kMaxNodes];
extern int gValSlotParent[kMaxNodes][3];  // 1 primary, 2 secondary parent; 0 = gateway
extern int gValParentDeg[kMaxNodes][3];   // position among the parent's children
extern int gValNrChild[kMaxNodes];
extern int gValSlotChild[kMaxNodes][kMaxNodeChildren + 1];
extern int gValDescendant[kMaxNodes][9];  // descendant bitmap, or an indicator's parents
extern int gValChildDeg[kMaxNodes];       // two bits of link kind per child
// Saved for the gateway.
extern int gValGwNrChild;
extern int gValGwNodesOnNet;
extern int gValGwSlotChild[kMaxGatewayChildren + 1];
extern int gValGwDegree[9];

// The validation model's reset values.
void resetValidationModel();

// The undo button offers the snapshot of the design tables (SaveUndo by an
// edit sets it, Undo clears it). The main window's button follows it.
extern bool gUndoOffered;

// What the main window shows of the design: the device count label and the
// map after a load (which also lets waiting paint messages run), and the undo
// button. The main window installs its adapter; without one nothing is shown.
class DesignView {
 public:
  virtual ~DesignView() = default;
  virtual void designLoaded() = 0;
  virtual void setUndoEnabled(bool enabled) = 0;
  // The window's progress label and bar (the mesh validation reports on it).
  virtual ProgressView* progressView() = 0;
};
extern DesignView* gDesignView;

// The undo button's state, shown on the main window.
void setUndoOffered(bool offered);

// "12 / 50": the device count and the capacity, as the DESIGN page shows it.
QString DesignDeviceCountText();

// Every count 0 and every entry at its reset value (the model of a fresh
// process); resetDesignGlobals also resets the device types' tables
// (design/DeviceTypes.h) and the validation model, leaves the undo button not
// offered and forgets the view.
void resetDesignModel();
void resetDesignGlobals();
