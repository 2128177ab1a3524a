#include "editor/cad/DxfDrawing.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "editor/cad/CadColors.h"
#include "editor/cad/DxfGeometry.h"

namespace {

// Block references nest at most this deep; deeper ones draw nothing (the
// reader refuses a block that inserts itself).
constexpr int kMaxBlockDepth = 16;
// Texts below this capital height on the screen are left out (unreadable).
constexpr double kMinTextPixels = 1.5;
constexpr double kMaxTextPixels = 20000.0;
// The work of drawing, in steps of about an eighth of a microsecond on a
// current machine, so that the limit of one picture is a few seconds:
// - every entity costs its test, and more as it is drawn;
// - lines, arcs and curves cost by their length on the picture;
// - a character costs a fixed part and more by the square of its height
//   (large text is filled as outlines); heights beyond the picture count as
//   the picture's;
// - every copy of a block reference costs its placement.
constexpr long long kEntityStep = 1;
constexpr double kPixelsPerStep = 32.0;
constexpr double kGlyphSteps = 16.0;
constexpr double kGlyphPixelsPerStep = 40.0;
constexpr double kTextCostHeight = 4096.0;
constexpr long long kArcSteps = 4;
constexpr long long kCopySteps = 8;

long long lengthSteps(double pixels) {
  return std::isfinite(pixels) ? static_cast<long long>(std::min(pixels, 1e9) / kPixelsPerStep) : 0;
}
// Multi-line texts step 5/3 of the text height per line.
constexpr double kLineSpacing = 5.0 / 3.0;
// Rough width of a character relative to the text height, for extents.
constexpr double kCharWidth = 0.75;

// States of a block while its extents are worked out.
constexpr int kBoundsUnknown = 0;
constexpr int kBoundsBusy = 1;
constexpr int kBoundsDone = 2;

QRectF unite(const QRectF& a, const QRectF& b) {
  if (a.isNull()) return b;
  if (b.isNull()) return a;
  return a.united(b);
}

bool finiteRect(const QRectF& r) {
  return std::isfinite(r.left()) && std::isfinite(r.top()) && std::isfinite(r.width()) &&
         std::isfinite(r.height());
}

// The bounds of a line as a rectangle that QRectF::united keeps even when the
// line is horizontal or vertical (a null rectangle would be dropped).
QRectF lineBounds(const QLineF& line) {
  const double x0 = std::min(line.x1(), line.x2());
  const double y0 = std::min(line.y1(), line.y2());
  const double w = std::abs(line.x2() - line.x1());
  const double h = std::abs(line.y2() - line.y1());
  return QRectF(x0, y0, std::max(w, 1e-9), std::max(h, 1e-9));
}

// Corners of a text's box in its own frame (x along the text, y up), from
// the characters' count: exact enough for extents, needs no font.
QRectF approxTextBox(const DxfText& t) {
  const QStringList lines = t.text.split(u'\n');
  int longest = 0;
  for (const QString& line : lines) longest = std::max(longest, static_cast<int>(line.size()));
  const double w = longest * kCharWidth * t.height * std::abs(t.xScale);
  const double step = kLineSpacing * t.height;
  const double blockHeight = t.height + (lines.size() - 1) * step;
  double x0 = 0;
  if (t.hAlign == 1) x0 = -w / 2;
  if (t.hAlign == 2) x0 = -w;
  double top = t.height;  // top of the first line above the first baseline
  if (t.vAlign == 3) top = 0;
  if (t.vAlign == 2) top = blockHeight / 2;
  if (t.vAlign == 1) top = blockHeight;
  return QRectF(x0, top - blockHeight, std::max(w, 1e-9), blockHeight);
}

QTransform textFrame(const DxfText& t) {
  QTransform m;
  m.translate(t.position.x(), t.position.y());
  m.rotate(t.angle);
  return m;
}

}  // namespace

QTransform DxfInsert::transform(int col, int row) const {
  QTransform m;
  m.translate(position.x(), position.y());
  m.rotate(angle);
  m.translate(col * colSpacing, row * rowSpacing);
  m.scale(scaleX, scaleY);
  m.translate(-base.x(), -base.y());
  return m;
}

QStringList DxfDrawing::layoutNames() const {
  QStringList names;
  if (!m_layouts.empty()) {
    for (const DxfLayout& layout : m_layouts) names << cadLayoutName(layout.name);
    return names;
  }
  names << cadLayoutName(QStringLiteral("Model"));
  if (!m_paper.entities.empty()) names << cadLayoutName(QStringLiteral("Paper space"));
  return names;
}

const DxfSpace* DxfDrawing::currentSpace() const {
  const int space = m_layouts.empty() ? m_layout : m_layouts[static_cast<size_t>(m_layout)].space;
  if (space == 0) return &m_model;
  if (space == 1) return &m_paper;
  if (space >= 2 && space - 2 < static_cast<int>(m_blocks.size())) return &m_blocks[static_cast<size_t>(space - 2)];
  return nullptr;
}

QRectF DxfDrawing::currentBounds() const {
  const DxfSpace* space = currentSpace();
  if (space == &m_model) return m_modelBounds;
  if (space == &m_paper) return m_paperBounds;
  if (!space) return {};
  const auto block = static_cast<size_t>(space - m_blocks.data());
  return block < m_blockBounds.size() ? m_blockBounds[block] : QRectF();
}

void DxfDrawing::setCurrentLayout(int index) {
  if (index >= 0 && index < layoutNames().size()) m_layout = index;
}

CadLayer DxfDrawing::layer(int index) const {
  if (index < 0 || index >= layerCount()) return {};
  const DxfLayer& l = m_layers[static_cast<size_t>(index)];
  return {l.name, l.visible};
}

void DxfDrawing::setLayerVisible(int index, bool visible) {
  if (index >= 0 && index < layerCount()) m_layers[static_cast<size_t>(index)].visible = visible;
}

QRectF DxfDrawing::extents() const {
  QRectF r = currentBounds();
  if (r.isNull() || !finiteRect(r)) return {};
  // A drawing that is one straight horizontal or vertical line still gets
  // an aspect: its thin side becomes a hundredth of its long side.
  if (r.width() < r.height() / 100) r.adjust(-r.height() / 200, 0, r.height() / 200, 0);
  if (r.height() < r.width() / 100) r.adjust(0, -r.width() / 200, 0, r.width() / 200);
  return r;
}

QSizeF DxfDrawing::box() const {
  const QRectF r = extents();
  return r.isNull() ? QSizeF(0, 0) : r.size();
}

namespace {

// Bounds of a space's own entities, its block references left out.
QRectF ownBounds(const DxfSpace& space) {
  QRectF r;
  for (const QLineF& line : space.lines) r = unite(r, lineBounds(line));
  for (const DxfArc& arc : space.arcs) r = unite(r, arcBounds(arc.centre, arc.radius, arc.start, arc.sweep));
  for (const QPainterPath& path : space.paths) r = unite(r, path.boundingRect());
  for (const DxfText& t : space.texts) r = unite(r, textFrame(t).mapRect(approxTextBox(t)));
  for (const DxfViewport& v : space.viewports) r = unite(r, v.rect);
  return r;
}

// `r` grown by a reference to a block whose extents are `inner`.
QRectF withInsert(const QRectF& r, const DxfInsert& ins, const QRectF& inner) {
  if (inner.isNull()) return r;
  // The outer copies of an array hold its extents.
  QRectF grown = unite(r, ins.transform(0, 0).mapRect(inner));
  grown = unite(grown, ins.transform(ins.cols - 1, 0).mapRect(inner));
  grown = unite(grown, ins.transform(0, ins.rows - 1).mapRect(inner));
  return unite(grown, ins.transform(ins.cols - 1, ins.rows - 1).mapRect(inner));
}

QRectF finiteOrNull(const QRectF& r) {
  return finiteRect(r) ? r : QRectF();
}

}  // namespace

void DxfDrawing::finish() {
  // Blocks may nest as deep as the file likes, so the walk keeps its own
  // stack: a block's extents are known once those of every block it
  // references are. A block met again while it is still open contains
  // itself and adds nothing.
  struct Open {
    size_t block;
    size_t nextInsert;
    QRectF bounds;
  };
  std::vector<int> state(m_blocks.size(), kBoundsUnknown);
  m_blockBounds.assign(m_blocks.size(), QRectF());
  std::vector<Open> open;
  for (size_t root = 0; root < m_blocks.size(); ++root) {
    if (state[root] != kBoundsUnknown) continue;
    state[root] = kBoundsBusy;
    open.push_back({root, 0, ownBounds(m_blocks[root])});
    while (!open.empty()) {
      Open& top = open.back();
      const std::vector<DxfInsert>& inserts = m_blocks[top.block].inserts;
      if (top.nextInsert == inserts.size()) {
        m_blockBounds[top.block] = finiteOrNull(top.bounds);
        state[top.block] = kBoundsDone;
        open.pop_back();
        continue;
      }
      const DxfInsert& ins = inserts[top.nextInsert];
      if (ins.block >= 0 && ins.block < static_cast<int>(m_blocks.size())) {
        const auto b = static_cast<size_t>(ins.block);
        if (state[b] == kBoundsUnknown) {
          // Come back to this reference once the block's extents are known.
          state[b] = kBoundsBusy;
          open.push_back({b, 0, ownBounds(m_blocks[b])});
          continue;
        }
        if (state[b] == kBoundsDone) top.bounds = withInsert(top.bounds, ins, m_blockBounds[b]);
      }
      ++top.nextInsert;
    }
  }
  m_modelBounds = spaceBounds(m_model);
  m_paperBounds = spaceBounds(m_paper);
}

QRectF DxfDrawing::spaceExtents(int space) const {
  if (space == 0) return m_modelBounds;
  if (space == 1) return m_paperBounds;
  if (space >= 2 && space - 2 < static_cast<int>(m_blockBounds.size())) return m_blockBounds[static_cast<size_t>(space - 2)];
  return {};
}

QRectF DxfDrawing::spaceBounds(const DxfSpace& space) const {
  QRectF r = ownBounds(space);
  for (const DxfInsert& ins : space.inserts) {
    if (ins.block < 0 || ins.block >= static_cast<int>(m_blocks.size())) continue;
    r = withInsert(r, ins, m_blockBounds[static_cast<size_t>(ins.block)]);
  }
  return finiteOrNull(r);
}

// The work of one picture is counted in steps (see cadDrawWorkLimitText);
// the drawing stops where the limit is reached, so no input keeps the
// program busy for more than a few seconds.
struct DxfDrawing::DrawContext {
  QPainter* painter;
  QColor background;
  QRectF device;
  long long budget = kCadDrawWorkLimit;
  QRgb penRgb = 0;
  float penWidth = 0;
  bool penSet = false;
  QFont font;
  QFontMetricsF metrics{QFont()};
  bool inViewport = false;  // the model seen through a viewport shows no viewports

  // Curves far outside the picture are not flattened for nothing.
  bool visible(const QPainter& p, const QPainterPath& path) const {
    return device.isNull() || p.transform().mapRect(path.controlPointRect()).adjusted(-1, -1, 1, 1).intersects(device);
  }
  // A path costs its points and its extent on the picture.
  static long long pathSteps(const QPainter& p, const QPainterPath& path) {
    const QRectF onPicture = p.transform().mapRect(path.controlPointRect());
    return path.elementCount() + lengthSteps(2 * (onPicture.width() + onPicture.height()));
  }

  void usePen(const QColor& color, float width = 0) {
    if (penSet && penRgb == color.rgb() && penWidth == width) return;
    // Width 0 is cosmetic: one pixel at any zoom; other widths are in drawing
    // units and scale with the picture.
    QPen pen(color, width);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);  // fills name their colour themselves
    penRgb = color.rgb();
    penWidth = width;
    penSet = true;
  }
};

bool DxfDrawing::draw(QPainter& painter, const QRect& target, const QColor& background) const {
  const QRectF ext = extents();
  if (ext.isNull() || target.width() <= 0) return true;
  const double s = target.width() / ext.width();
  if (!std::isfinite(s) || s <= 0) return true;

  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.translate(target.left(), target.top());
  painter.scale(s, -s);
  painter.translate(-ext.left(), -ext.bottom());

  DrawContext ctx;
  ctx.painter = &painter;
  ctx.background = background;
  const QPaintDevice* dev = painter.device();
  ctx.device = dev ? QRectF(0, 0, dev->width(), dev->height()) : QRectF();
  ctx.font.setPixelSize(100);
  ctx.metrics = QFontMetricsF(ctx.font);
  painter.setFont(ctx.font);
  if (const DxfSpace* space = currentSpace()) drawSpace(ctx, *space, -1, cadIndexColor(7, background), 0);
  painter.restore();
  return ctx.budget >= 0;
}

void DxfDrawing::drawSpace(DrawContext& ctx, const DxfSpace& space, int inheritLayer,
                           const QColor& inheritColor, int depth) const {
  QPainter& p = *ctx.painter;
  // Pens thinner than this on the picture draw as the one-pixel line, which
  // looks the same and is far quicker than an outline of the stroke.
  const double pixelsPerUnit = std::sqrt(std::abs(p.transform().determinant()));
  const auto penWidth = [pixelsPerUnit](const DxfEntity& e) {
    return e.width * pixelsPerUnit < 1.5 ? 0.0f : e.width;
  };
  for (const DxfEntity& e : space.entities) {
    ctx.budget -= kEntityStep;
    if (ctx.budget < 0) return;
    // Entities on layer "0" inside a block take the layer of the reference.
    const int layerIndex = (e.layer == 0 && inheritLayer >= 0) ? inheritLayer : e.layer;
    if (layerIndex < 0 || layerIndex >= layerCount()) continue;
    const DxfLayer& layer = m_layers[static_cast<size_t>(layerIndex)];
    if (!layer.visible) continue;

    QColor color;
    if (e.color.isRgb) color = QColor::fromRgb(e.color.rgb);
    else if (e.color.index == 0) color = inheritColor;
    else if (e.color.index == 256) color = layer.color.isRgb ? QColor::fromRgb(layer.color.rgb)
                                                             : cadIndexColor(layer.color.index, ctx.background);
    else color = cadIndexColor(e.color.index, ctx.background);

    const auto i = static_cast<size_t>(e.index);
    switch (e.kind) {
      case DxfKind::Line: {
        const QLineF line = p.transform().map(space.lines[i]);
        ctx.budget -= lengthSteps(std::abs(line.dx()) + std::abs(line.dy()));
        ctx.usePen(color, penWidth(e));
        p.drawLine(space.lines[i]);
        break;
      }
      case DxfKind::Arc: {
        const DxfArc& arc = space.arcs[i];
        const QRectF rect(arc.centre.x() - arc.radius, arc.centre.y() - arc.radius, 2 * arc.radius, 2 * arc.radius);
        const QRectF onPicture = p.transform().mapRect(rect);
        if (!ctx.device.isNull() && !onPicture.adjusted(-1, -1, 1, 1).intersects(ctx.device)) break;
        ctx.budget -= kArcSteps + lengthSteps(2 * (onPicture.width() + onPicture.height()));
        ctx.usePen(color);
        // The drawing's y axis points up, the painter's angles count with y down.
        if (arc.sweep >= 360) p.drawEllipse(rect);
        else p.drawArc(rect, qRound(-arc.start * 16), qRound(-arc.sweep * 16));
        break;
      }
      case DxfKind::Path:
        if (!ctx.visible(p, space.paths[i])) break;
        ctx.budget -= ctx.pathSteps(p, space.paths[i]);
        ctx.usePen(color, penWidth(e));
        p.strokePath(space.paths[i], p.pen());
        break;
      case DxfKind::Fill:
        if (!ctx.visible(p, space.paths[i])) break;
        ctx.budget -= ctx.pathSteps(p, space.paths[i]);
        ctx.usePen(color);
        p.fillPath(space.paths[i], color);
        break;
      case DxfKind::Text:
        ctx.usePen(color);
        drawText(ctx, space.texts[i]);
        break;
      case DxfKind::Viewport: {
        if (ctx.inViewport || &space == &m_model) break;
        const DxfViewport& viewport = space.viewports[i];
        if (!ctx.device.isNull() && !p.transform().mapRect(viewport.rect).intersects(ctx.device)) break;
        p.save();
        p.setClipRect(viewport.rect, Qt::IntersectClip);
        p.setTransform(viewport.transform * p.transform());
        ctx.inViewport = true;
        drawSpace(ctx, m_model, -1, cadIndexColor(7, ctx.background), depth + 1);
        ctx.inViewport = false;
        p.restore();
        ctx.penSet = false;  // the pen is the one from before the viewport again
        break;
      }
      case DxfKind::Insert: {
        const DxfInsert& ins = space.inserts[i];
        if (depth >= kMaxBlockDepth || ins.block < 0 || ins.block >= static_cast<int>(m_blocks.size())) break;
        const QRectF inner = m_blockBounds[static_cast<size_t>(ins.block)];
        if (inner.isNull()) break;
        // Only the placement changes from copy to copy (the pen is the
        // context's, the text keeps its own state).
        const QTransform outer = p.transform();
        for (int row = 0; row < ins.rows; ++row) {
          for (int col = 0; col < ins.cols; ++col) {
            ctx.budget -= kCopySteps;
            if (ctx.budget < 0) {
              p.setTransform(outer);
              return;
            }
            const QTransform m = ins.transform(col, row) * outer;
            if (!ctx.device.isNull() && !m.mapRect(inner).intersects(ctx.device)) continue;
            p.setTransform(m);
            drawSpace(ctx, m_blocks[static_cast<size_t>(ins.block)], layerIndex, color, depth + 1);
          }
        }
        p.setTransform(outer);
        break;
      }
    }
  }
}

void DxfDrawing::drawText(DrawContext& ctx, const DxfText& t) const {
  QPainter& p = *ctx.painter;
  const double pixels = t.height * std::sqrt(std::abs(p.transform().determinant()));
  if (!(pixels >= kMinTextPixels && pixels <= kMaxTextPixels) || t.text.isEmpty()) return;
  // Text far outside the picture costs its test only.
  if (!ctx.device.isNull() &&
      !(textFrame(t) * p.transform()).mapRect(approxTextBox(t)).adjusted(-2, -2, 2, 2).intersects(ctx.device))
    return;
  const double height = std::min(pixels, kTextCostHeight);
  ctx.budget -= static_cast<long long>(t.text.size() * (kGlyphSteps + height * height / kGlyphPixelsPerStep));
  if (ctx.budget < 0) return;
  const double cap = ctx.metrics.capHeight() > 0 ? ctx.metrics.capHeight() : 70.0;
  const double f = t.height / cap;
  const QStringList lines = t.text.split(u'\n');
  const double step = kLineSpacing * cap;
  double first = 0;  // baseline of the first line, font pixels, y down
  if (t.vAlign == 3) first = cap;
  if (t.vAlign == 2) first = (cap - (lines.size() - 1) * step) / 2;
  if (t.vAlign == 1) first = -(lines.size() - 1) * step;
  // Only the placement changes from text to text (the font is set once for
  // the whole drawing).
  const QTransform outer = p.transform();
  QTransform local;
  local.translate(t.position.x(), t.position.y());
  local.rotate(t.angle);
  local.scale(f * t.xScale, -f);
  p.setTransform(local * outer);
  for (int n = 0; n < lines.size(); ++n) {
    double x = 0;
    if (t.hAlign != 0) {
      const double w = ctx.metrics.horizontalAdvance(lines[n]);
      x = t.hAlign == 1 ? -w / 2 : -w;
    }
    p.drawText(QPointF(x, first + n * step), lines[n]);
  }
  p.setTransform(outer);
}
