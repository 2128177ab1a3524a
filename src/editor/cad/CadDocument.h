#pragma once
#include <QColor>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>

class QPainter;

// Units a drawing reports for its extents: its drawing unit is taken as one
// millimetre or one inch (the view shows the drawing at that physical size
// at zoom 100 %).
enum class CadUnits { Millimetres = 1, Inches = 2 };

// One layer of a drawing as the layer list shows it.
struct CadLayer {
  QString name;
  bool visible = true;
};

// The longest layout name a drawing hands out (longer names are cut).
constexpr int kCadLayoutNameMax = 100;

// An open CAD drawing, whatever its format: its layouts, its layers with
// their visibility, its units and extents, and the drawing of the current
// layout into a rectangle. Each file format has its own backend behind this
// interface (built into the program: nothing is loaded at run time).
class CadDocument {
 public:
  virtual ~CadDocument() = default;

  virtual QStringList layoutNames() const = 0;
  virtual int defaultLayoutIndex() const = 0;
  // Makes a layout current; an index out of range is ignored.
  virtual void setCurrentLayout(int index) = 0;
  virtual int currentLayout() const = 0;

  virtual int layerCount() const = 0;
  // An index out of range gives an empty, visible layer.
  virtual CadLayer layer(int index) const = 0;
  virtual void setLayerVisible(int index, bool visible) = 0;

  virtual CadUnits units() const = 0;
  // Width and height of the current layout in drawing units; 0 x 0 when the
  // layout draws nothing.
  virtual QSizeF box() const = 0;

  // Draws the current layout with its visible layers so that the layout's
  // extents fill `target` horizontally (the scale of x is used for y too, so
  // the drawing keeps its aspect). `background` lets a backend keep its
  // "foreground" colour readable on dark backgrounds. False when the drawing
  // was cut short because it needs more work than one picture may take
  // (cadDrawWorkLimitText says how much that is).
  virtual bool draw(QPainter& painter, const QRect& target, const QColor& background) const = 0;
};

// Result of opening a drawing: the drawing, or a message that says why not.
struct CadOpenResult {
  std::unique_ptr<CadDocument> document;
  QString error;  // translated, for the error box; empty on success
};

// Opens a drawing by its file name's extension (content is checked too):
// DXF, SVG, HP-GL plot files and CGM metafiles have backends; DWG, which the
// open filter lists too, gets an "unsupported format" message.
CadOpenResult openCadDrawing(const QString& path);

// Reads a file of at most `maxBytes` and hands its bytes to a format's reader;
// a message instead when it cannot be read or is larger.
CadOpenResult openCadFile(const QString& path, qint64 maxBytes, CadOpenResult (*read)(const QByteArray&));

// Cuts a layout name to what a drawing hands out.
QString cadLayoutName(const QString& name);

// The work one picture of a drawing may take, in the steps of
// CadDocument::draw, and its explanation for the user (translated).
constexpr long long kCadDrawWorkLimit = 40'000'000;
QString cadDrawWorkLimitText();
