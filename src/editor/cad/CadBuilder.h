#pragma once
#include <QHash>
#include <QPainterPath>
#include <QRgb>
#include <QString>

#include "editor/cad/DxfDrawing.h"

// Fills a DxfDrawing's model space from the readers of the plotter and
// metafile formats, which have no layers or blocks of their own: every
// entity gets a true colour and a pen width, and layers are made on demand
// (the readers name one per pen or per colour so that a user can switch them).
//
// The builder also counts what a file asks to be drawn, so that no file can
// make the reader build more than a picture could ever show.
class CadBuilder {
 public:
  // Points, texts and fills a drawing of these formats may hold at most.
  static constexpr long long kMaxItems = 20'000'000;

  explicit CadBuilder(DxfDrawing& drawing) : m_d(drawing) {}

  // The layer of that name, made with the colour when it is new.
  int layer(const QString& name, QRgb colour);

  // A stroked outline (one or more figures); width in drawing units, 0 for
  // the thinnest line the picture can show.
  void path(int layer, QRgb colour, double width, const QPainterPath& path);
  void fill(int layer, QRgb colour, const QPainterPath& path);
  void text(int layer, QRgb colour, const DxfText& text);

  // False once the file asked for more than kMaxItems.
  bool withinLimits() const { return m_items <= kMaxItems; }
  // Counts items that a reader makes; false when the limit is passed.
  bool spend(long long items) {
    m_items += items;
    return withinLimits();
  }
  bool empty() const { return m_d.m_model.entities.empty(); }

 private:
  DxfEntity& add(DxfKind kind, int layer, QRgb colour, int index);

  DxfDrawing& m_d;
  QHash<QString, int> m_layers;
  long long m_items = 0;
};
