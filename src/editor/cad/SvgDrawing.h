#pragma once
#include <QString>
#include <QSvgRenderer>

#include <memory>
#include <vector>

#include "editor/cad/CadDocument.h"

// An SVG drawing, drawn by Qt SVG. Its layers are the groups right below the
// root element (the way drawing programs keep layers in SVG), named by their
// label or id. Switching layers rewrites only those groups' start tags (their
// own "display" setting is replaced), so the rest of the file is drawn as it
// was written. Extents are the document's size in millimetres.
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

  // Reads the file; a message instead when it is not an SVG drawing.
  static CadOpenResult open(const QString& path);
  // The same from the file's bytes.
  static CadOpenResult read(const QByteArray& bytes);

 private:
  struct Layer {
    QString name;
    bool visible = true;
    qsizetype tagStart = 0;  // the group's start tag in m_text
    qsizetype tagEnd = 0;    // one past its '>'
    QString tagHead;         // the start tag without display setting and without its end
    bool selfClosing = false;
  };

  bool reload();
  QString visibleText() const;

  QString m_text;
  std::vector<Layer> m_layers;
  QSizeF m_sizeMm;
  std::unique_ptr<QSvgRenderer> m_renderer;
};
