#pragma once
#include <QString>
#include <QSvgRenderer>

#include <memory>
#include <vector>

#include "editor/cad/CadDocument.h"

// An SVG drawing, drawn by Qt SVG from the text SvgRewrite.h writes of the
// file (what the renderer follows is what was measured). Its layers are the
// groups right below the root element (the way drawing programs keep layers
// in SVG), named by their label or id. The written text is kept in pieces cut
// where each layer's display setting goes, so switching a layer joins the
// pieces once and hands them to a new renderer. Extents are the document's
// size in millimetres.
class SvgDrawing final : public CadDocument {
 public:
  QStringList layoutNames() const override;
  int defaultLayoutIndex() const override { return 0; }
  void setCurrentLayout(int) override {}
  int currentLayout() const override { return 0; }
  int layerCount() const override { return static_cast<int>(m_layers.size()); }
  CadLayer layer(int index) const override;
  void setLayerVisible(int index, bool visible) override;
  CadUnits units() const override { return CadUnits::Millimetres; }
  QSizeF box() const override { return m_sizeMm; }
  bool draw(QPainter& painter, const QRect& target, const QColor& background) const override;

  // Reads the file; a message instead when it is not an SVG drawing or
  // nests or repeats its elements past the renderer's limits. Pictures named
  // by a relative path are looked up beside the file.
  static CadOpenResult open(const QString& path);
  // The same from the file's bytes; `folder` is where relative picture names
  // are looked up (none when empty: such pictures are left out).
  static CadOpenResult read(const QByteArray& bytes, const QString& folder = {});

 private:
  struct Layer {
    QString name;
    bool visible = true;
  };

  bool reload();
  QString visibleText() const;

  std::vector<QString> m_pieces;  // layer k's display setting goes between pieces k and k + 1
  std::vector<Layer> m_layers;
  QSizeF m_sizeMm;
  std::unique_ptr<QSvgRenderer> m_renderer;
};
