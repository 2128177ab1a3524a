#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QStringList>

#include "editor/cad/CadDocument.h"

// The converter's picture is rendered into a square of this many pixels and
// never saved larger.
constexpr int kCadRenderSize = 4096;

// The zoom list: "10%" .. "500%" in steps of 10, then "600%" .. "1000%",
// "1500%", "2000%", "3000%", "4000%", "5000%".
QStringList cadScaleItems();
// Position of "100%" in the zoom list.
constexpr int kCadScaleDefaultIndex = 9;
// The zoom factor of a zoom-list text ("150%" gives 1.5); 0 when the text is
// not such a number.
double cadZoomFromItem(const QString& item);

// Drawing units per screen pixel, from the screen's physical width in
// millimetres and its width in pixels. A screen that reports no size counts
// as 96 pixels per inch.
double cadUnitsPerPixel(CadUnits units, double screenWidthMm, int screenWidthPixels);

// Where the view draws a drawing of extents `box`: from the pan offset, as
// wide as the drawing is at `zoom` (at 1.0 its physical size on the screen),
// as high as its aspect asks. Empty when the drawing has no extents.
QRect cadViewRect(const QPoint& panOffset, const QSizeF& box, double unitsPerPixel, double zoom);

// The rectangle from (0, 0) that fits a paint box with the drawing's aspect
// (used for a paint that comes before the view is set up).
QRect cadFitRect(const QSize& paintBox, const QSizeF& box);

// Zoom, pan and drag state of the converter's view. The form keeps one and
// forwards the mouse to it; the painting reads it.
class CadViewState {
 public:
  double zoom() const { return m_zoom; }
  double previousZoom() const { return m_previousZoom; }
  QPoint panOffset() const { return m_panOffset; }
  QPoint dragPoint() const { return m_dragPoint; }
  bool panTool() const { return m_panTool; }

  // A new zoom: the pan offsets scale by new / previous zoom (truncated).
  void applyZoom(double newZoom);
  // Pan offset, pan start point and pan start offset back to (0, 0).
  void autoCentre();
  void setPanTool(bool on) { m_panTool = on; }

  // Pan tool: the left button pressed and moved.
  void panPress(const QPoint& mouse);
  void panMove(const QPoint& mouse);

  // Scroll drag (pan tool off): the press records the drag point when none is
  // recorded; a move more than 8 pixels away from it gives scroll steps of 48
  // (down and right positive) and makes the mouse the new drag point; the
  // release clears it.
  void dragPress(const QPoint& mouse);
  QPoint dragMove(const QPoint& mouse);
  void dragRelease() { m_dragPoint = QPoint(-1, -1); }

 private:
  double m_zoom = 1.0;
  double m_previousZoom = 1.0;
  QPoint m_panOffset;
  QPoint m_panStartPoint;
  QPoint m_panStartOffset;
  QPoint m_dragPoint{-1, -1};
  bool m_panTool = false;
};
