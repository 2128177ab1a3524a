#pragma once
#include <QPoint>
#include <QRect>

// The geometry of the floor-plan map as plain functions of numbers: where the
// drawing puts arrow heads, pointers, boxes and labels, and which points the
// hit tests and the wall snapping accept. Screen and map coordinates are
// whole pixels; halves and real values are cut toward zero.

// The two points of a link's arrow head, 12 pixels from the link's middle M;
// the head lines run M-b1 and M-b2 and point from the father end (x1, y1)
// towards the child end.
struct ArrowHead {
  QPoint middle;
  QPoint b1;
  QPoint b2;
};
ArrowHead LinkArrowHead(int x1, int y1, int x2, int y2);

// Top-left corner of a text of size w x h placed by a line label: 1 above the
// first point, 2 below the second, 3 left of the first, 4 right of the second
// (the points ordered so that x1 <= x2 and y1 <= y2); `below` moves it down
// by h + 2.
QPoint TextLabelPosition(int placement, int x1, int y1, int x2, int y2, int w, int h, bool below);

// End of a device's orientation pointer, 32 pixels from the device centre:
// orientation 0 points up, then clockwise in steps of 45 degrees; any other
// value points up.
QPoint OrientationPointerEnd(int x, int y, int orientation);
// Types drawn without an orientation pointer (call points, modules, indicators).
bool TypeHasOrientation(int type);

// The device information box: 112 pixels wide; 60 high, 46 more on the
// DIAGNOSTIC page for every device but the gateway, 12 less when the power
// line is hidden. Placed below (0), above (1), left (2) or right (any other)
// of the 64-pixel device cell centred on (x, y).
int InfoBoxHeight(bool diagnosticPage, int deviceIndex, bool hidePower);
QRect InfoBoxRect(int x, int y, int infoPosition, int height);

// Distance tests of a point against a line item (links, walls, the metric
// reference, survey lines), all in map pixels: the point is on the item when
// it lies closer than t to the item's infinite line and inside the item's
// bounding box grown by t on every side (edges included).
double DistanceToLine(double x, double y, int x1, int y1, int x2, int y2);
bool OnLineBand(int x, int y, int x1, int y1, int x2, int y2, double t);
// Square of half-side r around (cx, cy), edges included.
bool InSquare(int x, int y, int cx, int cy, int r);

// Moves (x, y) onto the wall from (x1, y1) to (x2, y2) when it lies within t
// of it: onto an end when it is closer than t to it on both axes, else onto
// the wall's line (the foot of the perpendicular for an oblique wall). False,
// with the point unchanged, when the wall does not catch it.
bool SnapPointToWall(int x1, int y1, int x2, int y2, double t, int& x, int& y);

// A design link by the positions of its devices in the device table.
struct LinkEnds {
  int father = -1;
  int child = -1;
  int type = -1;  // 0 primary, 1 secondary
};
// The one device that hangs from the gateway (device 0) by a primary link
// and has no secondary parent, or -1 when there is none or more than one.
// Only positions 1 .. deviceCount - 1 count.
int SoleGatewayChild(const LinkEnds* links, int linkCount, int deviceCount);
// Whether device i's information box is framed in red: always for the
// gateway; for the device in slot 1 off the DESIGN page; and for the sole
// gateway child on every page.
bool InfoBoxRedFrame(int i, bool designPage, int slot, int soleGatewayChild);
