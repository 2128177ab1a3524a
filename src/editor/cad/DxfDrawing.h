#pragma once
#include <QByteArray>
#include <QLineF>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QRgb>
#include <QString>
#include <QTransform>

#include <vector>

#include "editor/cad/CadDocument.h"

// Colour of a DXF entity or layer: a palette index (256 = the layer's colour,
// 0 = the inserting block reference's colour) or a true colour.
struct DxfColor {
  int index = 256;
  bool isRgb = false;
  QRgb rgb = 0;
};

enum class DxfKind : unsigned char { Line, Path, Fill, Text, Insert, Arc, Viewport };

// One entity of a space: its kind, layer and colour, and its place in the
// space's array of that kind.
struct DxfEntity {
  DxfKind kind = DxfKind::Line;
  int layer = 0;
  DxfColor color;
  int index = 0;
  // Pen width of lines and outlines in drawing units; 0 draws the thinnest
  // line the picture shows (DXF entities always are).
  float width = 0;
};

// A circular arc (or a whole circle: a sweep of 360), angles in degrees
// counter-clockwise from the x axis, in drawing units (y up).
struct DxfArc {
  QPointF centre;
  double radius = 0;
  double start = 0;
  double sweep = 360;
};

// A single-line or multi-line text, in drawing units.
struct DxfText {
  QPointF position;      // insertion point (or alignment point, see alignment)
  double height = 1.0;   // capital height
  double xScale = 1.0;
  double angle = 0.0;    // degrees, counter-clockwise
  int hAlign = 0;        // 0 left, 1 centre, 2 right
  int vAlign = 0;        // 0 baseline, 1 bottom, 2 middle, 3 top
  QString text;          // lines separated by '\n'
};

// A block reference, possibly an array of cols x rows copies.
struct DxfInsert {
  int block = -1;
  QPointF position;
  QPointF base;          // the block's base point
  double scaleX = 1.0;
  double scaleY = 1.0;
  double angle = 0.0;    // degrees
  int cols = 1;
  int rows = 1;
  double colSpacing = 0.0;
  double rowSpacing = 0.0;

  // Placement of copy (col, row).
  QTransform transform(int col, int row) const;
};

// A window of a paper layout onto model space (a plan view): the model is
// drawn through `transform` into the paper rectangle `rect` and cut by it.
struct DxfViewport {
  QRectF rect;
  QTransform transform;  // model space to paper space
};

// The entities of model space, paper space or one block.
struct DxfSpace {
  QString name;
  QPointF base;  // a block's base point
  std::vector<DxfEntity> entities;
  std::vector<QLineF> lines;
  std::vector<QPainterPath> paths;   // outlines (Path) and filled areas (Fill)
  std::vector<DxfText> texts;
  std::vector<DxfInsert> inserts;
  std::vector<DxfArc> arcs;
  std::vector<DxfViewport> viewports;
};

// A layout as the layout list offers it: its name and the space it draws.
struct DxfLayout {
  QString name;
  // 0 model space, 1 paper space (the active paper layout, whose entities
  // the file keeps among its entities), 2 + n block n (a paper layout's own
  // block).
  int space = 0;
};

struct DxfLayer {
  QString name;
  DxfColor color;       // never 256 or 0
  bool storedOff = false;
  bool visible = true;
};

// A DXF drawing read into memory: layers, blocks, model space, paper space
// and the drawing's named layouts. Without named layouts (old files, plot
// files and metafiles): "Model", then "Paper space" when it holds anything.
class DxfDrawing final : public CadDocument {
 public:
  QStringList layoutNames() const override;
  int defaultLayoutIndex() const override { return 0; }
  void setCurrentLayout(int index) override;
  int currentLayout() const override { return m_layout; }
  int layerCount() const override { return static_cast<int>(m_layers.size()); }
  CadLayer layer(int index) const override;
  void setLayerVisible(int index, bool visible) override;
  CadUnits units() const override { return m_units; }
  QSizeF box() const override;
  bool draw(QPainter& painter, const QRect& target, const QColor& background) const override;

  // Extents of the current layout in drawing coordinates (y up); null when
  // nothing is drawn.
  QRectF extents() const;

  // Filled by the reader.
  std::vector<DxfLayer> m_layers;
  std::vector<DxfSpace> m_blocks;
  DxfSpace m_model;
  DxfSpace m_paper;
  std::vector<DxfLayout> m_layouts;
  CadUnits m_units = CadUnits::Millimetres;

  // Called after reading: works out the extents of every space.
  void finish();
  // Extents of a space as finish() found them, the space numbered as in
  // DxfLayout; null when it has none.
  QRectF spaceExtents(int space) const;

 private:
  struct DrawContext;
  // Extents of model or paper space once every block's are known.
  QRectF spaceBounds(const DxfSpace& space) const;
  void drawSpace(DrawContext& ctx, const DxfSpace& space, int inheritLayer, const QColor& inheritColor,
                 int depth) const;
  void drawText(DrawContext& ctx, const DxfText& text) const;
  // The space of the current layout, and its extents; null when it has none.
  const DxfSpace* currentSpace() const;
  QRectF currentBounds() const;

  int m_layout = 0;
  std::vector<QRectF> m_blockBounds;
  QRectF m_modelBounds;
  QRectF m_paperBounds;
};

// Reads an ASCII DXF file of any version. A file that is not a DXF drawing,
// a binary DXF and a cut-off or damaged file give a message instead.
CadOpenResult openDxfDrawing(const QString& path);
// The same from the file's bytes (the benchmark reads drawings it makes).
CadOpenResult readDxfDrawing(const QByteArray& bytes);
