/*
 * Stores each shape in two steps: the geometry goes into the model's list of lines, paths or
 * texts, then add() appends an entity that refers to it by kind and list index. The geometry must
 * therefore be stored first, as the index is taken from the list's new size.
 */
#include "editor/cad/CadBuilder.h"

int CadBuilder::layer(const QString& name, QRgb colour) {
  const auto it = m_layers.constFind(name);
  // A known name keeps the colour it was made with; the colour passed now is ignored.
  if (it != m_layers.constEnd()) return it.value();
  DxfLayer l;
  l.name = name;
  l.color.isRgb = true;
  l.color.rgb = colour;
  m_d.m_layers.push_back(l);
  const int index = static_cast<int>(m_d.m_layers.size()) - 1;
  m_layers.insert(name, index);
  return index;
}

DxfEntity& CadBuilder::add(DxfKind kind, int layer, QRgb colour, int index) {
  DxfEntity e;
  e.kind = kind;
  e.layer = layer;
  e.color.isRgb = true;
  e.color.rgb = colour;
  e.index = index;
  m_d.m_model.entities.push_back(e);
  return m_d.m_model.entities.back();
}

void CadBuilder::path(int layer, QRgb colour, double width, const QPainterPath& p) {
  if (p.isEmpty()) return;
  // Only counts: the outline is stored even past the limit, so a reader has to ask withinLimits()
  // itself.
  spend(p.elementCount());
  // A single straight line is kept as a line: it draws much faster.
  if (p.elementCount() == 2 && p.elementAt(0).isMoveTo() && p.elementAt(1).isLineTo()) {
    m_d.m_model.lines.emplace_back(QPointF(p.elementAt(0)), QPointF(p.elementAt(1)));
    DxfEntity& e = add(DxfKind::Line, layer, colour, static_cast<int>(m_d.m_model.lines.size()) - 1);
    e.width = static_cast<float>(width > 0 ? width : 0);
    return;
  }
  m_d.m_model.paths.push_back(p);
  DxfEntity& e = add(DxfKind::Path, layer, colour, static_cast<int>(m_d.m_model.paths.size()) - 1);
  e.width = static_cast<float>(width > 0 ? width : 0);
}

void CadBuilder::fill(int layer, QRgb colour, const QPainterPath& p) {
  if (p.isEmpty()) return;
  spend(p.elementCount());
  m_d.m_model.paths.push_back(p);
  // Fills and outlines share the paths list; only the entity's kind tells them apart.
  add(DxfKind::Fill, layer, colour, static_cast<int>(m_d.m_model.paths.size()) - 1);
}

void CadBuilder::text(int layer, QRgb colour, const DxfText& t) {
  if (t.text.isEmpty()) return;
  // A text costs one item plus one per character, so "PUMP" costs 5.
  spend(1 + t.text.size());
  m_d.m_model.texts.push_back(t);
  add(DxfKind::Text, layer, colour, static_cast<int>(m_d.m_model.texts.size()) - 1);
}
