// Reading DXF files into a DxfDrawing through dxflib.
//
// dxflib trusts the counts a file states (vertices, knots, ...) and reserves
// memory for them before it reads the items; a damaged file can so ask for
// gigabytes. Every file therefore passes a check of its own first: it must be
// pairs of a whole-number group code and a value from "SECTION" to "EOF",
// and counts that promise more items than the file has left are cut down.

#include <QFile>
#include <QHash>

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "app/frmHelperU.h"
#include "editor/cad/DxfDrawing.h"
#include "editor/cad/DxfGeometry.h"
#include "editor/cad/DxfText.h"

namespace {

// Larger files are refused before they are read into memory.
constexpr qint64 kMaxDxfBytes = qint64(1) << 30;

QString decoded(const std::string& s) { return dxfText(QByteArray::fromStdString(s)); }

DxfColor colorOf(const DL_Attributes& a) {
  DxfColor c;
  if (a.getColor24() >= 0) {
    c.isRgb = true;
    c.rgb = qRgb((a.getColor24() >> 16) & 0xFF, (a.getColor24() >> 8) & 0xFF, a.getColor24() & 0xFF);
  } else {
    c.index = std::abs(a.getColor());
    if (c.index > 256) c.index = 256;
  }
  return c;
}

bool finite(double a) { return std::isfinite(a); }
bool finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

class Reader final : public DL_CreationAdapter {
 public:
  explicit Reader(DxfDrawing& drawing) : m_d(drawing) {
    m_d.m_layers.push_back({QStringLiteral("0"), DxfColor{7, false, 0}, false, true});
    m_layerIndex.insert(QStringLiteral("0"), 0);
  }

  void finishAll() {
    finishPolyline();
    // Block references find their blocks by name once every block is known.
    auto resolve = [this](DxfSpace& space, const std::vector<QString>& names) {
      for (size_t i = 0; i < space.inserts.size() && i < names.size(); ++i) {
        DxfInsert& ins = space.inserts[i];
        ins.block = m_blockIndex.value(names[i].toUpper(), -1);
        if (ins.block >= 0) ins.base = m_d.m_blocks[static_cast<size_t>(ins.block)].base;
      }
    };
    resolve(m_d.m_model, m_insertNames[&m_d.m_model]);
    resolve(m_d.m_paper, m_insertNames[&m_d.m_paper]);
    for (DxfSpace& block : m_d.m_blocks) resolve(block, m_insertNames[&block]);
    if (m_insUnits >= 1) {
      static const int kImperial[] = {1, 2, 3, 8, 9, 10};
      m_d.m_units = std::find(std::begin(kImperial), std::end(kImperial), m_insUnits) != std::end(kImperial)
                        ? CadUnits::Inches
                        : CadUnits::Millimetres;
    } else {
      m_d.m_units = m_measurement == 0 ? CadUnits::Inches : CadUnits::Millimetres;
    }
    m_d.finish();
  }

  void setVariableInt(const std::string& key, int value, int) override {
    if (key == "$INSUNITS") m_insUnits = value;
    if (key == "$MEASUREMENT") m_measurement = value;
  }

  void addLayer(const DL_LayerData& data) override {
    const QString name = decoded(data.name);
    const int index = layerIndex(name);
    DxfLayer& layer = m_d.m_layers[static_cast<size_t>(index)];
    layer.color = colorOf(attributes);
    if (layer.color.index == 0 || layer.color.index == 256) layer.color.index = 7;
    // A negative colour number is how a file stores a layer switched off.
    layer.storedOff = attributes.getColor() < 0 || data.off;
    layer.visible = !layer.storedOff;
  }

  void addBlock(const DL_BlockData& data) override {
    finishPolyline();
    const QString name = decoded(data.name);
    const QString key = name.toUpper();
    if (key.startsWith(QLatin1String("*MODEL_SPACE")) || key.startsWith(QLatin1String("$MODEL_SPACE"))) {
      m_space = &m_d.m_model;
    } else if (key == QLatin1String("*PAPER_SPACE") || key == QLatin1String("$PAPER_SPACE")) {
      m_space = &m_d.m_paper;
    } else {
      if (m_blockIndex.contains(key)) {  // a second definition of a name: ignored
        m_space = &m_discard;
        return;
      }
      m_blockIndex.insert(key, static_cast<int>(m_d.m_blocks.size()));
      m_d.m_blocks.push_back(DxfSpace{});
      m_d.m_blocks.back().name = name;
      m_space = &m_d.m_blocks.back();
      m_d.m_blocks.back().base = QPointF(finite(data.bpx) ? data.bpx : 0, finite(data.bpy) ? data.bpy : 0);
    }
    m_inBlock = true;
  }

  void endBlock() override {
    finishPolyline();
    m_inBlock = false;
    m_space = nullptr;
  }

  void addLine(const DL_LineData& d) override {
    finishPolyline();
    if (!finite(d.x1, d.y1) || !finite(d.x2, d.y2)) return;
    DxfSpace& s = target();
    add(s, DxfKind::Line, s.lines.size());
    s.lines.emplace_back(d.x1, d.y1, d.x2, d.y2);
  }

  void addArc(const DL_ArcData& d) override {
    finishPolyline();
    if (!finite(d.cx, d.cy) || !finite(d.radius) || !finite(d.angle1, d.angle2) || d.radius <= 0) return;
    double sweep = std::fmod(d.angle2 - d.angle1, 360.0);
    if (sweep <= 0) sweep += 360.0;
    const QRectF rect(d.cx - d.radius, d.cy - d.radius, 2 * d.radius, 2 * d.radius);
    QPainterPath path;
    path.arcMoveTo(rect, -d.angle1);
    path.arcTo(rect, -d.angle1, -sweep);
    addPath(DxfKind::Path, path);
  }

  void addCircle(const DL_CircleData& d) override {
    finishPolyline();
    if (!finite(d.cx, d.cy) || !finite(d.radius) || d.radius <= 0) return;
    QPainterPath path;
    path.addEllipse(QPointF(d.cx, d.cy), d.radius, d.radius);
    addPath(DxfKind::Path, path);
  }

  void addEllipse(const DL_EllipseData& d) override {
    finishPolyline();
    if (!finite(d.cx, d.cy) || !finite(d.mx, d.my) || !finite(d.ratio) || !finite(d.angle1, d.angle2)) return;
    QPainterPath path;
    appendPoints(path, ellipsePoints(QPointF(d.cx, d.cy), QPointF(d.mx, d.my), d.ratio, d.angle1, d.angle2), true);
    addPath(DxfKind::Path, path);
  }

  void addSpline(const DL_SplineData& d) override {
    finishPolyline();
    m_spline = PendingSpline{};
    m_spline.active = true;
    m_spline.degree = static_cast<int>(std::min(d.degree, 25u));
    m_spline.closed = (d.flags & 1) != 0;
    m_spline.attributes = attributes;
  }
  void addControlPoint(const DL_ControlPointData& d) override {
    if (!m_spline.active || !finite(d.x, d.y)) return;
    m_spline.control.emplace_back(d.x, d.y);
    m_spline.weights.push_back(finite(d.w) ? d.w : 1.0);
  }
  void addKnot(const DL_KnotData& d) override {
    if (m_spline.active && finite(d.k)) m_spline.knots.push_back(d.k);
  }
  void addFitPoint(const DL_FitPointData& d) override {
    if (m_spline.active && finite(d.x, d.y)) m_spline.fit.emplace_back(d.x, d.y);
  }

  void addHatch(const DL_HatchData& d) override {
    finishPolyline();
    m_hatch = PendingHatch{};
    m_hatch.active = true;
    m_hatch.solid = d.solid;
    m_hatch.attributes = attributes;
  }
  void addHatchLoop(const DL_HatchLoopData&) override {
    if (!m_hatch.active) return;
    m_hatch.path.closeSubpath();
    m_hatch.newLoop = true;
  }
  void addHatchEdge(const DL_HatchEdgeData& e) override {
    if (!m_hatch.active || !e.defined) return;
    QPainterPath& path = m_hatch.path;
    const bool start = m_hatch.newLoop;
    m_hatch.newLoop = false;
    switch (e.type) {
      case 0: {  // a polyline loop: x, y and bulge per vertex
        std::vector<Vertex> v;
        for (const std::vector<double>& p : e.vertices)
          if (p.size() >= 2 && finite(p[0], p[1])) v.push_back({QPointF(p[0], p[1]), p.size() > 2 && finite(p[2]) ? p[2] : 0.0});
        if (v.size() < 2) break;
        path.moveTo(v.front().point);
        for (size_t k = 0; k < v.size(); ++k) bulgeArc(path, v[k].point, v[(k + 1) % v.size()].point, v[k].bulge);
        break;
      }
      case 1:
        if (!finite(e.x1, e.y1) || !finite(e.x2, e.y2)) break;
        if (start) path.moveTo(e.x1, e.y1);
        else path.lineTo(e.x1, e.y1);
        path.lineTo(e.x2, e.y2);
        break;
      case 2: {
        if (!finite(e.cx, e.cy) || !finite(e.radius) || !finite(e.angle1, e.angle2) || e.radius <= 0) break;
        // Clockwise edges keep their angles mirrored.
        const double a1 = (e.ccw ? e.angle1 : -e.angle1) * 180 / M_PI;
        double sweep = std::fmod((e.angle2 - e.angle1) * 180 / M_PI, 360.0);
        if (sweep <= 0) sweep += 360.0;
        if (!e.ccw) sweep = -sweep;
        const QRectF rect(e.cx - e.radius, e.cy - e.radius, 2 * e.radius, 2 * e.radius);
        if (start) path.arcMoveTo(rect, -a1);
        path.arcTo(rect, -a1, -sweep);
        break;
      }
      case 3: {
        if (!finite(e.cx, e.cy) || !finite(e.mx, e.my) || !finite(e.ratio) || !finite(e.angle1, e.angle2)) break;
        std::vector<QPointF> points = ellipsePoints(QPointF(e.cx, e.cy), QPointF(e.mx, e.my), e.ratio,
                                                    e.ccw ? e.angle1 : -e.angle2, e.ccw ? e.angle2 : -e.angle1);
        if (!e.ccw) std::reverse(points.begin(), points.end());
        appendPoints(path, points, start);
        break;
      }
      case 4: {
        std::vector<QPointF> control;
        for (const std::vector<double>& p : e.controlPoints)
          if (p.size() >= 2 && finite(p[0], p[1])) control.emplace_back(p[0], p[1]);
        appendPoints(path, splinePoints(static_cast<int>(e.degree), e.knots, control, e.weights), start);
        break;
      }
      default:
        break;
    }
  }

  void addPolyline(const DL_PolylineData& d) override {
    finishPolyline();
    m_poly.active = true;
    m_poly.closed = (d.flags & 1) != 0;
    m_poly.attributes = attributes;
    m_poly.vertices.clear();
  }

  void addVertex(const DL_VertexData& d) override {
    if (!m_poly.active || !finite(d.x, d.y)) return;
    m_poly.vertices.push_back({QPointF(d.x, d.y), finite(d.bulge) ? d.bulge : 0.0});
  }

  void endEntity() override {
    if (!m_poly.vertices.empty()) finishPolyline();
    finishSpline();
    finishHatch();
  }
  void endSequence() override { finishPolyline(); }

  void addSolid(const DL_SolidData& d) override { addQuad(d, true); }
  void addTrace(const DL_TraceData& d) override { addQuad(d, true); }
  void add3dFace(const DL_3dFaceData& d) override { addQuad(d, false); }

  void addText(const DL_TextData& d) override {
    finishPolyline();
    DxfText t;
    const bool aligned = d.hJustification != 0 || d.vJustification != 0;
    t.position = aligned ? QPointF(d.apx, d.apy) : QPointF(d.ipx, d.ipy);
    static const int kH[] = {0, 1, 2, 0, 1, 0};  // left, centre, right, aligned, middle, fit
    t.hAlign = d.hJustification >= 0 && d.hJustification <= 5 ? kH[d.hJustification] : 0;
    t.vAlign = d.hJustification == 4 ? 2 : std::clamp(d.vJustification, 0, 3);
    t.height = d.height;
    t.xScale = d.xScaleFactor > 0 ? d.xScaleFactor : 1.0;
    t.angle = d.angle;
    t.text = decoded(d.text);
    storeText(t);
  }

  void addMTextChunk(const std::string& text) override { m_mtextChunks += QByteArray::fromStdString(text); }

  void addMText(const DL_MTextData& d) override {
    finishPolyline();
    DxfText t;
    t.position = QPointF(d.ipx, d.ipy);
    const int attach = std::clamp(d.attachmentPoint, 1, 9);
    t.hAlign = (attach - 1) % 3;
    t.vAlign = attach <= 3 ? 3 : (attach <= 6 ? 2 : 1);
    t.height = d.height;
    t.angle = d.angle * 180.0 / M_PI;
    t.text = dxfPlainMText(dxfText(m_mtextChunks + QByteArray::fromStdString(d.text)));
    m_mtextChunks.clear();
    storeText(t);
  }

  void addInsert(const DL_InsertData& d) override {
    finishPolyline();
    if (!finite(d.ipx, d.ipy) || !finite(d.sx, d.sy) || !finite(d.angle) || !finite(d.colSp, d.rowSp)) return;
    DxfInsert ins;
    ins.position = QPointF(d.ipx, d.ipy);
    ins.scaleX = d.sx;
    ins.scaleY = d.sy;
    ins.angle = d.angle;
    ins.cols = std::clamp(d.cols, 1, 10000);
    ins.rows = std::clamp(d.rows, 1, 10000);
    ins.colSpacing = d.colSp;
    ins.rowSpacing = d.rowSp;
    storeInsert(ins, decoded(d.name));
  }

  // A dimension is drawn from its block, placed as it was written.
  void addDimAlign(const DL_DimensionData&, const DL_DimAlignedData&) override { addDimension(); }
  void addDimLinear(const DL_DimensionData&, const DL_DimLinearData&) override { addDimension(); }
  void addDimRadial(const DL_DimensionData&, const DL_DimRadialData&) override { addDimension(); }
  void addDimDiametric(const DL_DimensionData&, const DL_DimDiametricData&) override { addDimension(); }
  void addDimAngular(const DL_DimensionData&, const DL_DimAngular2LData&) override { addDimension(); }
  void addDimAngular3P(const DL_DimensionData&, const DL_DimAngular3PData&) override { addDimension(); }
  void addDimOrdinate(const DL_DimensionData&, const DL_DimOrdinateData&) override { addDimension(); }

  std::vector<QByteArray> m_dimensionBlocks;

 private:
  struct Vertex {
    QPointF point;
    double bulge;
  };
  struct PendingPolyline {
    bool active = false;
    bool closed = false;
    DL_Attributes attributes;
    std::vector<Vertex> vertices;
  };

  void addDimension() {
    finishPolyline();
    if (m_nextDimension >= m_dimensionBlocks.size()) return;
    const QByteArray name = m_dimensionBlocks[m_nextDimension++];
    if (!name.isEmpty()) storeInsert(DxfInsert{}, dxfText(name));
  }

  void storeInsert(const DxfInsert& ins, const QString& blockName) {
    DxfSpace& s = target();
    add(s, DxfKind::Insert, s.inserts.size());
    s.inserts.push_back(ins);
    m_insertNames[&s].resize(s.inserts.size());
    m_insertNames[&s].back() = blockName;
  }

  struct PendingSpline {
    bool active = false;
    bool closed = false;
    int degree = 3;
    DL_Attributes attributes;
    std::vector<QPointF> control;
    std::vector<double> weights;
    std::vector<double> knots;
    std::vector<QPointF> fit;
  };
  struct PendingHatch {
    bool active = false;
    bool solid = false;
    bool newLoop = true;
    DL_Attributes attributes;
    QPainterPath path;
  };

  int layerIndex(const QString& name) {
    const QString key = name.toUpper();
    const auto it = m_layerIndex.constFind(key);
    if (it != m_layerIndex.constEnd()) return it.value();
    const int index = static_cast<int>(m_d.m_layers.size());
    m_d.m_layers.push_back({name, DxfColor{7, false, 0}, false, true});
    m_layerIndex.insert(key, index);
    return index;
  }

  // Where an entity goes: its block, else model or paper space by its own
  // attributes (an entity that ends late is placed by the attributes it began with).
  DxfSpace& target(const DL_Attributes* from = nullptr) {
    if (m_inBlock && m_space) return *m_space;
    return (from ? *from : attributes).isInPaperSpace() ? m_d.m_paper : m_d.m_model;
  }

  void add(DxfSpace& s, DxfKind kind, size_t index, const DL_Attributes* from = nullptr) {
    const DL_Attributes& a = from ? *from : attributes;
    DxfEntity e;
    e.kind = kind;
    e.layer = layerIndex(decoded(a.getLayer()));
    e.color = colorOf(a);
    e.index = static_cast<int>(index);
    s.entities.push_back(e);
  }

  void addPath(DxfKind kind, const QPainterPath& path, const DL_Attributes* from = nullptr) {
    DxfSpace& s = target(from);
    add(s, kind, s.paths.size(), from);
    s.paths.push_back(path);
  }

  void storeText(const DxfText& t) {
    if (!finite(t.position.x(), t.position.y()) || !finite(t.height) || t.height <= 0 || !finite(t.angle) ||
        !finite(t.xScale) || t.text.isEmpty())
      return;
    DxfSpace& s = target();
    add(s, DxfKind::Text, s.texts.size());
    s.texts.push_back(t);
  }

  void addQuad(const DL_TraceData& d, bool filled) {
    finishPolyline();
    for (int k = 0; k < 4; ++k)
      if (!finite(d.x[k], d.y[k])) return;
    // Solids list their corners in a Z order: 1, 2, 4, 3 go round.
    QPainterPath path;
    path.moveTo(d.x[0], d.y[0]);
    path.lineTo(d.x[1], d.y[1]);
    if (filled) {
      path.lineTo(d.x[3], d.y[3]);
      path.lineTo(d.x[2], d.y[2]);
    } else {
      path.lineTo(d.x[2], d.y[2]);
      path.lineTo(d.x[3], d.y[3]);
    }
    path.closeSubpath();
    addPath(filled ? DxfKind::Fill : DxfKind::Path, path);
  }

  // Entities whose parts come in several calls end at the next entity.
  void finishPolyline() {
    finishSpline();
    finishHatch();
    if (!m_poly.active) return;
    m_poly.active = false;
    const std::vector<Vertex>& v = m_poly.vertices;
    if (v.size() < 2) return;
    QPainterPath path;
    path.moveTo(v.front().point);
    const size_t segments = m_poly.closed ? v.size() : v.size() - 1;
    for (size_t k = 0; k < segments; ++k) bulgeArc(path, v[k].point, v[(k + 1) % v.size()].point, v[k].bulge);
    addPath(DxfKind::Path, path, &m_poly.attributes);
  }

  void finishSpline() {
    if (!m_spline.active) return;
    m_spline.active = false;
    std::vector<QPointF> points = m_spline.control.size() >= 2
                                      ? splinePoints(m_spline.degree, m_spline.knots, m_spline.control, m_spline.weights)
                                      : m_spline.fit;
    if (points.size() < 2) return;
    QPainterPath path;
    appendPoints(path, points, true);
    if (m_spline.closed) path.closeSubpath();
    addPath(DxfKind::Path, path, &m_spline.attributes);
  }

  // Solid hatches are filled; patterned ones are left out (their outlines are
  // usually drawn as lines of their own).
  void finishHatch() {
    if (!m_hatch.active) return;
    m_hatch.active = false;
    m_hatch.path.closeSubpath();
    if (!m_hatch.solid || m_hatch.path.isEmpty()) return;
    m_hatch.path.setFillRule(Qt::OddEvenFill);
    addPath(DxfKind::Fill, m_hatch.path, &m_hatch.attributes);
  }

  DxfDrawing& m_d;
  QHash<QString, int> m_layerIndex;
  QHash<QString, int> m_blockIndex;
  QHash<const DxfSpace*, std::vector<QString>> m_insertNames;
  DxfSpace* m_space = nullptr;
  DxfSpace m_discard;
  bool m_inBlock = false;
  PendingPolyline m_poly;
  PendingSpline m_spline;
  PendingHatch m_hatch;
  QByteArray m_mtextChunks;
  size_t m_nextDimension = 0;
  int m_insUnits = 0;
  int m_measurement = -1;
};

}  // namespace

CadOpenResult readDxfDrawing(const QByteArray& bytes) {
  CadOpenResult result;
  std::vector<QByteArray> dimensionBlocks;
  const QByteArray checked = checkDxfPairs(bytes, &result.error, &dimensionBlocks);
  if (!result.error.isEmpty()) return result;
  auto drawing = std::make_unique<DxfDrawing>();
  {
    Reader reader(*drawing);
    reader.m_dimensionBlocks = std::move(dimensionBlocks);
    std::istringstream stream(checked.toStdString());
    DL_Dxf dxf;
    if (!dxf.in(stream, &reader)) {
      result.error = Translate(QStringLiteral("The file is not a DXF drawing."));
      return result;
    }
    reader.finishAll();
  }
  result.document = std::move(drawing);
  return result;
}

CadOpenResult openDxfDrawing(const QString& path) {
  CadOpenResult result;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    result.error = file.errorString();
    return result;
  }
  if (file.size() > kMaxDxfBytes) {
    result.error = Translate(QStringLiteral("The file is too large."));
    return result;
  }
  return readDxfDrawing(file.readAll());
}
